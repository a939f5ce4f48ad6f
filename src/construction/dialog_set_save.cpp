/*
 * Saves a dialog set as a label file and a colour file, then puts newly chosen pictures into the
 * set file itself. saveDialogSet sets that order. The set file is read to its end and closed
 * before it is rewritten, and it stays untouched when no picture is given.
 */
#include "construction/dialog_set_save.h"

#include "common/cp1253.h"
#include "common/module_context.h"
#include "dialogset/dialog_set.h"

#include <halvenrow/host.h>

#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace halvenrow {

namespace {

std::unique_ptr<FileSystemObject> fileSystem()
{
    return hostComponents().create<FileSystemObject>(kFileSystemComponent);
}

void writeLines(FileSystemObject& files, const QString& path, const QStringList& lines)
{
    const std::unique_ptr<TextWriter> writer = files.CreateTextFile(path, true);
    for (const QString& line : lines) {
        writer->WriteLine(line);
    }
    writer->Close();
}

QStringList readAllLines(FileSystemObject& files, const QString& path)
{
    const std::unique_ptr<TextReader> reader = files.OpenTextFileForReading(path);
    QStringList lines;
    while (!reader->AtEndOfStream()) {
        lines.append(reader->ReadLine());
    }
    reader->Close();
    return lines;
}

void writePictures(const QString& setPath, const std::array<std::optional<QString>, 10>& pictures)
{
    const bool anyPicture = std::any_of(pictures.begin(), pictures.end(),
                                        [](const auto& picture) { return picture.has_value(); });
    if (!anyPicture) {
        return;
    }
    const std::unique_ptr<FileSystemObject> files = fileSystem();
    // A set that is not on disk is not made up from pictures alone.
    if (!files->FileExists(setPath)) {
        return;
    }
    writeLines(*files, setPath, withPictures(readAllLines(*files, setPath), pictures));
}

} // namespace

// An empty path, or one that ends in a backslash and so names a folder, is no set.
bool namesASet(const QString& setPath)
{
    return !setPath.isEmpty() && !setPath.endsWith(QLatin1Char('\\'));
}

QString labelLine(const QString& text)
{
    // CR LF stands first in the pattern so that the pair becomes one space, not two. A break left
    // in a label would push the labels after it down a line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return QString(text).replace(lineBreak, QStringLiteral(" "));
}

// Judges each text as labelLine writes it, so a line break counts as a space. The result holds
// button numbers from 1: a failing text at index 0 gives 1.
QList<int> buttonsLosingCharacters(const std::array<QString, 10>& texts)
{
    QList<int> buttons;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!cp1253::canEncode(labelLine(texts.at(i)))) {
            buttons.append(static_cast<int>(i) + 1);
        }
    }
    return buttons;
}

// Picture i belongs on line i. No value keeps the line, while an empty string blanks it. With 2
// lines and a picture at index 4, three empty lines are added and the last of them is overwritten.
// Lines past the tenth stay.
QStringList withPictures(QStringList setLines,
                         const std::array<std::optional<QString>, 10>& pictures)
{
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures.at(i)) {
            continue;
        }
        const auto line = static_cast<qsizetype>(i);
        while (setLines.size() <= line) {
            setLines.append(QString());
        }
        setLines[line] = *pictures.at(i);
    }
    return setLines;
}

void saveDialogSet(const QString& setPath, const DialogSetContent& content)
{
    QStringList labels;
    QStringList colours;
    for (std::size_t i = 0; i < content.texts.size(); ++i) {
        labels.append(labelLine(content.texts.at(i)));
        colours.append(colourLine(content.colours.at(i)));
    }
    // The label file is complete before the colour file is begun.
    writeLines(*fileSystem(), labelFilePath(setPath), labels);
    writeLines(*fileSystem(), colourFilePath(setPath), colours);
    writePictures(setPath, content.pictures);
}

} // namespace halvenrow
