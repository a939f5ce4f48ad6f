#pragma once

#include <QString>

namespace halvenrow::host {

// A system library opened at run time rather than by the program's loader: the voice's libraries
// and the codecs they bring cost the start-up nothing, as they are opened on the voice's threads
// after the bar is up. Closed never: the library's threads and callbacks may outlive any owner.
class SharedLibrary {
public:
    // Opens the library by its file name (its soname); the package is named in the error.
    SharedLibrary(const char* soname, const char* package);

    // Why it could not be opened, or which function it lacked.
    QString error() const { return m_error; }

    // The function of that name, of the type its header declares it with
    // (function<decltype(f)>("f")); null when it is missing, which error() then tells.
    template <class Function> Function* function(const char* name)
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* symbol(const char* name);

    const char* m_soname;
    const char* m_package;
    void* m_handle = nullptr;
    QString m_error;
};

} // namespace halvenrow::host
