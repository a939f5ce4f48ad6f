// Whatever the host and its scanner send, in any order and at any rate, the bar keeps working.

#include "fakes/declining_prompts.h"
#include "support/host_storm.h"
#include "support/use_mode_fixture.h"
#include "window/units.h"

#include "host_prompts.h"
#include <halvenrow/component.h>
#include <halvenrow/scannable.h>

#include <QApplication>

#include <array>
#include <random>

namespace halvenrow {
namespace {

using testing::StormKey;

// Mixes spellings that differ in case, an empty command and a made-up one. The size is fixed: with
// fewer entries than 9 the rest would be empty strings.
const std::array<QString, 9> kCommands{
    QStringLiteral("Resize"),     QStringLiteral("End Tellarium"),
    QStringLiteral("Show Label"), QStringLiteral("Not Show Label"),
    QStringLiteral("Visible"),    QStringLiteral("Invisible"),
    QStringLiteral("visible"),    QStringLiteral(""),
    QStringLiteral("Frobnicate"),
};

const std::array<StormKey, 14> kKeys{{
    {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_F2, Qt::NoModifier},
    {Qt::Key_F3, Qt::NoModifier},
    {Qt::Key_F4, Qt::NoModifier},
    {Qt::Key_F5, Qt::NoModifier},
    {Qt::Key_F12, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_L, Qt::ControlModifier},
    {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_A, Qt::AltModifier},
}};

class HostCallStorm : public testing::UseModeTest {};

TEST_F(HostCallStorm, tenThousandRandomCallsLeaveABarThatStillSpeaks)
{
    writeLabels({QStringLiteral("Νερό"), QStringLiteral("Φαγητό"), QStringLiteral("Τουαλέτα"),
                 QStringLiteral("Πονάω"), QStringLiteral("Βοήθεια"), QStringLiteral("Ναι"),
                 QStringLiteral("Όχι"), QStringLiteral("Κρυώνω"), QStringLiteral("Ζεσταίνομαι"),
                 QStringLiteral("Κουράστηκα")});
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    installHostPrompts(std::make_unique<testing::DecliningPrompts>());
    std::unique_ptr<ComponentObject> scannable;
    Configuration* configuration = nullptr;
    clsScannerEventClass* scanner = nullptr;
    // A host creates a new component once it dropped its bar, as it would to scan again.
    const auto createComponent = [&] {
        // Destroys the old component before the new one is created; assignment alone would let
        // both exist for a moment. The two raw pointers point into this object, so they must be
        // fetched again each time or they would dangle.
        scannable.reset();
        scannable = createObject(QStringLiteral("Halvenrow.ScannableHor"));
        configuration = dynamic_cast<Configuration*>(scannable.get());
        scanner = dynamic_cast<clsScannerEventClass*>(scannable.get());
    };
    createComponent();
    ASSERT_NE(configuration, nullptr);
    ASSERT_NE(scanner, nullptr);
    // Copied once and used for later components too, so the scanner calls keep naming the same id
    // after a new component is made.
    const QString self = state().HorComponentId;
    int recreated = 0;

    // The fixed seed repeats the same calls on each run with the same standard library, so a
    // failure can be reproduced. Adding or removing a draw changes the calls that follow.
    std::mt19937 random(20261222);
    const auto any = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    const auto anyInt32 = [&random] {
        return static_cast<int32_t>(std::uniform_int_distribution<uint32_t>()(random));
    };
    const auto anyInt16 = [&random] {
        // Draws beyond the range of 16 bits on purpose, so that some values wrap: 40000 becomes
        // -25536.
        return static_cast<int16_t>(std::uniform_int_distribution<int>(-40000, 40000)(random));
    };
    for (int call = 0; call < 10000; ++call) {
        // Host failures are the host's to see; none may end the process.
        try {
            // Eight equally likely draws: 2 and 3 both lead to Timer, and 6 and 7 fall to the
            // default and send a key.
            switch (any(8)) {
            case 0: {
                const QString& command = kCommands.at(any(kCommands.size()));
                configuration->Configuration_Configure(command, {});
                // This command ends the component's use of the bar, so a new one takes its place.
                // It comes up about once in 72 calls, some 139 times in the whole run.
                if (command == QLatin1String("End Tellarium")) {
                    createComponent();
                    ++recreated;
                }
                break;
            }
            case 1:
                scanner->SetColor(anyInt32(), anyInt32(), anyInt16());
                break;
            case 2:
            case 3:
                // Modes run from -1 to 12 and the last argument from -1 to 3. One id in four is
                // empty.
                scanner->Timer(static_cast<int16_t>(any(14) - 1), any(4) == 0 ? QString() : self,
                               static_cast<int16_t>(any(5) - 1));
                break;
            case 4:
                scanner->NextVK(any(2) == 0 ? self : QStringLiteral("other"));
                break;
            case 5:
                // Hiding and closing are kept rare, each about once in 160 calls, so that long
                // stretches of calls hit the same bar. The other draws of this case do nothing.
                if (any(20) == 0) {
                    scanner->HideVK();
                } else if (any(20) == 0) {
                    scanner->CloseVK();
                    createComponent();
                    ++recreated;
                }
                break;
            default:
                testing::sendKeyToFocus(kKeys.at(any(kKeys.size())));
                break;
            }
        } catch (const Error&) {
        }
        // Events are processed once in 50 calls, so posted work piles up and then runs between
        // calls, as with a host that sends faster than the bar can follow.
        if (call % 50 == 0) {
            QApplication::processEvents();
        }
    }
    settle();
    // Guards the test itself: without a replaced component the storm would not have covered that
    // path.
    EXPECT_GT(recreated, 0);

    // A new component takes the bar over; once the scanner sets a valid mode again (a junk mode
    // publishes nothing, as the scanner asked), a press still reaches the host.
    installHostPrompts(nullptr);
    createComponent();
    scanner->SetColor(0, rgbValue(255, 255, 0), 0);
    // Cleared after SetColor, so the single Communicate expected below can come from the click
    // alone.
    log.calls.clear();
    // Buttons count from 1: number 4 carries the fourth label written above, Πονάω.
    clickButton(QStringLiteral("DialogHorS"), 4);
    const testing::Calls communicated = log.callsOf(QStringLiteral("Communicate"));
    ASSERT_EQ(communicated.size(), 1);
    EXPECT_EQ(communicated.front().arguments.front(), QStringLiteral("Πονάω"));
}

} // namespace
} // namespace halvenrow
