#pragma once

#include "common/window.h"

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

    // Opens the editor with an empty text box, modally through the prompts, and returns when it
    // has closed.
    void showModal();

protected:
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;

private:
    void ok();
    void cancel();

    QPlainTextEdit* m_text = nullptr;
    bool m_endedWithOk = false;
};

} // namespace halvenrow
