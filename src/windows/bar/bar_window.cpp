/*
 * Holds what the bars share: creating the window, matching keys to commands, loading the dialog
 * set and switching label layouts. Derived bars supply the controls and commands, which
 * createWidget stores. Methods that use the buttons call load() first, because the array holds
 * null pointers until then.
 */
#include "bar/bar_window.h"

#include "bar/bar_dialog_set.h"
#include "controls/it_button.h"
#include "ids/window_names.h"
#include "window/failure_notices.h"
#include "window/key_preview.h"
#include "window/window_settings.h"

namespace halvenrow {

// The design is kept by reference, so it must outlive the bar.
BarWindow::BarWindow(const BarDesign& design, QStringView name, DialogSetParts parts)
    : Window(name.toString())
    , m_design(design)
    , m_parts(parts)
{
}

QWidget* BarWindow::createWidget()
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setWindowTitle(m_design.caption.toString());
    // Both hooks are pure virtual here, so they are called at window creation and not from the
    // constructor, where the derived overrides cannot be reached yet.
    m_buttons = createControls(window);
    m_keyCommands = keyCommands();
    // After the controls: the preview watches each of them.
    new KeyPreview(window, [this](const KeyStroke& key) {
        runHandler(QStringLiteral("key"), [this, &key] { handleKey(key); });
    });
    setDesignOuterSize(m_design.width, m_design.height);
    return window;
}

void BarWindow::handleKey(const KeyStroke& key)
{
    for (const KeyCommand& command : m_keyCommands) {
        if (key.keyCode == command.keyCode && (!command.shift || key.shift == *command.shift)) {
            // One command a key: a command may unload the bar, whose commands go with it.
            const std::function<void()> run = command.run;
            run();
            return;
        }
    }
}

void BarWindow::MyOpen()
{
    load();
    setOpened(openDialogSet(m_parts, m_buttons));
}

itButton* BarWindow::button(int k)
{
    load();
    // For k = 0 the cast turns -1 into a huge index, so at() throws instead of reading outside the
    // array.
    return m_buttons.at(static_cast<std::size_t>(k - 1));
}

void BarWindow::giveWayToResizeWindow()
{
    giveWayTo(windowsOf(orientation()).resizeBar);
}

void BarWindow::loadStoredRectangle()
{
    LoadWindowGeometry(*this, windowsOf(orientation()).geometrySection.toString());
}

void BarWindow::MyLabelVis()
{
    setCaptionLayouts(itButton::kPictureWithLabel);
}

void BarWindow::MyLabelNonVis()
{
    setCaptionLayouts(itButton::kPictureOnly);
}

void BarWindow::setCaptionLayouts(int16_t layout)
{
    load();
    for (itButton* button : m_buttons) {
        button->setCaptionLayout(layout);
    }
}

void BarWindow::publish(const QString& text)
{
    // Created at the first text, then reused for the bar's lifetime.
    if (m_publisher == nullptr) {
        m_publisher = std::make_unique<Publisher>();
    }
    m_publisher->Publish(text);
}

} // namespace halvenrow
