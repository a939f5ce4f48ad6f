#include "dialogset/dialog_set_files.h"

#include "module/module_services.h"
#include "settings/settings.h"

#include <halvenrow/host.h>

namespace halvenrow {

namespace {

std::unique_ptr<FileSystemObject> fileSystem()
{
    return hostComponents().create<FileSystemObject>(kFileSystemComponent);
}

// The first ten lines of a file, read and closed before anything else is read; nothing when the
// file does not exist. A shorter file gives the lines it has.
std::optional<QStringList> readFirstLines(const QString& path)
{
    const std::unique_ptr<FileSystemObject> files = fileSystem();
    if (!files->FileExists(path)) {
        return std::nullopt;
    }
    const std::unique_ptr<TextReader> reader = files->OpenTextFileForReading(path);
    QStringList lines;
    while (lines.size() < kSetLinesPerFile && !reader->AtEndOfStream()) {
        lines.append(reader->ReadLine());
    }
    reader->Close();
    return lines;
}

DialogSetButton& buttonOf(DialogSet& set, qsizetype line)
{
    return set.buttons.at(static_cast<std::size_t>(line));
}

void readPictures(DialogSet& set)
{
    const std::optional<QStringList> lines = readFirstLines(set.path);
    if (!lines) {
        return;
    }
    const QString& base = moduleState().BaseDirectory;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        buttonOf(set, i).picture = base + lines->at(i);
    }
}

void readLabels(DialogSet& set, LabelSetting setting)
{
    if (setting == LabelSetting::Leave) {
        return;
    }
    const std::optional<QStringList> lines = readFirstLines(labelFilePath(set.path));
    if (!lines) {
        return;
    }
    set.labels = setting;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        buttonOf(set, i).text = lines->at(i);
    }
}

void readColours(DialogSet& set)
{
    const std::optional<QStringList> lines = readFirstLines(colourFilePath(set.path));
    if (!lines) {
        return;
    }
    for (qsizetype i = 0; i < lines->size(); ++i) {
        buttonOf(set, i).colour = parseColourLine(lines->at(i));
    }
}

} // namespace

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
    return dialogSetPath(folder, setNames.at(1));
}

DialogSet readDialogSet(const DialogSetParts& parts)
{
    DialogSet set;
    set.path = chooseDialogSet();
    // Without a set name the path names the folder: no file of a set is there to find, though
    // files named ".lab" or ".col" may be.
    if (!namesASet(set.path)) {
        return set;
    }
    if (parts.pictures) {
        readPictures(set);
    }
    readLabels(set, parts.labelsUnderSetting ? readLabelSetting() : LabelSetting::Show);
    readColours(set);
    return set;
}

} // namespace halvenrow
