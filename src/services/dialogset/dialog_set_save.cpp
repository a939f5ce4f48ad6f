#include "dialogset/dialog_set_save.h"

#include "codec/cp1253.h"
#include "dialogset/dialog_set.h"
#include "files/line_file.h"
#include "module/component_paths.h"
#include "module/module_services.h"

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

// Composed first: a letter typed as a base and an accent (as some input methods send it), or a
// compatibility form of a Greek letter, has a form the code page holds.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

void writePictures(const QString& setPath, const std::array<std::optional<QString>, 10>& pictures)
{
    const bool anyPicture = std::any_of(pictures.begin(), pictures.end(),
                                        [](const auto& picture) { return picture.has_value(); });
    if (!anyPicture) {
        return;
    }
    // A set that is not on disk is not made up from pictures alone.
    if (!fileSystem()->FileExists(setPath)) {
        return;
    }
    // Every line but the new ones keeps its bytes, the lines after the tenth too, whatever they
    // hold: they are the carer's, or another program's.
    QList<std::optional<QByteArray>> lines;
    for (const std::optional<QString>& picture : pictures) {
        lines.append(picture ? std::optional(cp1253::encode(composed(*picture)).bytes)
                             : std::nullopt);
    }
    replaceLeadingLines(nativePath(setPath), lines);
}

} // namespace

QString labelLine(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return composed(text).replace(lineBreak, QStringLiteral(" "));
}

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
