#pragma once

#include <QString>

#include <optional>
#include <utility>

class QDialog;

namespace halvenrow {

// How an editor ends when no person is there to type: first what is typed over the text it
// opened with, which is all selected (line breaks as Enter; an empty text is Delete, which erases
// it; nothing leaves it as it was), then OK, Cancel or the close box.
struct EditorAnswer {
    enum class Ending { Ok, Cancel, Close };

    Ending ending = Ending::Cancel;
    std::optional<QString> typed;

    static EditorAnswer okWithText(QString text) { return {Ending::Ok, std::move(text)}; }
    static EditorAnswer okUnchanged() { return {Ending::Ok, std::nullopt}; }
    static EditorAnswer cancel() { return {Ending::Cancel, std::nullopt}; }
    static EditorAnswer close() { return {Ending::Close, std::nullopt}; }
};

// Plays the carer's part on an editor window (text box "Text1", buttons "OK" and "Cancel") with
// real key and mouse events: shows it without a modal loop, types, then ends it as answered.
void playEditorAnswer(QDialog& editor, const EditorAnswer& answer);

} // namespace halvenrow
