#pragma once

#include <future>
#include <thread>

namespace halvenrow::host {

// The bar's labels wait for the fonts, which an empty window never loads and any window with words
// does: fontconfig's configuration, then Qt's font database read from it. Both are made ready on
// threads of their own while the application and the bar are built.

// fontconfig's configuration, loaded from the start of the program: it needs no application.
// Whoever asks Qt for fonts waits for it first, since fontconfig asked meanwhile loads its
// configuration a second time, on the asking thread.
class FontconfigLoading {
public:
    FontconfigLoading();
    ~FontconfigLoading();
    FontconfigLoading(const FontconfigLoading&) = delete;
    FontconfigLoading& operator=(const FontconfigLoading&) = delete;

    void wait() const;

private:
    std::promise<void> m_loaded;
    std::shared_future<void> m_done;
    std::thread m_thread;
};

// Qt's font database, filled as soon as the application exists, after fontconfig's
// configuration; a second reader of it waits for it rather than filling it again. Made after the
// application and gone before it, as the thread uses it.
class FontDatabaseFilling {
public:
    explicit FontDatabaseFilling(const FontconfigLoading& fontconfig);
    ~FontDatabaseFilling();
    FontDatabaseFilling(const FontDatabaseFilling&) = delete;
    FontDatabaseFilling& operator=(const FontDatabaseFilling&) = delete;

private:
    std::thread m_thread;
};

} // namespace halvenrow::host
