#pragma once

// Files as the file system holds them. A name is bytes: one copied from the platform these files
// come from may be Windows-1253 rather than UTF-8, and Qt's own file classes cannot name it. Only
// a regular file (or a link to one) is read, and nothing is opened in a way that waits for a
// FIFO's writer or reads a device without end.

#include <halvenrow/error.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace halvenrow {

// A name read from a folder, as text: UTF-8 when it is valid UTF-8, Windows-1253 otherwise.
QString fileNameText(const QByteArray& name);

// The bytes of the name that a native path stands for. Each component is taken in UTF-8 where a
// file of that name exists, else in Windows-1253 where one of that name exists, else in UTF-8 (a
// file about to be created).
QByteArray fileNameBytes(const QString& nativePath);

// The process's current directory as text, decoded as fileNameText does; empty when it cannot be
// told (it was removed).
QString currentDirectory();

enum class FileKind {
    Nothing,    // nothing at all stands at the path
    File,       // a regular file, or a link to one
    Folder,     // a folder, or a link to one
    BrokenLink, // a link to nothing, or a loop of links
    Other,      // a FIFO, device or socket, or a link to one
};
FileKind fileKind(const QString& nativePath);

// The names of every entry directly in a folder, whatever they are, decoded as fileNameText does.
// Empty when it is no folder or cannot be listed.
QStringList folderEntryNames(const QString& nativeFolder);
// The names of the regular files (and links to them) directly in a folder, in no order. Throws
// Error naming the folder when it is no folder or cannot be listed.
QStringList folderFileNames(const QString& nativeFolder);

// The reason a failed call gave, as a sentence fragment.
QString systemErrorText(int error);

// A file that could not be read: the message names it, the reason says why alone.
class FileReadError : public Error {
public:
    FileReadError(const QString& nativePath, const QString& reason);
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// A regular file open for reading, closed when the object goes.
class ReadableFile {
public:
    // Throws FileReadError when there is none, when it is no regular file (checked before
    // it is opened, so a FIFO never waits for a writer) or when it cannot be opened.
    explicit ReadableFile(QString nativePath);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // Up to maxBytes more; empty at the end of the file. Throws Error naming the file.
    QByteArray read(qsizetype maxBytes);
    // The file's size and permissions when it was opened.
    qint64 size() const { return m_size; }
    unsigned permissions() const { return m_permissions; }
    const QString& path() const { return m_path; }
    // For handing the open file to a child process.
    int descriptor() const { return m_descriptor; }

private:
    QString m_path;
    int m_descriptor = -1;
    qint64 m_size = 0;
    unsigned m_permissions = 0;
};

// The whole of a regular file that holds at most limit bytes. Throws Error naming the file when it
// cannot be read, and when it is larger than the limit.
QByteArray readWholeFile(const QString& nativePath, qsizetype limit);

// The lines of a file from its start, read only as far as they are asked for. A line ends at
// CR LF or a lone LF; a CR not followed by LF belongs to its line. A line longer than the longest
// kept is cut there, and the rest of it is passed over without being kept. Lines end where more
// than 16 MiB were read for them: a file of one endless line (a sparse file of a terabyte) is not
// read to its end.
class LineStream {
public:
    using Sink = std::function<void(QByteArrayView)>;

    LineStream(ReadableFile& file, qsizetype longestLine);

    bool atEnd();
    // The next line without its line end; nothing at the end of the file.
    std::optional<QByteArray> next();

    // For rewriting a file byte for byte: the next line with its line end exactly as it was, and
    // every byte from here to the end of the file.
    void copyLine(const Sink& sink);
    void copyRest(const Sink& sink);
    void skipLine();

private:
    bool bufferHasMore();

    ReadableFile& m_file;
    qsizetype m_longestLine;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qint64 m_scanned = 0;
    bool m_endOfFile = false;
};

} // namespace halvenrow
