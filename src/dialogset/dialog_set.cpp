#include "dialogset/dialog_set.h"

#include "bar/it_button.h"
#include "common/module_context.h"
#include "shell/settings.h"

#include <halvenrow/host.h>

namespace halvenrow {

namespace {

constexpr qsizetype kLinesPerFile = 10;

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

std::unique_ptr<FileSystemObject> fileSystem()
{
    return hostComponents().create<FileSystemObject>(kFileSystemComponent);
}

// The first ten lines of a file, read and closed before any button changes; nothing when the
// file does not exist. A shorter file gives the lines it has.
std::optional<QStringList> readFirstLines(const QString& path)
{
    const std::unique_ptr<FileSystemObject> files = fileSystem();
    if (!files->FileExists(path)) {
        return std::nullopt;
    }
    const std::unique_ptr<TextReader> reader = files->OpenTextFileForReading(path);
    QStringList lines;
    while (lines.size() < kLinesPerFile && !reader->AtEndOfStream()) {
        lines.append(reader->ReadLine());
    }
    reader->Close();
    return lines;
}

void loadPictures(const QString& setPath, const BarButtons& buttons)
{
    const std::optional<QStringList> lines = readFirstLines(setPath);
    if (!lines) {
        return;
    }
    const QString& base = moduleState().BaseDirectory;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        buttons.at(static_cast<std::size_t>(i))->setPicture(base + lines->at(i));
    }
}

void loadLabels(const QString& setPath, LabelSetting setting, const BarButtons& buttons)
{
    if (setting == LabelSetting::Leave) {
        return;
    }
    const std::optional<QStringList> lines = readFirstLines(labelFilePath(setPath));
    if (!lines) {
        return;
    }
    const int16_t layout =
        setting == LabelSetting::Hide ? itButton::kPictureOnly : itButton::kPictureWithLabel;
    for (itButton* button : buttons) {
        button->setCaptionLayout(layout);
    }
    for (qsizetype i = 0; i < lines->size(); ++i) {
        buttons.at(static_cast<std::size_t>(i))->setText(lines->at(i));
    }
}

void loadColours(const QString& setPath, const BarButtons& buttons)
{
    const std::optional<QStringList> lines = readFirstLines(colourFilePath(setPath));
    if (!lines) {
        return;
    }
    for (qsizetype i = 0; i < lines->size(); ++i) {
        // A line that is not a colour leaves that button's colour as it was.
        if (const std::optional<int32_t> colour = parseColourLine(lines->at(i))) {
            buttons.at(static_cast<std::size_t>(i))->setFaceColour(*colour);
        }
    }
}

} // namespace

QStringList setFileNames(const QStringList& folderListing)
{
    QStringList names;
    for (const QString& name : folderListing) {
        if (names.size() < kLinesPerFile &&
            name.endsWith(QLatin1String(".set"), Qt::CaseSensitive)) {
            names.append(name);
        }
    }
    return names;
}

QString chooseDialogSet()
{
    const QString folder = basePath(kDialogSetFolder);
    QStringList listing;
    try {
        listing = fileSystem()->GetFolderFileNames(folder);
    } catch (const Error&) {
        // No dialog-set folder: no set is found and the bar keeps its design state.
    }
    const QStringList names = setFileNames(listing);
    std::array<QString, 11>& setNames = moduleState().SetNames;
    for (qsizetype i = 0; i < names.size(); ++i) {
        setNames.at(static_cast<std::size_t>(i) + 1) = names.at(i);
    }
    return folder + QLatin1Char('\\') + withoutBlanks(setNames.at(1));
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

QString openDialogSet(DialogSetVariant variant, const BarButtons& buttons)
{
    const QString setPath = chooseDialogSet();
    // Without a set name the path names the folder: no file of a set is there to find, though
    // files named ".lab" or ".col" may be.
    if (!namesASet(setPath)) {
        return setPath;
    }
    switch (variant) {
    case DialogSetVariant::UseMode:
        loadPictures(setPath, buttons);
        loadLabels(setPath, readLabelSetting(), buttons);
        break;
    case DialogSetVariant::Scanning:
        loadLabels(setPath, readLabelSetting(), buttons);
        break;
    case DialogSetVariant::Construction:
        loadLabels(setPath, LabelSetting::Show, buttons);
        break;
    }
    loadColours(setPath, buttons);
    return setPath;
}

} // namespace halvenrow
