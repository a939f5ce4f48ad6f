#include "dialogset/dialog_set.h"

namespace halvenrow {

namespace {

// Blanks only, as the set names were trimmed where these files come from.
QString withoutBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) {
        --last;
    }
    return text.mid(first, last - first);
}

// A folder gives at most this many sets.
constexpr qsizetype kMostSets = 10;

} // namespace

QStringList setFileNames(const QStringList& folderListing)
{
    QStringList names;
    for (const QString& name : folderListing) {
        if (names.size() < kMostSets && name.endsWith(QLatin1String(".set"), Qt::CaseSensitive)) {
            names.append(name);
        }
    }
    return names;
}

QString dialogSetPath(const QString& folder, const QString& setName)
{
    return folder + QLatin1Char('\\') + withoutBlanks(setName);
}

QString labelFilePath(const QString& setPath)
{
    return setPath + QStringLiteral(".lab");
}

QString colourFilePath(const QString& setPath)
{
    return setPath + QStringLiteral(".col");
}

std::optional<int32_t> parseColourLine(const QString& line)
{
    const QString text = line.trimmed();
    // The conversion reads the number as C text, which ends at a NUL: "255\0junk" is no colour.
    if (text.contains(QChar(u'\0'))) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

QString colourLine(int32_t colour)
{
    return QString::number(colour);
}

bool namesASet(const QString& setPath)
{
    return !setPath.isEmpty() && !setPath.endsWith(QLatin1Char('\\'));
}

} // namespace halvenrow
