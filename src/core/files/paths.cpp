#include "files/paths.h"

#include "files/native_file.h"

#include <QRegularExpression>
#include <QStringList>

namespace halvenrow {

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// Appends one component to a native path, with one separator between them.
QString joined(const QString& folder, const QString& component)
{
    if (folder.isEmpty() || folder.endsWith(u'/')) {
        return folder + component;
    }
    return folder + u'/' + component;
}

// The entry of folder whose name equals component ignoring case; the first by name when several
// do. Empty when none does.
QString caseInsensitiveMatch(const QString& folder, const QString& component)
{
    QStringList entries = folderEntryNames(folder);
    entries.sort();
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

// Anything at all stands there, a link to nothing included: a name that is taken.
bool taken(const QString& path)
{
    return fileKind(path) != FileKind::Nothing;
}

} // namespace

QString nativePath(const QString& componentPath, const QString& baseDirectory)
{
    // The base is kept verbatim only when the relative part starts right after it.
    const bool underBase =
        !baseDirectory.isEmpty() && componentPath.startsWith(baseDirectory) &&
        (componentPath.size() == baseDirectory.size() || baseDirectory.endsWith(u'/') ||
         isSeparator(componentPath.at(baseDirectory.size())));
    QString root = underBase ? baseDirectory : QString();
    const QString rest = underBase ? componentPath.mid(baseDirectory.size()) : componentPath;
    // Without a base directory (the current directory could not be told: it was removed) the
    // relative part stays relative. Taken from the root, it would read and write files there.
    const bool relativePart = baseDirectory.isEmpty() && rest.startsWith(u'\\');
    if (root.isEmpty() && !rest.isEmpty() && isSeparator(rest.front()) && !relativePart) {
        root = QStringLiteral("/");
    }

    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList components = rest.split(separators, Qt::SkipEmptyParts);

    QString exact = root;
    for (const QString& component : components) {
        exact = joined(exact, component);
    }
    if (components.isEmpty() || taken(exact)) {
        return exact;
    }

    // Once a folder is missing nothing below it can match: the rest is kept as written.
    QString path = root;
    bool found = true;
    for (const QString& component : components) {
        QString name = component;
        if (found && !taken(joined(path, component))) {
            const QString match = caseInsensitiveMatch(path, component);
            found = !match.isEmpty();
            if (found) {
                name = match;
            }
        }
        path = joined(path, name);
    }
    return path;
}

} // namespace halvenrow
