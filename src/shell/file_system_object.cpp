/*
 * Gives the component's file operations on top of Qt, with text files held whole in memory.
 * CreateTextFile returns a writer that gathers lines and writes them together on Close;
 * OpenTextFileForReading loads the lines at once and returns a reader that steps through them.
 * Paths go through nativePath first, and error messages name the mapped path.
 */
#include "shell/file_system_object.h"

#include "common/line_file.h"
#include "common/paths.h"

#include <halvenrow/error.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace halvenrow {

namespace {

// Nothing reaches the disk until Close, so a writer destroyed without it leaves no trace of its
// lines.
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
        // The closed flag is set only after the write succeeds. If writing throws, the lines are
        // kept and Close can be called again; after a success, further calls do nothing.
        writeTextLines(m_nativePath, m_lines);
        m_closed = true;
    }

private:
    QString m_nativePath;
    QStringList m_lines;
    bool m_closed = false;
};

// Works on lines already read, so later changes to the file are not seen and Close has no handle
// to release.
class LoadedTextReader : public TextReader {
public:
    LoadedTextReader(QString nativePath, QStringList lines)
        : m_nativePath(std::move(nativePath))
        , m_lines(std::move(lines))
    {
    }

    QString ReadLine() override
    {
        if (m_closed) {
            throw Error(QStringLiteral("The file \"%1\" is closed.").arg(m_nativePath));
        }
        // Callers test AtEndOfStream before each ReadLine; with two lines, the third read throws.
        if (AtEndOfStream()) {
            throw Error(
                QStringLiteral("Reading past the end of the file \"%1\".").arg(m_nativePath));
        }
        return m_lines.at(m_next++);
    }

    bool AtEndOfStream() const override { return m_next >= m_lines.size(); }

    void Close() override { m_closed = true; }

private:
    QString m_nativePath;
    QStringList m_lines;
    qsizetype m_next = 0;
    bool m_closed = false;
};

} // namespace

bool FileSystemService::FileExists(const QString& path)
{
    // A folder of that name gives false, unlike the exists test in CreateTextFile.
    return QFileInfo(nativePath(path)).isFile();
}

std::unique_ptr<TextWriter> FileSystemService::CreateTextFile(const QString& path, bool overwrite)
{
    QString native = nativePath(path);
    // Anything at the path blocks creation here, a folder included. With overwrite, an existing
    // file stays as it is until the writer is closed.
    if (!overwrite && QFileInfo::exists(native)) {
        throw Error(QStringLiteral("The file \"%1\" exists already.").arg(native));
    }
    return std::make_unique<BufferedTextWriter>(std::move(native));
}

QStringList FileSystemService::GetFolderFileNames(const QString& path)
{
    const QString native = nativePath(path);
    if (!QFileInfo(native).isDir()) {
        throw Error(QStringLiteral("The folder \"%1\" does not exist.").arg(native));
    }
    // Hidden files count as files; FIFOs, sockets and broken links are no files to read.
    const QStringList names = QDir(native).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);

    // Sorting by UTF-8 bytes gives the same order under every locale, with capitals before small
    // letters: "B.txt" comes before "a.txt". Each key is made once here instead of at every
    // comparison.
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
    QString native = nativePath(path);
    // Reading comes before native is moved into the reader, and a failure to read shows at
    // opening, not at the first ReadLine.
    QStringList lines = readTextLines(native);
    return std::make_unique<LoadedTextReader>(std::move(native), std::move(lines));
}

} // namespace halvenrow
