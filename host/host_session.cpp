#include "host_session.h"

#include "host_window.h"
#include "scanner.h"
#include "scanner_settings.h"
#include "sentence_component.h"
#include "speech.h"
#include "switch_input.h"
#include "virtual_keyboard.h"

#include <halvenrow/component.h>
#include <halvenrow/error.h>
#include <halvenrow/scannable.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace halvenrow::host {

namespace {

const QString kSettingsFile = QStringLiteral("\\Settings.ini");
const QString kScannablePrefix = QStringLiteral("Halvenrow.Scannable");

ScanTarget scanTarget(Scannable* component)
{
    const bool vertical = dynamic_cast<ScannableVer*>(component) != nullptr;
    return ScanTarget{vertical ? kScannableVerClsid : kScannableHorClsid, component,
                      vertical ? QStringLiteral("DialogVerS") : QStringLiteral("DialogHorS")};
}

} // namespace

HostSession::HostSession(const SessionOptions& options)
    : m_module(std::make_unique<Module>())
{
    const QString base = QDir::currentPath();
    m_module->setHostProgramFolder(QCoreApplication::applicationDirPath());
    HostComponents& components = m_module->hostComponents();

    m_window = std::make_unique<HostWindow>();
    QObject::connect(m_window.get(), &HostWindow::command, m_window.get(),
                     [this](const QString& text) { runCommand(text); });
    QObject::connect(m_window.get(), &HostWindow::closed, m_window.get(),
                     [] { QCoreApplication::quit(); });
    QStringList status{startSpeech(options)};

    m_scanner = std::make_unique<Scanner>(ScannerSettingsStore(components, base));
    m_scanner->setEnabled(!options.scripted);
    m_switches = std::make_unique<SwitchInput>(
        [this](SwitchKey key) { return m_scanner->onSwitch(key); },
        [this](const QWidget* window) {
            return window == m_window.get() || m_scanner->isScanningWindow(window);
        });
    QObject::connect(m_window.get(), &HostWindow::switchClicked, m_window.get(),
                     [this] { m_scanner->onSwitch(SwitchKey::Select); });

    registerSentence(components, [this](const QString& text, const QString& sender) {
        communicate(text, sender);
    });
    registerScanning(components, m_events, *m_scanner);

    const bool scanning =
        std::any_of(options.classes.begin(), options.classes.end(),
                    [](const QString& name) { return name.startsWith(kScannablePrefix); });
    status.append(writeSupportsScanning(scanning));
    if (scanning) {
        status.append(QStringLiteral("Switch: Space or Enter, or a click in this window. Directed "
                                     "scanning: the arrow keys move."));
    }
    status.removeAll(QString());
    m_window->setStatus(status.join(QLatin1Char('\n')));
    m_window->show();

    for (const QString& name : options.classes) {
        m_objects.push_back(createObject(name));
        if (auto* component = dynamic_cast<Scannable*>(m_objects.back().get())) {
            m_scanner->addTarget(scanTarget(component));
        }
    }
}

HostSession::~HostSession()
{
    // The real host says so as it ends.
    try {
        configure(QStringLiteral("End Tellarium"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "halvenrow-host: \"End Tellarium\" failed: %s\n", error.what());
    }
    m_switches.reset();
    m_scanner->clearTargets();
    HostComponents& components = m_module->hostComponents();
    components.unregisterFactory(kVirtualKeyboardComponent);
    components.unregisterFactory(kSentenceComponent);
    m_objects.clear();
    m_scanner.reset();
    m_window.reset();
    m_speech.reset();
    m_module.reset();
}

QString HostSession::startSpeech(const SessionOptions& options)
{
    if (!options.speech) {
        return {};
    }
    m_speech = std::make_unique<Speech>();
    if (!options.wavFile.isEmpty()) {
        m_speech->setWavFile(options.wavFile);
    }
    QString error;
    m_speaking = m_speech->start(&error);
    if (m_speaking) {
        return {};
    }
    const QString message =
        QStringLiteral("No speech: %1. Sentences are shown and printed.").arg(error);
    std::fprintf(stderr, "halvenrow-host: %s\n", qPrintable(message));
    return message;
}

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
        const QString message = QStringLiteral("Settings cannot be stored: %1").arg(error.message());
        std::fprintf(stderr, "halvenrow-host: %s\n", qPrintable(message));
        return message;
    }
    return {};
}

void HostSession::communicate(const QString& text, const QString& sender)
{
    if (m_speaking) {
        m_speech->speak(text);
    }
    m_window->addSentence(text);
    emit m_events.event(QJsonObject{{QStringLiteral("event"), QStringLiteral("Communicate")},
                                    {QStringLiteral("text"), text},
                                    {QStringLiteral("sender"), sender}});
}

void HostSession::runCommand(const QString& text)
{
    try {
        configure(text);
    } catch (const std::exception& error) {
        const QString message =
            QStringLiteral("\"%1\" failed: %2").arg(text, QString::fromUtf8(error.what()));
        std::fprintf(stderr, "halvenrow-host: %s\n", qPrintable(message));
        m_window->setStatus(message);
    }
}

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

void HostSession::quit(int status)
{
    QCoreApplication::exit(status);
}

} // namespace halvenrow::host
