#pragma once

// Replacing a file in one step. The new content goes into a temporary file beside the old one,
// which takes the old file's place only once every byte of it was written and synced to the disk;
// every write, the sync and the rename are checked, so a full disk or a failing device leaves the
// old file byte for byte as it was and is told, never reported as a success.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace halvenrow {

class FileReplacement {
public:
    // Begins the replacement of a regular file, or the creation of a file where nothing stands.
    // A link to a regular file is followed: the file it names is replaced and the link stays.
    // Throws Error naming the file when anything else stands at the path (a folder, FIFO, device,
    // socket, or a link to nothing), and when the temporary file cannot be created. Temporary
    // files that an earlier replacement of the same file left behind (a killed program) go.
    explicit FileReplacement(QString nativePath);
    // Without commit() the temporary file goes and the old file stays.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Throws Error naming the file when the bytes cannot all be written.
    void write(QByteArrayView bytes);
    // Syncs the new content and puts it in the old file's place, with the old file's permissions.
    // Throws Error naming the file; the old file then stays.
    void commit();

    // The temporary file's name for a file name: a leading dot, the name, and a marker with a
    // random part that no carer's file is given.
    static bool isTemporaryNameFor(const QByteArray& candidate, const QByteArray& fileName);

private:
    [[noreturn]] void fail(const QString& reason);
    void discard();

    QString m_path;
    QByteArray m_target;
    QByteArray m_temporary;
    int m_descriptor = -1;
    bool m_committed = false;
};

// The whole content of a file replaced in one step.
void replaceFile(const QString& nativePath, QByteArrayView content);

} // namespace halvenrow
