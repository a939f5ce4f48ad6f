#include "bar/use_mode_bar.h"

#include "bar/bar_layout.h"
#include "bar/bar_dialog_set.h"
#include "bar/bar_layout_apply.h"
#include "controls/it_button.h"
#include "window/failure_notices.h"
#include "window/key_preview.h"
#include "window/module_context.h"
#include "settings/settings.h"
#include "window/window_settings.h"

namespace halvenrow {

const UseModeBarTraits kHorizontalUseModeBar{
    QStringLiteral("DialogHorA"),
    QStringLiteral("Korvane: Πινακάς Επίγουσας Ανάγκης"),
    9180,
    1815,
    QStringLiteral("DialogHorSize"),
    Orientation::Horizontal,
    QStringLiteral("DialogHorR"),
    QStringLiteral("DialogHorC"),
    QStringLiteral("SelectBarHor"),
};

const UseModeBarTraits kVerticalUseModeBar{
    QStringLiteral("DialogVerA"),
    QStringLiteral("Korvane: Πίνακας Διαλόγου"),
    1965,
    8865,
    QStringLiteral("DialogVerSize"),
    Orientation::Vertical,
    QStringLiteral("DialogVerR"),
    QStringLiteral("DialogVerC"),
    QStringLiteral("SelectBarVer"),
};

namespace {

bool pressesAButton(const KeyStroke& key)
{
    return key == KeyStroke{vk::Space, 0} || key == KeyStroke{vk::Return, 0};
}

} // namespace

UseModeBar::UseModeBar(const UseModeBarTraits& traits)
    : Window(traits.name)
    , m_traits(traits)
{
}

QWidget* UseModeBar::createWidget()
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setWindowTitle(m_traits.caption);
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
    new KeyPreview(window, [this](const KeyStroke& key) {
        runHandler(QStringLiteral("key"), [this, &key] { handleKey(key); });
    });
    setDesignOuterSize(m_traits.designWidth, m_traits.designHeight);
    return window;
}

void UseModeBar::onLoad()
{
    LoadWindowGeometry(*this, m_traits.geometrySection);
    ButSum = 10;
    applyBarGeometry(layoutBar(m_traits.orientation, Width(), Height(), ButSum), m_controls.frames,
                     m_controls.buttons);
    MyOpen();
}

void UseModeBar::MyOpen()
{
    load();
    openDialogSet(kDialogSetParts, m_controls.buttons);
}

void UseModeBar::MyLabelVis()
{
    setCaptionLayouts(0);
}

void UseModeBar::MyLabelNonVis()
{
    setCaptionLayouts(5);
}

itButton* UseModeBar::button(int k)
{
    load();
    return m_controls.buttons.at(static_cast<std::size_t>(k - 1));
}

void UseModeBar::setCaptionLayouts(int16_t layout)
{
    load();
    for (itButton* button : m_controls.buttons) {
        button->setCaptionLayout(layout);
    }
}

void UseModeBar::press(int k)
{
    if (m_publisher == nullptr) {
        m_publisher = std::make_unique<Publisher>();
    }
    m_publisher->Publish(button(k)->Text());
}

bool UseModeBar::showWindow(const QString& name)
{
    Window* window = windowRegistry().find(name);
    if (window == nullptr) {
        return false;
    }
    window->show();
    return true;
}

void UseModeBar::handleKey(const KeyStroke& key)
{
    if (key == KeyStroke{vk::R, shift::Shift + shift::Ctrl}) {
        if (showWindow(m_traits.resizeWindow)) {
            unload();
        }
        return;
    }
    if (key == KeyStroke{vk::C, shift::Ctrl}) {
        if (showWindow(m_traits.constructionWindow)) {
            showWindow(m_traits.languageWindow);
            unload();
        }
        return;
    }
    if (key == KeyStroke{vk::L, shift::Ctrl}) {
        MyLabelVis();
        return;
    }
    if (key == KeyStroke{vk::L, shift::Shift + shift::Ctrl}) {
        MyLabelNonVis();
        return;
    }
    if (key.keyCode == vk::Escape) {
        // The form first: when it cannot open, the bar stays for the person.
        if (showWindow(QStringLiteral("Config"))) {
            unload();
        }
    }
}

} // namespace halvenrow
