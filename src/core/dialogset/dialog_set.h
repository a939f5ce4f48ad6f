#pragma once

// Dialog sets: the three files that hold a bar's pictures, texts and colours, line k of each for
// button k, and a set as a bar reads it.

#include "settings/setting_values.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace halvenrow {

inline const QString kDialogSetFolder = QStringLiteral("\\Dialog Sets\\Halven");

// The set path in the component's form: the folder, a backslash and the set name without its
// blanks.
QString dialogSetPath(const QString& folder, const QString& setName);

// Whether a set path names a set file: without a set name at load it names the folder itself.
bool namesASet(const QString& setPath);

// The label and colour files of a set path.
QString labelFilePath(const QString& setPath);
QString colourFilePath(const QString& setPath);

// Which names of a folder listing are sets, in listing order, at most ten.
QStringList setFileNames(const QStringList& folderListing);

// A colour line: the decimal text of a 32-bit signed integer; nothing for anything else.
std::optional<int32_t> parseColourLine(const QString& line);
QString colourLine(int32_t colour);

// The lines a file of a set gives its buttons: the first ten.
constexpr qsizetype kSetLinesPerFile = 10;

// What one button takes from a set: its line of each file that was read and has one. A colour
// line that is no colour gives nothing.
struct DialogSetButton {
    std::optional<QString> picture; // in the component's form: the base directory and the line
    std::optional<QString> text;
    std::optional<int32_t> colour;

    friend bool operator==(const DialogSetButton&, const DialogSetButton&) = default;
};

// Which files of a set a bar reads. The colour file is always read.
struct DialogSetParts {
    bool pictures = false;
    // The label file under the "Label" setting (nothing read when it is empty), or always, with
    // the labels shown.
    bool labelsUnderSetting = true;
};

// A set as a bar reads it.
struct DialogSet {
    QString path;
    std::array<DialogSetButton, 10> buttons;
    // Whether every button shows its label, or its picture alone, when the label file was read;
    // nothing leaves the buttons' caption layouts as they are.
    std::optional<LabelSetting> labels;
};

} // namespace halvenrow
