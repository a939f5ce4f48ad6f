#include "ini_component/ini_editor.h"

#include "files/file_replacement.h"
#include "files/native_file.h"
#include "ini/ini_file.h"
#include "module/component_paths.h"

#include <halvenrow/error.h>

#include <QByteArray>

#include <optional>

namespace halvenrow {

namespace {

// Far more than any settings file holds; a larger one is no settings file, and reading it whole
// at every access would hold up the bar.
constexpr qsizetype kLargestSettingsFile = qsizetype{1024} * 1024;

// Nothing when nothing stands at the path. Throws for anything that is not a regular file (a
// FIFO, a device, a folder, a link to nothing) and for a file larger than a settings file can be.
std::optional<QByteArray> readContent(const QString& nativeFile)
{
    if (fileKind(nativeFile) == FileKind::Nothing) {
        return std::nullopt;
    }
    return readWholeFile(nativeFile, kLargestSettingsFile);
}

} // namespace

void IniEditorComponent::setIniFileName(const QString& path)
{
    m_fileName = path;
}

QString IniEditorComponent::ProfileGetItem(const QString& section, const QString& key,
                                           const QString& defaultValue)
{
    const QString file = nativeFileName();
    std::optional<QByteArray> content;
    try {
        content = readContent(file);
    } catch (const Error&) {
        // As the platform's profile functions do: a file that cannot be read (a folder, a FIFO
        // or a device in its place, or a file far too large) holds no keys, like a missing one,
        // so the bars still open. A save fails on it, so that it is never replaced unread.
        return defaultValue;
    }
    return content ? readProfileValue(*content, section, key, defaultValue) : defaultValue;
}

void IniEditorComponent::ProfileSaveItem(const QString& section, const QString& key,
                                         const QString& value)
{
    const QString file = nativeFileName();
    const QByteArray content = readContent(file).value_or(QByteArray());
    QByteArray updated;
    try {
        updated = writeProfileValue(content, section, key, value);
    } catch (const Error& error) {
        throw Error(QStringLiteral("The settings file \"%1\" could not be written. %2")
                        .arg(file, error.message()));
    }
    replaceFile(file, updated);
}

QString IniEditorComponent::nativeFileName() const
{
    if (m_fileName.isEmpty()) {
        throw Error(QStringLiteral("The INI component was used before its file name was set."));
    }
    // Mapped at every call: the file may have appeared, in any case of letters, since the last.
    return nativePath(m_fileName);
}

} // namespace halvenrow
