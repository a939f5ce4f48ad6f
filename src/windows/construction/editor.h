#pragma once

#include "window/window.h"

#include <QString>

class QPlainTextEdit;

namespace halvenrow {

// The small window in which a carer types the text of a construction button. It knows nothing
// of buttons: it collects a text and tells whether the carer accepted it.
class Editor : public Window {
    Q_OBJECT

public:
    Editor();

    // Public variables, kept after the window has closed and from one opening to the next.
    // The text accepted with OK, its line breaks as CR LF.
    QString mytext;
    // Whether the last opening ended with OK.
    bool test = false;

    // Opens the editor modally through the prompts with the text in its box, all of it selected
    // so that typing replaces it and the arrow keys edit it, and returns when it has closed.
    void showModal(const QString& text);

protected:
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;

private:
    void ok();
    void cancel();
    // What the box holds, its line breaks as CR LF and every other character as it is.
    QString boxText() const;

    QPlainTextEdit* m_text = nullptr;
    // The text the editor opened with, and the box's text of it: OK with the box as it was
    // gives back the very text, even where the box would have written it otherwise.
    QString m_openedWith;
    QString m_openedBoxText;
    bool m_endedWithOk = false;
};

} // namespace halvenrow
