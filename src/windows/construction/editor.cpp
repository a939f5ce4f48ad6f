#include "construction/editor.h"

#include "ids/window_names.h"
#include "window/failure_notices.h"
#include "window/prompts.h"
#include "window/twip_placement.h"
#include "window/units.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace halvenrow {

namespace {

// A dialog that Escape does not close: the carer leaves it with OK, Cancel or the close box
// only, and no button answers Enter, which starts a new line in the text box.
class EditorDialog : public QDialog {
public:
    EditorDialog()
        : QDialog(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

QPushButton* makeButton(QWidget* window, const char* name, const QString& caption,
                        const TwipRect& rect)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    placeInTwips(*button, rect);
    return button;
}

} // namespace

Editor::Editor()
    : Window(kEditorWindow.toString())
{
}

QWidget* Editor::createWidget()
{
    auto* dialog = new EditorDialog;
    dialog->setWindowTitle(QStringLiteral("Korvane: Κείμενο Εκφώνησης"));
    // Created in tab order.
    m_text = new QPlainTextEdit(dialog);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setTabChangesFocus(true);
    placeInTwips(*m_text, {120, 120, 4335, 975});
    auto* ok = makeButton(dialog, "OK", QStringLiteral("&OK"), {480, 1200, 1215, 495});
    auto* cancel = makeButton(dialog, "Cancel", QStringLiteral("Cancel"), {2520, 1200, 1215, 495});
    QWidget::setTabOrder(m_text, ok);
    QWidget::setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("editor"), [this] { this->ok(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("editor"), [this] { this->cancel(); }); });
    return dialog;
}

void Editor::onLoad()
{
    // Here, not in createWidget: only the native window knows the frame the inner size adds to.
    setDesignClientSize(4575, 1830);
    m_endedWithOk = false;
}

void Editor::onUnload()
{
    // Every way of closing but OK counts as Cancel.
    if (!m_endedWithOk) {
        test = false;
    }
    m_endedWithOk = false;
    m_text = nullptr;
}

void Editor::showModal(const QString& text)
{
    // Each opening loads afresh, so nothing of an earlier opening stays in the box.
    unload();
    load();
    m_text->setPlainText(text);
    m_text->selectAll();
    m_openedWith = text;
    m_openedBoxText = boxText();
    m_text->setFocus(Qt::OtherFocusReason);
    try {
        prompts().runEditor(*static_cast<QDialog*>(widget()));
    } catch (...) {
        unload(); // no answer: the editor does not stay behind, half opened
        throw;
    }
    unload();
}

QString Editor::boxText() const
{
    // The raw text, since the plain one turns no-break spaces into blanks. The platform's text
    // box holds its line breaks as CR LF.
    QString text;
    for (const QChar c : m_text->document()->toRawText()) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            text += QStringLiteral("\r\n");
        } else {
            text += c;
        }
    }
    return text;
}

void Editor::ok()
{
    const QString text = boxText();
    mytext = text == m_openedBoxText ? m_openedWith : text;
    test = true;
    m_endedWithOk = true;
    unload();
}

void Editor::cancel()
{
    test = false;
    unload();
}

} // namespace halvenrow
