/*
 * Turns key presses into switch reports and checks which keys still reach the focused window. The
 * fixture gives SwitchInput two callbacks: one records each report and answers whether the key is
 * taken, the other recognises the switch window by its object name. Tests send key events to one
 * of two line edits and then compare the list of reports with the text that was typed. A key that
 * is taken leaves no text, while one that passes through shows up as a character.
 */
#include "switch_input.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <memory>

namespace halvenrow::host {
namespace {

// A window of the person's switches holding a text field, which shows every key that reaches it.
class SwitchInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.setObjectName(QStringLiteral("switches"));
        m_other.setObjectName(QStringLiteral("other"));
        m_input = std::make_unique<SwitchInput>(
            [this](SwitchKey key, SwitchEdge edge) {
                // A report is the number of the SwitchKey and the edge, as in "0 down", so one
                // list checks both the kind and the order of the reports.
                m_reports << QStringLiteral("%1 %2")
                                 .arg(static_cast<int>(key))
                                 .arg(edge == SwitchEdge::Down ? QStringLiteral("down")
                                                               : QStringLiteral("up"));
                return m_taking;
            },
            [](const QWidget* window) {
                return window->objectName() == QLatin1String("switches");
            });
    }

    void key(QLineEdit& to, QEvent::Type type, int qtKey, bool autoRepeat = false)
    {
        // A line edit inserts the text of the event, not its key code. Without the blank here, a
        // Space that got through would leave no trace in the field.
        const QString text = qtKey == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent event(type, qtKey, Qt::NoModifier, text, autoRepeat);
        // sendEvent returns after the event has been handled, so the reports can be compared at
        // once without running an event loop.
        QCoreApplication::sendEvent(&to, &event);
    }

    QLineEdit m_window;
    QLineEdit m_other;
    std::unique_ptr<SwitchInput> m_input;
    QStringList m_reports;
    bool m_taking = true;
};

TEST_F(SwitchInputTest, aHeldSwitchGoesDownOnceAndUpOnceAndTheWindowSeesNoneOfIt)
{
    key(m_window, QEvent::KeyPress, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        // Imitates a held key that repeats as pairs of release and press, both marked as
        // auto-repeat. None of these may count as letting go.
        key(m_window, QEvent::KeyRelease, Qt::Key_Space, true);
        key(m_window, QEvent::KeyPress, Qt::Key_Space, true);
    }
    key(m_window, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(m_reports, (QStringList{"0 down", "0 up"}));
    EXPECT_EQ(m_window.text(), QString());
}

TEST_F(SwitchInputTest, twoKeysOfOneMeaningAreOneSwitchDownWhileEitherIsHeld)
{
    key(m_window, QEvent::KeyPress, Qt::Key_Space);
    key(m_window, QEvent::KeyPress, Qt::Key_Return);
    key(m_window, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(m_reports, QStringList{"0 down"});
    // Space goes down again while Return is still held, so the switch stays down when Return is
    // released. The last key to come up, Space, gives the only "0 up".
    key(m_window, QEvent::KeyPress, Qt::Key_Space);
    key(m_window, QEvent::KeyRelease, Qt::Key_Return);
    key(m_window, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(m_reports, (QStringList{"0 down", "0 up"}));
}

TEST_F(SwitchInputTest, aKeyTheHandlerDoesNotTakeGoesOnAndItsReleaseIsNotReported)
{
    m_taking = false;
    key(m_window, QEvent::KeyPress, Qt::Key_Space);
    key(m_window, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(m_reports, QStringList{"0 down"});
    // The blank proves that the refused press went on to the field. Its release adds no "0 up",
    // since no switch was taken as down.
    EXPECT_EQ(m_window.text(), QStringLiteral(" "));
}

TEST_F(SwitchInputTest, keysOfOtherWindowsAndOtherKeysAreNotSwitches)
{
    key(m_other, QEvent::KeyPress, Qt::Key_Space);
    key(m_other, QEvent::KeyRelease, Qt::Key_Space);
    QTest::keyClick(&m_window, Qt::Key_A);
    EXPECT_EQ(m_reports, QStringList());
    EXPECT_EQ(m_other.text(), QStringLiteral(" "));
    EXPECT_EQ(m_window.text(), QStringLiteral("a"));
}

TEST_F(SwitchInputTest, eachDirectionIsASwitchOfItsOwn)
{
    key(m_window, QEvent::KeyPress, Qt::Key_Right);
    key(m_window, QEvent::KeyPress, Qt::Key_Left);
    key(m_window, QEvent::KeyRelease, Qt::Key_Right);
    key(m_window, QEvent::KeyRelease, Qt::Key_Left);
    // The numbers are the underlying values of SwitchKey, 2 for right and 4 for left, so
    // reordering that enum changes this list. The presses overlap to show that one held direction
    // does not block or release the other.
    EXPECT_EQ(m_reports, (QStringList{"2 down", "4 down", "2 up", "4 up"}));
}

} // namespace
} // namespace halvenrow::host
