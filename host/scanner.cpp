#include "scanner.h"

#include "scanner_panel.h"
#include "window_placement.h"

#include <halvenrow/error.h>
#include <halvenrow/scannable.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

namespace halvenrow::host {

namespace {

// Timer's nType for each level.
constexpr int16_t kItemStep = 0;
constexpr int16_t kGroupStep = 1;
constexpr int16_t kWholeBarStep = 2;

// The cue of the group step: the bar's messages. The bar names no group of its own.
const QString kGroupCue = QStringLiteral("Μηνύματα");

int16_t nTypeOf(ScanLevel level)
{
    switch (level) {
    case ScanLevel::WholeBar:
        return kWholeBarStep;
    case ScanLevel::Group:
        return kGroupStep;
    case ScanLevel::Item:
        return kItemStep;
    }
    return kWholeBarStep;
}

// The bars' direction keys and their select key.
int barKey(SwitchKey key)
{
    switch (key) {
    case SwitchKey::Select:
        return Qt::Key_F1;
    case SwitchKey::Up:
        return Qt::Key_F2;
    case SwitchKey::Right:
        return Qt::Key_F3;
    case SwitchKey::Down:
        return Qt::Key_F4;
    case SwitchKey::Left:
        return Qt::Key_F5;
    }
    return Qt::Key_F1;
}

QString accessibleName(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : control->accessibleName();
}

// A scanner call that fails is the component's failure, not the end of the host's scanner.
void guarded(const char* call, const std::function<void()>& work)
{
    // When a bar throws, the rest of the work is skipped too, so bars after it in the cycle miss
    // this one call.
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
    m_clock.start();
    m_timer.setSingleShot(true);
    // A coarse timer may be 5 % late, which a person with a long interval would feel.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_enabled && !m_cycle.isEmpty()) {
            carry(m_sequencer.advance(now()));
            schedule();
        }
    });
}

Scanner::~Scanner()
{
    // The panel is made without a parent, so the scanner has to delete it. The pointer is null
    // when no panel exists, and deleting null does nothing.
    delete m_panel.data();
}

void Scanner::addTarget(const ScanTarget& target)
{
    m_targets.push_back(target);
}

void Scanner::clearTargets()
{
    stop();
    m_targets.clear();
    m_cycle.clear();
    m_joining.clear();
}

void Scanner::setEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        stop();
        return;
    }
    loadSettings();
    applyColours();
    restart();
}

ScannerSettings Scanner::currentSettings() const
{
    ScannerSettings loaded = m_store.load();
    if (m_unstored) {
        const int16_t mode = loaded.directedScanning;
        loaded = m_settings;
        loaded.directedScanning = mode;
    }
    return loaded;
}

void Scanner::loadSettings()
{
    m_settings = currentSettings();
    m_sequencer.setSettings(m_settings);
    if (m_panel != nullptr) {
        m_panel->setSettings(m_settings);
    }
    emit settingsChanged(m_settings);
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
    if (m_cycle.isEmpty()) {
        return nullptr;
    }
    return target(m_cycle.at(std::min<qsizetype>(m_sequencer.bar(), m_cycle.size() - 1)));
}

QWidget* Scanner::windowOf(const ScanTarget& bar) const
{
    QWidget* window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->objectName() == bar.windowName && candidate->isVisible()) {
            window = candidate;
        }
    }
    return window;
}

QWidget* Scanner::currentWindow() const
{
    const ScanTarget* bar = current();
    return bar != nullptr ? windowOf(*bar) : nullptr;
}

bool Scanner::isScanningWindow(const QWidget* window) const
{
    return std::any_of(m_targets.begin(), m_targets.end(), [window](const ScanTarget& candidate) {
        return candidate.windowName == window->objectName();
    });
}

void Scanner::later(void (Scanner::*reaction)())
{
    // Qt drops the queued call if the scanner is destroyed before it runs.
    QMetaObject::invokeMethod(this, reaction, Qt::QueuedConnection);
}

void Scanner::vkInit(const QString& identifier)
{
    // Unknown identifiers are turned away here, so every member of the cycle has a target; the
    // loops that call target(member)->component rely on that. Bars that report before join runs
    // are taken in together.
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
    // Nothing may step on the old cycle's places before the new one starts.
    stop();
    m_cycle.removeAt(index);
    qsizetype bar = m_sequencer.bar();
    if (bar > index) {
        --bar;
    }
    m_sequencer.setBar(bar < m_cycle.size() ? static_cast<int>(bar) : 0);
    later(&Scanner::restart);
}

void Scanner::vkPressed(const QString& /*identifier*/)
{
    // The scanner's own F1 was carried out with its press; this one came from the person's
    // click on the bar.
    if (m_sendingKey) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_enabled && !m_cycle.isEmpty()) {
                carry(m_sequencer.pressedOnTheBar(now()));
                schedule();
            }
        },
        Qt::QueuedConnection);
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
            const qsizetype next = ((from < 0 ? m_sequencer.bar() : from) + 1) % m_cycle.size();
            m_sequencer.setBar(static_cast<int>(next));
            const QString nextBar = m_cycle.at(next);
            guarded("NextVK", [&] {
                for (const QString& member : std::as_const(m_cycle)) {
                    target(member)->component->NextVK(nextBar);
                }
            });
            emit handedOn(nextBar);
            if (m_sequencer.automatic()) {
                restart();
            } else {
                cueFocus(*target(nextBar));
            }
        },
        Qt::QueuedConnection);
}

void Scanner::join()
{
    // Bars that register together join in one go; the later calls find nobody left to join.
    if (m_joining.isEmpty()) {
        return;
    }
    for (const QString& identifier : std::as_const(m_joining)) {
        if (!m_cycle.contains(identifier)) {
            m_cycle.append(identifier);
        }
    }
    m_joining.clear();
    if (!m_enabled) {
        return;
    }
    loadSettings();
    applyColours();
    restart();
}

void Scanner::applyColours()
{
    guarded("SetColor", [this] {
        for (const QString& member : std::as_const(m_cycle)) {
            // The scanning mode travels with the colours, so a bar learns of it through this call
            // as well.
            target(member)->component->SetColor(colourValue(m_settings.background),
                                                colourValue(m_settings.highlight),
                                                m_settings.directedScanning);
        }
    });
}

void Scanner::restart()
{
    m_timer.stop();
    if (!m_enabled || m_cycle.isEmpty()) {
        m_sequencer.stop();
        return;
    }
    // Directed scanning lights nothing until the person's first key.
    carry(m_sequencer.restart(now(), static_cast<int>(m_cycle.size()), m_sequencer.bar()));
    schedule();
}

void Scanner::stop()
{
    m_timer.stop();
    m_sequencer.stop();
}

void Scanner::schedule()
{
    const std::optional<ScanTime> deadline = m_sequencer.nextDeadline();
    if (!deadline) {
        m_timer.stop();
        return;
    }
    m_timer.start(static_cast<int>(std::max<ScanTime>(0, *deadline - now())));
}

void Scanner::carry(const ScanSequencer::Actions& actions)
{
    for (const ScanAction& action : actions) {
        if (action.kind != ScanAction::Kind::Counted && action.kind != ScanAction::Kind::Pass &&
            action.step.bar >= m_cycle.size()) {
            continue; // a bar that left the cycle meanwhile
        }
        switch (action.kind) {
        case ScanAction::Kind::Counted:
            emit pressCounted(action.key);
            break;
        case ScanAction::Kind::Light:
            light(action.step);
            break;
        case ScanAction::Kind::Press:
            sendKey(Qt::Key_F1);
            break;
        case ScanAction::Kind::Pass:
            pass(action.key);
            break;
        }
    }
}

void Scanner::light(const ScanStep& step)
{
    const QString lit = m_cycle.at(step.bar);
    const auto id = static_cast<int16_t>(step.id);
    guarded("Timer", [&] {
        for (const QString& member : std::as_const(m_cycle)) {
            target(member)->component->Timer(id, lit, nTypeOf(step.level));
        }
    });
    emit stepped(step.level, step.id, lit);
    if (!m_settings.auditoryCues) {
        return;
    }
    if (step.level == ScanLevel::Group) {
        emit cued(kGroupCue);
    } else if (step.level == ScanLevel::Item) {
        cueFocus(*target(lit));
    }
}

void Scanner::pass(SwitchKey key)
{
    const ScanTarget* bar = current();
    if (bar == nullptr) {
        return;
    }
    QWidget* window = windowOf(*bar);
    const QWidget* focusBefore = window != nullptr ? window->focusWidget() : nullptr;
    sendKey(barKey(key));
    // A direction lights the next position; the select key lights the position only while
    // nothing was lit, and otherwise presses the lit button, whose message then speaks.
    window = windowOf(*bar);
    if (key != SwitchKey::Select || (window != nullptr && window->focusWidget() != focusBefore)) {
        cueFocus(*bar);
    }
}

void Scanner::cueFocus(const ScanTarget& bar)
{
    if (!m_settings.auditoryCues) {
        return;
    }
    const QWidget* window = windowOf(bar);
    QWidget* focused = window != nullptr ? window->focusWidget() : nullptr;
    // Only what the person can see lit is named: not the bar's focus holder, which lies outside
    // the window while nothing is lit.
    if (focused == nullptr || focused->visibleRegion().isEmpty()) {
        return;
    }
    const QString name = accessibleName(focused);
    if (!name.isEmpty()) {
        emit cued(name);
    }
}

bool Scanner::onSwitch(SwitchKey key, SwitchEdge edge)
{
    if (edge == SwitchEdge::Up) {
        emit switched(key, edge);
        carry(m_sequencer.switchUp(now(), key));
        schedule();
        return true;
    }
    if (!m_enabled || current() == nullptr ||
        (m_sequencer.automatic() && key != SwitchKey::Select)) {
        return false;
    }
    emit switched(key, edge);
    carry(m_sequencer.switchDown(now(), key));
    schedule();
    return true;
}

void Scanner::sendKey(int qtKey)
{
    const ScanTarget* bar = current();
    QWidget* window = bar != nullptr ? windowOf(*bar) : nullptr;
    if (window == nullptr) {
        return;
    }
    // With nothing lit the bar's focus holder takes the key: in directed scanning it lights the
    // position, and no button the person did not see lit is pressed.
    const QPointer<QWidget> keep = window;
    m_sendingKey = true;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &press);
    if (keep != nullptr) {
        // Released where the focus is now, as a real key is.
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(keep->focusWidget() ? keep->focusWidget() : keep.data(),
                                    &release);
    }
    m_sendingKey = false;
}

QWidget* Scanner::panel() const
{
    return m_panel;
}

void Scanner::openPanel()
{
    if (m_panel == nullptr) {
        m_panel = new ScannerPanel(m_settings);
        connect(m_panel, &ScannerPanel::settingsChanged, this, &Scanner::changeSettings);
        connect(m_panel, &ScannerPanel::calibrationRequested, this, &Scanner::calibrationRequested);
        // Without a window manager to place it, a new window would open under the bars.
        QList<QRect> bars;
        for (const ScanTarget& target : m_targets) {
            if (const QWidget* window = windowOf(target)) {
                bars.append(window->frameGeometry());
            }
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        m_panel->adjustSize();
        m_panel->move(cornerApart(m_panel->frameGeometry().size(),
                                  screen != nullptr ? screen->availableGeometry() : QRect(), bars));
    }
    m_panel->show();
    m_panel->raise();
}

std::optional<QString> Scanner::changeSettings(const ScannerSettings& settings)
{
    const int16_t mode = m_settings.directedScanning;
    m_settings = settings;
    m_settings.directedScanning = mode;
    m_sequencer.setSettings(m_settings);
    if (m_panel != nullptr) {
        m_panel->setSettings(m_settings);
    }
    emit settingsChanged(m_settings);
    std::optional<QString> notStored;
    try {
        m_store.save(m_settings);
        m_unstored = false;
    } catch (const Error& error) {
        // A read-only base, a full disk: the person goes on with the change all the same.
        m_unstored = true;
        notStored = error.message();
        emit settingsNotStored(*notStored);
    }
    if (m_enabled) {
        applyColours();
        restart();
    }
    return notStored;
}

std::optional<QString> Scanner::changeInterval(int intervalMs)
{
    ScannerSettings settings = currentSettings();
    settings.intervalMs = intervalMs;
    return changeSettings(settings);
}

} // namespace halvenrow::host
