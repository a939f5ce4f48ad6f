#pragma once

#include <halvenrow/host.h>

namespace halvenrow {

// The component's own "Scripting.FileSystemObject": ordinary file operations on paths in the
// component's form, with the dialog sets' code page and line ends. Every call opens, reads or
// writes and closes its file at once.
class FileSystemService : public FileSystemObject {
public:
    bool FileExists(const QString& path) override;
    // Lines are kept in memory and written in one step at Close.
    std::unique_ptr<TextWriter> CreateTextFile(const QString& path, bool overwrite) override;
    // Sorted by the bytes of the names, so the listing order does not depend on the locale.
    QStringList GetFolderFileNames(const QString& path) override;
    std::unique_ptr<TextReader> OpenTextFileForReading(const QString& path) override;
};

} // namespace halvenrow
