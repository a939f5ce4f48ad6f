#include "bar/use_mode_bar.h"

#include "bar/bar_layout.h"
#include "bar/bar_layout_apply.h"
#include "controls/it_button.h"
#include "ids/window_names.h"
#include "window/failure_notices.h"
#include "window/module_context.h"

namespace halvenrow {

namespace {

constexpr BarDesign kHorizontal{Orientation::Horizontal, u"Korvane: Πινακάς Επίγουσας Ανάγκης",
                                9180, 1815};
constexpr BarDesign kVertical{Orientation::Vertical, u"Korvane: Πίνακας Διαλόγου", 1965, 8865};

bool pressesAButton(const KeyStroke& key)
{
    return key == KeyStroke{vk::Space, 0} || key == KeyStroke{vk::Return, 0};
}

} // namespace

UseModeBar::UseModeBar(Orientation orientation)
    : BarWindow(forOrientation(orientation, kHorizontal, kVertical),
                windowsOf(orientation).useModeBar, kDialogSetParts)
{
}

BarButtons UseModeBar::createControls(QWidget* window)
{
    m_controls = BarControls::create(window);
    for (std::size_t i = 0; i < m_controls.buttons.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        itButton* button = m_controls.buttons.at(i);
        connect(button, &itButton::clicked, this,
                [this, k] { runHandler(QStringLiteral("press"), [this, k] { press(k); }); });
        // The keys that press a focused push button press it here too. The key preview has seen
        // the key first, so a held key (its repeats dropped there) presses once.
        connect(button, &itButton::keyDown, this, [this, k](int16_t& keyCode, int16_t& shift) {
            if (pressesAButton(KeyStroke{keyCode, shift})) {
                runHandler(QStringLiteral("press"), [this, k] { press(k); });
            }
        });
    }
    return m_controls.buttons;
}

std::vector<BarWindow::KeyCommand> UseModeBar::keyCommands()
{
    return {
        {vk::R, kCtrlShift, [this] { giveWayToResizeWindow(); }},
        {vk::C, shift::Ctrl, [this] { startConstruction(); }},
        {vk::L, shift::Ctrl, [this] { MyLabelVis(); }},
        {vk::L, kCtrlShift, [this] { MyLabelNonVis(); }},
        // The form first: when it cannot open, the bar stays for the person.
        {vk::Escape, kAnyShift, [this] { giveWayTo(kConfigFormWindow); }},
    };
}

void UseModeBar::onLoad()
{
    loadStoredRectangle();
    ButSum = 10;
    applyBarGeometry(layoutBar(orientation(), Width(), Height(), ButSum), m_controls.frames,
                     m_controls.buttons);
    MyOpen();
}

void UseModeBar::press(int k)
{
    publish(button(k)->Text());
}

void UseModeBar::startConstruction()
{
    const OrientationWindows& windows = windowsOf(orientation());
    windowRegistry().get(windows.constructionBar).show();
    // The language in front of the construction window.
    giveWayTo(windows.languageSelection);
}

} // namespace halvenrow
