/*
 * Joins a scanning bar to the host's virtual keyboard. The constructor obtains an identifier,
 * builds the ScanCycle that does the scanning, and connects the window's signals. From then on the
 * host's calls go through Scannable to the cycle or window, and presses and scan requests go back
 * to the keyboard under that identifier. ScannableState holds the identifier, window pointer and
 * cycle they share, and once dropWindow has run, later host calls no longer reach the window.
 */
#include <halvenrow/scannable.h>

#include "files/native_file.h"
#include "ids/class_names.h"
#include "ids/host_command.h"
#include "ids/window_names.h"
#include "scanning/scan_cycle.h"
#include "scanning/scanning_bar.h"
#include "settings/settings.h"
#include "window/failure_notices.h"
#include "window/module_context.h"

#include <QPointer>

namespace halvenrow {

// What ScannableHor and ScannableVer differ in.
struct ScannableTraits {
    QStringView componentName;
    // A pointer to member, so the one shared constructor can store the identifier in
    // HorComponentId or VerComponentId.
    QString ModuleState::*identifierVariable;
    Orientation orientation;
};

namespace {

constexpr ScannableTraits kHorizontalScannable{kScannableHorClass, &ModuleState::HorComponentId,
                                               Orientation::Horizontal};

constexpr ScannableTraits kVerticalScannable{kScannableVerClass, &ModuleState::VerComponentId,
                                             Orientation::Vertical};

const QString kVirtualKeyboardFailure = QStringLiteral("virtual keyboard");

// The text the virtual keyboard receives with VKInit: one entry per picture button.
const QString kScanItemsText = QStringLiteral("1.2.3.4.5.6.7.8.9.10. ");

std::unique_ptr<VKEventClass> virtualKeyboard()
{
    return hostComponents().create<VKEventClass>(kVirtualKeyboardComponent);
}

} // namespace

// The component's state; also the receiver of its window's events, so destroying it
// disconnects them and a later press never reaches a destroyed owner.
class ScannableState : public QObject {
public:
    // The scanning window while the component holds it; calls on a closed window are ignored.
    ScanningBar* openWindow() const
    {
        // Null in three cases: the window was dropped, it was destroyed and the QPointer cleared
        // itself, or it exists but is not loaded.
        return frmObj != nullptr && frmObj->isLoaded() ? frmObj.data() : nullptr;
    }

    // May be called repeatedly: after CloseVK, the destructor's call returns at the null check.
    // The window is unloaded while still connected, so signals it sends during unload still
    // arrive. The disconnect then keeps this component from reacting if the same window object is
    // shown again.
    void dropWindow()
    {
        if (frmObj == nullptr) {
            return;
        }
        frmObj->unload();
        disconnect(frmObj, nullptr, this, nullptr);
        frmObj = nullptr;
        cycle->setSurface(nullptr);
    }

    QString identifier;
    QPointer<ScanningBar> frmObj;
    std::unique_ptr<ScanCycle> cycle;
};

Scannable::Scannable(const ScannableTraits& traits)
    : m_state(std::make_unique<ScannableState>())
{
    moduleState().BaseDirectory = currentDirectory();
    EnsureOwnSettingsFile();
    {
        // The block ends the service's life as soon as the identifier has been read.
        const std::unique_ptr<IdentifierService> service =
            hostComponents().create<IdentifierService>(kIdentifierServiceClsid);
        QString name = traits.componentName.toString();
        m_state->identifier = service->identifierFor(name);
    }
    moduleState().*traits.identifierVariable = m_state->identifier;
    // The cycle needs the identifier, so it is built after the service call. These two callbacks
    // are not wrapped in runHandler as the signal handlers below are, so an exception from the
    // keyboard passes into the cycle's call.
    m_state->cycle = std::make_unique<ScanCycle>(
        traits.orientation, m_state->identifier,
        ScanCycle::HostRequests{[this] { frmObj_ShowScanner(); }, [this] { frmObj_Pressed(); }});

    ScanningBar* window =
        &windowRegistry().get<ScanningBar>(windowsOf(traits.orientation).scanningBar);
    m_state->frmObj = window;
    ScannableState* receiver = m_state.get();
    QObject::connect(window, &ScanningBar::StartScan, receiver, [this] {
        runHandler(kVirtualKeyboardFailure, [this] {
            m_state->cycle->PaintWhole(false);
            // The keyboard calls get local copies, here and below, so m_state->identifier keeps
            // its value whatever a call does with its argument.
            QString identifier = m_state->identifier;
            int16_t kind = 1;
            QString items = kScanItemsText;
            virtualKeyboard()->VKInit(kind, items, identifier);
        });
    });
    QObject::connect(window, &ScanningBar::Pressed, receiver,
                     [this] { runHandler(kVirtualKeyboardFailure, [this] { frmObj_Pressed(); }); });
    QObject::connect(window, &ScanningBar::ShowScanner, receiver, [this] {
        runHandler(kVirtualKeyboardFailure, [this] { frmObj_ShowScanner(); });
    });
    QObject::connect(window, &ScanningBar::GoNextVK, receiver, [this] {
        runHandler(kVirtualKeyboardFailure, [this] { frmObj_GoNextVK(); });
    });
    // keyCode stays a reference through both lambdas and frmObj_Navigate, so the emitter's own
    // variable is passed along, not a copy.
    QObject::connect(window, &ScanningBar::Navigate, receiver, [this](int16_t& keyCode) {
        runHandler(kVirtualKeyboardFailure, [this, &keyCode] { frmObj_Navigate(keyCode); });
    });
    // The cycle gets its surface before the window is shown and painted, as PaintWhole below works
    // through the cycle.
    m_state->cycle->setSurface(window);
    window->show();
    m_state->cycle->PaintWhole(false);
}

Scannable::~Scannable()
{
    // The state holds the window through a QPointer, which does not own it, so destroying the
    // state alone would leave the window open.
    m_state->dropWindow();
}

ScannableHor::ScannableHor()
    : Scannable(kHorizontalScannable)
{
}

ScannableVer::ScannableVer()
    : Scannable(kVerticalScannable)
{
}

void Scannable::Configuration_Configure(const QString& data, const QString& /*PubID*/)
{
    const std::optional<HostCommand> command = parseHostCommand(data);
    // Takes frmObj itself, not openWindow(), so a command is also carried out on a window that is
    // unloaded but not dropped.
    ScanningBar* window = m_state->frmObj.data();
    if (!command || window == nullptr) {
        return; // no command, or the window was dropped by "End Tellarium" or CloseVK
    }
    QString identifier = m_state->identifier;
    switch (*command) {
    // The braces are required: without them the later case labels would jump past the
    // initialisation of kind and items, which does not compile.
    case HostCommand::Visible: {
        window->show();
        m_state->cycle->PaintWhole(false);
        int16_t kind = 1;
        QString items = kScanItemsText;
        virtualKeyboard()->VKInit(kind, items, identifier);
        break;
    }
    case HostCommand::Invisible:
        window->hide();
        // Unlike HideVK, which just hides the window, this also sends VKRemoveMe; Visible sends
        // VKInit again.
        virtualKeyboard()->VKRemoveMe(identifier);
        break;
    case HostCommand::Resize:
        // Shown before the bar closes: a resize window that fails to load leaves the bar.
        window->giveWayToResizeWindow();
        break;
    case HostCommand::EndTellarium:
        m_state->dropWindow();
        break;
    case HostCommand::ShowLabel:
        window->MyLabelVis();
        break;
    case HostCommand::NotShowLabel:
        window->MyLabelNonVis();
        break;
    }
}

void Scannable::SetColor(int32_t BgColor, int32_t FgColor, int16_t mode)
{
    ScanCycle& cycle = *m_state->cycle;
    if (m_state->openWindow() != nullptr) {
        cycle.SetColor(BgColor, FgColor, mode);
        return;
    }
    // A closed window has no frame to paint and reads its mode again when it loads; the colours
    // are the component's own and wait for it.
    cycle.BgColor = BgColor;
    cycle.FgColor = FgColor;
}

void Scannable::Timer(int16_t ID, const QString& CLSID, int16_t nType)
{
    // A tick that arrives after the window has closed is ignored.
    if (m_state->openWindow() != nullptr) {
        m_state->cycle->Timer(ID, CLSID, nType);
    }
}

void Scannable::NextVK(const QString& CLSID)
{
    if (m_state->openWindow() != nullptr) {
        m_state->cycle->NextVK(CLSID);
    }
}

void Scannable::CloseVK()
{
    m_state->dropWindow();
}

void Scannable::HideVK()
{
    if (ScanningBar* window = m_state->openWindow()) {
        window->hide();
    }
}

void Scannable::frmObj_Navigate(int16_t& KeyCode)
{
    if (m_state->openWindow() != nullptr) {
        m_state->cycle->Navigate(KeyCode);
    }
}

// Reached both from the window's Pressed signal and from the cycle's second callback. It does not
// look at the window, so the press is reported even when that is closed.
void Scannable::frmObj_Pressed()
{
    QString identifier = m_state->identifier;
    virtualKeyboard()->VKPressed(identifier);
}

void Scannable::frmObj_ShowScanner()
{
    QString identifier = m_state->identifier;
    virtualKeyboard()->VKShowScanner(identifier);
}

void Scannable::frmObj_GoNextVK()
{
    // Just the repaint depends on an open window; VKGoNext is sent either way, so the keyboard is
    // still told to move on.
    if (m_state->openWindow() != nullptr) {
        m_state->cycle->PaintWhole(false);
    }
    QString identifier = m_state->identifier;
    virtualKeyboard()->VKGoNext(identifier);
}

} // namespace halvenrow
