#include "file_system/file_system_object.h"

#include "codec/cp1253.h"
#include "files/line_file.h"
#include "files/native_file.h"
#include "module/component_paths.h"

#include <halvenrow/error.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace halvenrow {

namespace {

class BufferedTextWriter : public TextWriter {
public:
    explicit BufferedTextWriter(QString nativePath)
        : m_nativePath(std::move(nativePath))
    {
    }

    void WriteLine(const QString& text) override
    {
        if (m_closed) {
            throw Error(QStringLiteral("The file \"%1\" is closed.").arg(m_nativePath));
        }
        m_lines.append(text);
    }

    void Close() override
    {
        if (m_closed) {
            return;
        }
        writeTextLines(m_nativePath, m_lines);
        m_closed = true;
    }

private:
    QString m_nativePath;
    QStringList m_lines;
    bool m_closed = false;
};

// Reads each line when it is asked for, so that a file is read only as far as its lines are
// used: ten lines of a label file of a hundred megabytes cost ten lines.
class StreamingTextReader : public TextReader {
public:
    explicit StreamingTextReader(QString nativePath)
        : m_nativePath(std::move(nativePath))
        , m_file(std::make_unique<ReadableFile>(m_nativePath))
        , m_lines(*m_file, kLongestLine)
    {
    }

    QString ReadLine() override
    {
        if (!m_file) {
            throw Error(QStringLiteral("The file \"%1\" is closed.").arg(m_nativePath));
        }
        const std::optional<QByteArray> line = m_lines.next();
        if (!line) {
            throw Error(
                QStringLiteral("Reading past the end of the file \"%1\".").arg(m_nativePath));
        }
        return cp1253::decode(*line);
    }

    bool AtEndOfStream() const override { return !m_file || m_lines.atEnd(); }

    void Close() override { m_file.reset(); }

private:
    QString m_nativePath;
    std::unique_ptr<ReadableFile> m_file;
    // Telling the end of the stream may read the file's next block.
    mutable LineStream m_lines;
};

} // namespace

bool FileSystemService::FileExists(const QString& path)
{
    return fileKind(nativePath(path)) == FileKind::File;
}

std::unique_ptr<TextWriter> FileSystemService::CreateTextFile(const QString& path, bool overwrite)
{
    QString native = nativePath(path);
    if (!overwrite && fileKind(native) != FileKind::Nothing) {
        throw Error(QStringLiteral("The file \"%1\" exists already.").arg(native));
    }
    return std::make_unique<BufferedTextWriter>(std::move(native));
}

QStringList FileSystemService::GetFolderFileNames(const QString& path)
{
    // Hidden files count as files; FIFOs, sockets and broken links are no files to read. Listed
    // by the bytes of the names: a name in Windows-1253 is a file too.
    const QStringList names = folderFileNames(nativePath(path));

    std::vector<std::pair<QByteArray, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names) {
        keyed.emplace_back(name.toUtf8(), name);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    QStringList sorted;
    sorted.reserve(names.size());
    for (auto& entry : keyed) {
        sorted.append(std::move(entry.second));
    }
    return sorted;
}

std::unique_ptr<TextReader> FileSystemService::OpenTextFileForReading(const QString& path)
{
    return std::make_unique<StreamingTextReader>(nativePath(path));
}

} // namespace halvenrow
