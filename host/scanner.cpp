#include "scanner.h"

#include "scanner_panel.h"

#include <halvenrow/scannable.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <cstdio>
#include <exception>
#include <functional>

namespace halvenrow::host {

namespace {

// Timer's nType.
constexpr int16_t kItemStep = 0;
constexpr int16_t kGroupStep = 1;
constexpr int16_t kWholeBarStep = 2;
// In automatic scanning the next button is hidden: the ten picture buttons are the one group.
constexpr std::array<int16_t, 1> kAutomaticGroups{1};
constexpr int kItemsInGroup = 10;

// A scanner call that fails is the component's failure, not the end of the host's scanner.
void guarded(const char* call, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "halvenrow-host: the scanner's %s failed: %s\n", call, error.what());
    }
}

} // namespace

Scanner::Scanner(ScannerSettingsStore store)
    : m_store(std::move(store))
{
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &Scanner::tick);
}

Scanner::~Scanner()
{
    delete m_panel.data();
}

void Scanner::addTarget(const ScanTarget& target)
{
    m_targets.push_back(target);
}

void Scanner::clearTargets()
{
    m_timer.stop();
    m_targets.clear();
    m_cycle.clear();
    m_joining.clear();
}

void Scanner::setEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        m_timer.stop();
        return;
    }
    m_settings = m_store.load();
    applyColours();
    restart();
}

const ScanTarget* Scanner::target(const QString& identifier) const
{
    for (const ScanTarget& candidate : m_targets) {
        if (candidate.identifier == identifier) {
            return &candidate;
        }
    }
    return nullptr;
}

const ScanTarget* Scanner::current() const
{
    return m_cycle.isEmpty() ? nullptr : target(m_cycle.at(m_current));
}

bool Scanner::isScanningWindow(const QWidget* window) const
{
    for (const ScanTarget& candidate : m_targets) {
        if (candidate.windowName == window->objectName()) {
            return true;
        }
    }
    return false;
}

void Scanner::later(void (Scanner::*reaction)())
{
    QMetaObject::invokeMethod(this, reaction, Qt::QueuedConnection);
}

void Scanner::vkInit(const QString& identifier)
{
    if (target(identifier) != nullptr && !m_joining.contains(identifier)) {
        m_joining.append(identifier);
        later(&Scanner::join);
    }
}

void Scanner::vkRemoveMe(const QString& identifier)
{
    const qsizetype index = m_cycle.indexOf(identifier);
    if (index < 0) {
        return;
    }
    m_cycle.removeAt(index);
    if (m_current > index) {
        --m_current;
    }
    if (m_current >= m_cycle.size()) {
        m_current = 0;
    }
    later(&Scanner::restart);
}

void Scanner::vkPressed(const QString& /*identifier*/)
{
    // A press through the switch restarts the cycle itself once the key is through.
    if (!m_selecting && !m_restartPending) {
        m_restartPending = true;
        later(&Scanner::restart);
    }
}

void Scanner::vkShowScanner(const QString& /*identifier*/)
{
    later(&Scanner::openPanel);
}

void Scanner::vkGoNext(const QString& identifier)
{
    QMetaObject::invokeMethod(
        this,
        [this, identifier] {
            if (!m_enabled || m_cycle.isEmpty()) {
                return;
            }
            const qsizetype from = m_cycle.indexOf(identifier);
            m_current = ((from < 0 ? m_current : from) + 1) % m_cycle.size();
            const QString next = m_cycle.at(m_current);
            guarded("NextVK", [&] {
                for (const QString& member : std::as_const(m_cycle)) {
                    target(member)->component->NextVK(next);
                }
            });
            emit stepped();
            if (automatic()) {
                restart();
            }
        },
        Qt::QueuedConnection);
}

void Scanner::join()
{
    for (const QString& identifier : std::as_const(m_joining)) {
        if (!m_cycle.contains(identifier)) {
            m_cycle.append(identifier);
        }
    }
    m_joining.clear();
    if (!m_enabled) {
        return;
    }
    m_settings = m_store.load();
    applyColours();
    restart();
}

void Scanner::applyColours()
{
    guarded("SetColor", [this] {
        for (const QString& member : std::as_const(m_cycle)) {
            target(member)->component->SetColor(colourValue(m_settings.background),
                                                colourValue(m_settings.highlight),
                                                m_settings.directedScanning);
        }
    });
}

void Scanner::restart()
{
    m_restartPending = false;
    m_timer.stop();
    if (!m_enabled || m_cycle.isEmpty() || !automatic()) {
        return; // directed scanning lights nothing until the person's first key
    }
    m_level = Level::WholeBars;
    m_position = 0;
    step(0, kWholeBarStep);
    m_timer.start(m_settings.intervalMs);
}

void Scanner::tick()
{
    if (!m_enabled || m_cycle.isEmpty()) {
        m_timer.stop();
        return;
    }
    switch (m_level) {
    case Level::WholeBars:
        m_current = (m_current + 1) % m_cycle.size();
        step(0, kWholeBarStep);
        break;
    case Level::Groups:
        if (++m_position >= int(kAutomaticGroups.size())) {
            restart();
        } else {
            step(kAutomaticGroups.at(m_position), kGroupStep);
        }
        break;
    case Level::Items:
        if (++m_position >= kItemsInGroup) {
            restart();
        } else {
            step(int16_t(m_position + 1), kItemStep);
        }
        break;
    }
}

bool Scanner::onSwitch(SwitchKey key)
{
    if (!m_enabled || current() == nullptr) {
        return false;
    }
    if (automatic()) {
        if (key != SwitchKey::Select) {
            return false;
        }
        select();
        return true;
    }
    switch (key) {
    case SwitchKey::Select:
        sendKey(Qt::Key_F1);
        break;
    case SwitchKey::Up:
        sendKey(Qt::Key_F2);
        break;
    case SwitchKey::Right:
        sendKey(Qt::Key_F3);
        break;
    case SwitchKey::Down:
        sendKey(Qt::Key_F4);
        break;
    case SwitchKey::Left:
        sendKey(Qt::Key_F5);
        break;
    }
    return true;
}

void Scanner::select()
{
    switch (m_level) {
    case Level::WholeBars:
        m_level = Level::Groups;
        m_position = 0;
        step(kAutomaticGroups.front(), kGroupStep);
        m_timer.start(m_settings.intervalMs);
        break;
    case Level::Groups:
        m_level = Level::Items;
        m_position = 0;
        step(1, kItemStep);
        m_timer.start(m_settings.intervalMs);
        break;
    case Level::Items:
        m_selecting = true;
        sendKey(Qt::Key_F1);
        m_selecting = false;
        restart();
        break;
    }
}

void Scanner::step(int16_t id, int16_t nType)
{
    const QString lit = m_cycle.at(m_current);
    guarded("Timer", [&] {
        for (const QString& member : std::as_const(m_cycle)) {
            target(member)->component->Timer(id, lit, nType);
        }
    });
    emit stepped();
}

void Scanner::sendKey(int qtKey)
{
    const ScanTarget* bar = current();
    QWidget* window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->objectName() == bar->windowName && candidate->isVisible()) {
            window = candidate;
        }
    }
    if (window == nullptr) {
        return;
    }
    // With nothing lit the bar's focus holder takes the key: in directed scanning it lights the
    // position, and no button the person did not see lit is pressed.
    const QPointer<QWidget> keep = window;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &press);
    if (keep != nullptr) {
        // Released where the focus is now, as a real key is.
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(keep->focusWidget() ? keep->focusWidget() : keep.data(),
                                    &release);
    }
}

QWidget* Scanner::panel() const
{
    return m_panel;
}

void Scanner::openPanel()
{
    if (m_panel == nullptr) {
        m_panel = new ScannerPanel(m_settings);
        connect(m_panel, &ScannerPanel::settingsChanged, this, &Scanner::applySettings);
    }
    m_panel->show();
    m_panel->raise();
}

void Scanner::applySettings(const ScannerSettings& settings)
{
    const int16_t mode = m_settings.directedScanning;
    m_settings = settings;
    m_settings.directedScanning = mode;
    m_store.save(m_settings);
    if (m_enabled) {
        applyColours();
        restart();
    }
}

} // namespace halvenrow::host
