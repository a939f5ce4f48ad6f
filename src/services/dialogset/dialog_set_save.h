#pragma once

// Writing a dialog set back from the construction bar: the label and colour files always, and
// the set file's lines of the buttons that took a new picture.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace halvenrow {

// What a save writes for buttons 1 … 10.
struct DialogSetContent {
    std::array<QString, 10> texts;
    std::array<int32_t, 10> colours{};
    // The new set-file line of each button that took a picture; nothing keeps the line.
    std::array<std::optional<QString>, 10> pictures;
};

// A button's text as one label line: each line break (CR LF, LF or CR) becomes one space, so
// the following buttons keep their lines.
QString labelLine(const QString& text);

// The numbers of the buttons whose label lines the code page cannot hold whole, ascending.
QList<int> buttonsLosingCharacters(const std::array<QString, 10>& texts);

// Writes the label file, then the colour file, each replaced in one step through the file-system
// service; then, when a picture is given and the set file exists, the set file's lines of those
// pictures, every other byte of it kept. Texts are composed (NFC) before they are encoded. Throws
// an Error naming the file and the reason at the first file that cannot be written: the files
// before it stay written, that file and the ones after keep their content.
void saveDialogSet(const QString& setPath, const DialogSetContent& content);

} // namespace halvenrow
