#pragma once

// Dialog sets: the three files that hold a bar's pictures, texts and colours, the choice of the
// set in the dialog-set folder, and the loaders of the bars.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace halvenrow {

class itButton;

using BarButtons = std::array<itButton*, 10>;

inline const QString kDialogSetFolder = QStringLiteral("\\Dialog Sets\\Halven");

// Scans the dialog-set folder into SetNames (slots kept from earlier scans) and returns the set
// path in the component's form: the folder, a backslash and SetNames[1] without its blanks.
QString chooseDialogSet();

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

// How each kind of bar loads its set.
enum class DialogSetVariant {
    UseMode,      // pictures, labels under the "Label" setting, colours
    Scanning,     // labels under the "Label" setting, colours; no pictures
    Construction, // labels always with caption layout 0, colours; no pictures
};

// Loads the chosen set into the ten buttons (MyOpen of every bar). Returns the set path (the
// construction bar keeps it for saving).
QString openDialogSet(DialogSetVariant variant, const BarButtons& buttons);

} // namespace halvenrow
