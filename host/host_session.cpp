/*
 * Sets up one run of the host and carries calls between its parts. The constructor wires voice,
 * window, scanner, calibration and switch together, then creates the requested objects and hands
 * the scannable ones to the scanner. After that, switch edges go to the calibration or the
 * scanner, sentences from the components go to voice, window and event channel, and window
 * commands and script calls go to the created objects. The parts refer to one another by plain
 * reference or pointer, so the order of construction and of the resets in the destructor matters.
 */
#include "host_session.h"

#include "calibration.h"
#include "dwell_selection.h"
#include "first_paint.h"
#include "host_window.h"
#include "scanner.h"
#include "scanner_events.h"
#include "scanner_settings.h"
#include "sentence_component.h"
#include "speech/speech.h"
#include "switch_input.h"
#include "virtual_keyboard.h"

#include <halvenrow/component.h>
#include <halvenrow/error.h>
#include <halvenrow/scannable.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace halvenrow::host {

namespace {

// Starts with its own separator because it is appended directly to the current path.
const QString kSettingsFile = QStringLiteral("\\Settings.ini");
// The constructor matches the requested class names against this to decide whether the session
// supports scanning, before an object exists that could be asked.
const QString kScannablePrefix = QStringLiteral("Halvenrow.Scannable");
// How long the host's window and voice wait for a bar that is not painted.
constexpr int kBarPaintPatienceMs = 1000;

// The cast tells vertical from the rest, so a component that is not ScannableVer is described as
// horizontal. The target is given a plain pointer: the component stays owned by m_objects, and the
// scanner must let go of it first.
ScanTarget scanTarget(Scannable* component)
{
    const bool vertical = dynamic_cast<ScannableVer*>(component) != nullptr;
    return ScanTarget{vertical ? kScannableVerClsid : kScannableHorClsid, component,
                      vertical ? QStringLiteral("DialogVerS") : QStringLiteral("DialogHorS")};
}

// A message for the carer: returned in the host's language for its window, and printed in English
// on the terminal.
template <class... Arguments>
QString tellCarer(const char* sourceText, const Arguments&... arguments)
{
    // Arguments given together are filled in by one pass, so a command text that itself contains
    // "%2" is shown as it is and does not swallow the error message.
    std::fprintf(stderr, "halvenrow-host: %s\n",
                 qPrintable(QString::fromUtf8(sourceText).arg(arguments...)));
    return HostSession::tr(sourceText).arg(arguments...);
}

} // namespace

// The order is bound by use: the paint watch must exist before the objects whose windows it
// watches, and the scanner before the calibration, switch input and dwell selection that work with
// it. If creating an object throws, the destructor's body does not run and the members are
// destroyed in reverse order of declaration, m_objects first.
HostSession::HostSession(const SessionOptions& options)
    : m_module(std::make_unique<Module>())
    , m_waitForFonts(options.waitForFonts)
{
    createSpeech(options);
    const QString base = QDir::currentPath();
    m_module->setHostProgramFolder(QCoreApplication::applicationDirPath());
    HostComponents& components = m_module->hostComponents();

    m_window = std::make_unique<HostWindow>();
    QObject::connect(m_window.get(), &HostWindow::command, m_window.get(),
                     [this](const QString& text) { runCommand(text); });
    QObject::connect(m_window.get(), &HostWindow::closed, m_window.get(),
                     [] { QCoreApplication::quit(); });
    m_firstPaint = std::make_unique<FirstPaintWatch>(*m_window);

    m_scanner = std::make_unique<Scanner>(ScannerSettingsStore(components, base));
    reportScanner(*m_scanner, m_events);
    if (m_speech) {
        voiceCues(*m_scanner, *m_speech);
    }
    QObject::connect(m_scanner.get(), &Scanner::settingsNotStored, m_window.get(),
                     [this](const QString& reason) {
                         m_settingsStatus =
                             tellCarer(QT_TR_NOOP("Settings cannot be stored: %1"), reason);
                         showStatus();
                     });
    m_scanner->setEnabled(!options.scripted);
    createCalibration();
    // Both callbacks reach through this to m_scanner and m_calibration, which is why those are
    // made first.
    m_switches = std::make_unique<SwitchInput>(
        [this](SwitchKey key, SwitchEdge edge) { return onSwitch(key, edge); },
        [this](const QWidget* window) {
            return window == m_window.get() || m_scanner->isScanningWindow(window) ||
                   window == m_calibration->window();
        });
    // A left click in the host's window acts as the Select key. The result of the press is kept so
    // that its release is passed on only when the press was taken; the exchange below also clears
    // it, so one press gives at most one release.
    QObject::connect(m_window.get(), &HostWindow::switchPressed, m_window.get(), [this] {
        m_windowSwitchHeld = onSwitch(SwitchKey::Select, SwitchEdge::Down);
    });
    QObject::connect(m_window.get(), &HostWindow::switchReleased, m_window.get(), [this] {
        if (std::exchange(m_windowSwitchHeld, false)) {
            onSwitch(SwitchKey::Select, SwitchEdge::Up);
        }
    });
    m_dwell = std::make_unique<DwellSelection>(m_scanner->currentSettings().dwellTimeMs);
    // With m_dwell as context the connection ends when the destructor resets it, which happens
    // while the scanner is still alive.
    QObject::connect(
        m_scanner.get(), &Scanner::settingsChanged, m_dwell.get(),
        [this](const ScannerSettings& settings) { m_dwell->setDwellTimeMs(settings.dwellTimeMs); });

    registerSentence(components, [this](const QString& text, const QString& sender) {
        communicate(text, sender);
    });
    registerScanning(components, m_events, *m_scanner);

    const bool scanning =
        std::any_of(options.classes.begin(), options.classes.end(),
                    [](const QString& name) { return name.startsWith(kScannablePrefix); });
    // Done before the objects are created, so that a component reading the setting during its
    // creation already finds it.
    m_settingsStatus = writeSupportsScanning(scanning);
    if (scanning) {
        m_scanningHint = tr("Switch: Space or Enter, or a click in this window. "
                            "Directed scanning: the arrow keys move.");
    }
    showStatus();

    // Objects that are not Scannable stay in m_objects too: they are no scan targets, but
    // configure still reaches those that implement Configuration.
    for (const QString& name : options.classes) {
        m_objects.push_back(createObject(name));
        if (auto* component = dynamic_cast<Scannable*>(m_objects.back().get())) {
            m_scanner->addTarget(scanTarget(component));
        }
    }
    // The bar first: the host's window is shown, and the voice and its stream to the sound server
    // load (on threads of their own), once the bar has been painted, or after a while without; a
    // press before the voice is ready is spoken when it is. Queued, so that whoever else waits
    // for the paint (the host's message, start-up timings) hears of it before the window takes
    // its milliseconds to show.
    QObject::connect(
        m_firstPaint.get(), &FirstPaintWatch::painted, m_window.get(), [this] { afterTheBar(); },
        Qt::QueuedConnection);
    // Normally fires after the painted signal has done the work, and then does nothing, since
    // afterTheBar runs its body once.
    QTimer::singleShot(kBarPaintPatienceMs, m_window.get(), [this] { afterTheBar(); });
}

// Takes the session apart from the users down to what they use. The objects are told first, while
// voice, window and scanner can still serve the calls they make in answer. An exception must not
// leave a destructor, as that would end the program, so a failure is printed and the rest still
// goes.
HostSession::~HostSession()
{
    // The real host says so as it ends.
    try {
        configure(QStringLiteral("End Tellarium"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "halvenrow-host: \"End Tellarium\" failed: %s\n", error.what());
    }
    m_dwell.reset();
    // The calibration holds a reference to the scanner, so it goes well before it.
    m_calibration.reset();
    m_switches.reset();
    // The targets point at components that m_objects.clear() is about to free.
    m_scanner->clearTargets();
    HostComponents& components = m_module->hostComponents();
    components.unregisterFactory(kVirtualKeyboardComponent);
    // The sentence factory was registered with a callback that captures this and uses voice and
    // window, so it is withdrawn before either goes.
    components.unregisterFactory(kSentenceComponent);
    m_objects.clear();
    m_scanner.reset();
    m_speech.reset();
    // The watch holds a reference to the window and must not outlive it.
    m_firstPaint.reset();
    m_window.reset();
    m_module.reset();
}

// Opening remembers whether the scanner was on and closing restores just that. In a scripted
// session that never turned scanning on, false is saved and restored, so a calibration does not
// start the scanner.
void HostSession::createCalibration()
{
    m_calibration = std::make_unique<Calibration>(*m_scanner, m_events);
    Calibration* calibration = m_calibration.get();
    QObject::connect(calibration, &Calibration::opened, calibration, [this] {
        m_scanningBeforeCalibration = m_scanner->isEnabled();
        m_scanner->setEnabled(false);
        // The carer's panel and the calibration both set the interval: one at a time.
        if (QWidget* panel = m_scanner->panel()) {
            panel->close();
        }
    });
    QObject::connect(calibration, &Calibration::closed, calibration,
                     [this] { m_scanner->setEnabled(m_scanningBeforeCalibration); });
    QObject::connect(m_scanner.get(), &Scanner::calibrationRequested, calibration,
                     [this] { calibrate(); });
}

// Example: Select goes down while the calibration is open, is noted in m_keysAtCalibration, and
// closes the calibration. Its release finds the key in the set, removes it and stops here, so the
// scanner never sees a release without a press. The other way round, a press that made the scanner
// open the calibration is not in the set, and its release reaches the scanner.
bool HostSession::onSwitch(SwitchKey key, SwitchEdge edge)
{
    // A key goes up where it went down: a press that opened or closed the calibration on its way
    // does not leave the scanner or the calibration with a key held for ever.
    if (edge == SwitchEdge::Down && m_calibration->isOpen()) {
        m_keysAtCalibration.insert(key);
        return m_calibration->onSwitch(key);
    }
    if (edge == SwitchEdge::Up && m_keysAtCalibration.erase(key) > 0) {
        return true;
    }
    return m_scanner->onSwitch(key, edge);
}

void HostSession::calibrate()
{
    m_calibration->open();
}

// Without speech m_speech stays null, and whoever uses it must test for that. The connections have
// m_speech as context, so reports still queued when it is destroyed are dropped rather than run on
// a session that is ending.
void HostSession::createSpeech(const SessionOptions& options)
{
    if (!options.speech) {
        return;
    }
    m_speech = std::make_unique<Speech>();
    if (!options.wavFile.isEmpty()) {
        m_speech->setWavFile(options.wavFile);
    }
    // Queued, also when the voice reports from its own threads at once: the window exists by
    // the time the event loop runs.
    QObject::connect(
        m_speech.get(), &Speech::unavailable, m_speech.get(),
        [this](const QString& reason) {
            m_speechStatus =
                tellCarer(QT_TR_NOOP("No speech: %1. Sentences are shown and printed."), reason);
            showStatus();
        },
        Qt::QueuedConnection);
    QObject::connect(
        m_speech.get(), &Speech::available, m_speech.get(),
        [this] {
            std::fprintf(stderr, "halvenrow-host: speech is heard again\n");
            m_speechStatus.clear();
            showStatus();
        },
        Qt::QueuedConnection);
}

// Reached from both the paint signal and the patience timer; the exchange lets the first through
// and turns the second away. The wait for the fonts comes before show(), because showing the
// window creates its labels and buttons.
void HostSession::afterTheBar()
{
    if (std::exchange(m_afterTheBarDone, true)) {
        return;
    }
    if (m_waitForFonts) {
        m_waitForFonts();
    }
    m_window->show();
    if (m_speech) {
        m_speech->start();
    }
}

// Rebuilds the whole status from the three stored parts, so a change to one keeps the others.
// Empty parts are removed before joining: with no settings message, a speech message and a hint
// give two lines, not a blank one followed by two.
void HostSession::showStatus()
{
    QStringList lines{m_settingsStatus, m_speechStatus, m_scanningHint};
    lines.removeAll(QString());
    m_window->setStatus(lines.join(QLatin1Char('\n')));
}

// A value already in the file wins, whether or not it agrees with scanning; the default is written
// only where the item is missing or empty.
QString HostSession::writeSupportsScanning(bool scanning)
{
    const std::unique_ptr<IniEditor> ini =
        m_module->hostComponents().create<IniEditor>(kIniComponent);
    ini->setIniFileName(QDir::currentPath() + kSettingsFile);
    const QString section = QStringLiteral("General");
    const QString key = QStringLiteral("SupportsScanning");
    if (!ini->ProfileGetItem(section, key, QString()).isEmpty()) {
        return {};
    }
    try {
        ini->ProfileSaveItem(section, key, scanning ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const Error& error) {
        // A base on a read-only medium still gives the person a bar; the carer is told once.
        return tellCarer(QT_TR_NOOP("Settings cannot be stored: %1"), error.message());
    }
    return {};
}

// Works before the bar's first paint as well: the window stores the sentence and shows it once its
// controls exist.
void HostSession::communicate(const QString& text, const QString& sender)
{
    if (m_speech) {
        m_speech->speak(text);
    }
    m_window->addSentence(text);
    emit m_events.occurred(QJsonObject{{QStringLiteral("event"), QStringLiteral("Communicate")},
                                       {QStringLiteral("text"), text},
                                       {QStringLiteral("sender"), sender}});
}

// The path of the window's buttons, where nobody up the call could handle an exception, so a
// failure becomes a status text. It bypasses the stored parts, so the next showStatus replaces it.
// A script calls configure directly and gets the exception itself.
void HostSession::runCommand(const QString& text)
{
    try {
        configure(text);
    } catch (const std::exception& error) {
        m_window->setStatus(
            tellCarer(QT_TR_NOOP("\"%1\" failed: %2"), text, QString::fromUtf8(error.what())));
    }
}

// Goes through the objects in the order of their creation. An exception from one ends the loop,
// and the objects after it are not told.
void HostSession::configure(const QString& text)
{
    for (const std::unique_ptr<ComponentObject>& object : m_objects) {
        if (auto* configuration = dynamic_cast<Configuration*>(object.get())) {
            configuration->Configuration_Configure(text, QString());
        }
    }
}

void HostSession::setAutomaticScanning(bool on)
{
    m_scanner->setEnabled(on);
}

// Picks the first scannable object in creation order, so with several classes a script speaks to
// the earliest. The identifier is written only when one is found; otherwise this throws and the
// caller's string stays untouched.
Scannable& HostSession::scripted(QString* identifier)
{
    for (const std::unique_ptr<ComponentObject>& object : m_objects) {
        if (auto* component = dynamic_cast<Scannable*>(object.get())) {
            *identifier = scanTarget(component).identifier;
            return *component;
        }
    }
    throw Error(QStringLiteral("the host created no scannable component"));
}

void HostSession::scannerSetColor(int32_t bgColor, int32_t fgColor, int16_t mode)
{
    QString identifier;
    scripted(&identifier).SetColor(bgColor, fgColor, mode);
}

// "self" spares a script from knowing the identifier: with a vertical component it becomes
// "DialogVerS", while other text is passed through unchanged.
void HostSession::scannerTimer(int16_t id, const QString& clsid, int16_t nType)
{
    QString identifier;
    Scannable& component = scripted(&identifier);
    component.Timer(id, clsid == QLatin1String("self") ? identifier : clsid, nType);
}

void HostSession::scannerNextVK(const QString& clsid)
{
    QString identifier;
    Scannable& component = scripted(&identifier);
    component.NextVK(clsid == QLatin1String("self") ? identifier : clsid);
}

void HostSession::scannerCloseVK()
{
    QString identifier;
    scripted(&identifier).CloseVK();
}

void HostSession::scannerHideVK()
{
    QString identifier;
    scripted(&identifier).HideVK();
}

// Sends one edge, so a full press takes two calls, first true and then false. The event goes
// through Qt's normal delivery, event filters included, and has been handled by the time this
// returns, which is why it can live on the stack.
void HostSession::pressSwitch(bool down)
{
    QWidget* window = m_scanner->currentWindow();
    if (window == nullptr) {
        throw Error(QStringLiteral("no scanning bar is shown"));
    }
    QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                  QStringLiteral(" "));
    // Keys go to the widget with the focus; a window in which nothing has it receives the event
    // itself.
    QCoreApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &key);
}

// Null pointers are dropped before isVisible is asked, since the scanner need not have a panel.
QList<QWidget*> HostSession::shownWindows() const
{
    QList<QWidget*> windows{m_window.get(), m_scanner->panel(), m_calibration->window()};
    windows.removeIf(
        [](const QWidget* window) { return window == nullptr || !window->isVisible(); });
    return windows;
}

// Asks the event loop to return with this status; the calling code still runs to its end.
void HostSession::quit(int status)
{
    QCoreApplication::exit(status);
}

} // namespace halvenrow::host
