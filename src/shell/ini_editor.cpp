#include "shell/ini_editor.h"

#include "common/line_file.h"
#include "common/paths.h"
#include "shell/ini_file.h"

#include <halvenrow/error.h>

#include <QByteArray>
#include <QFile>

#include <optional>

namespace halvenrow {

namespace {

[[noreturn]] void failToRead(const QString& nativeFile, const QString& reason)
{
    throw Error(
        QStringLiteral("The settings file \"%1\" could not be read: %2.").arg(nativeFile, reason));
}

// Nothing when the file does not exist.
std::optional<QByteArray> readContent(const QString& nativeFile)
{
    QFile file(nativeFile);
    if (!file.exists()) {
        return std::nullopt;
    }
    // Without the Text flag: a text-mode read would drop the CRs that a save has to keep.
    if (!file.open(QIODevice::ReadOnly)) {
        failToRead(nativeFile, file.errorString());
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failToRead(nativeFile, file.errorString());
    }
    return content;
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
        // As the platform's profile functions do: a file that cannot be read (a folder in its
        // place) holds no keys, like a missing one, so the bars still open. A save still fails on
        // it, so that it is never replaced unread.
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
    writeFileAtomically(file, updated);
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
