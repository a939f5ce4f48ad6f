/*
 * Runs handlers that fail on purpose and checks what the user then gets to see. An exception
 * thrown inside runHandler is caught there and shown as one notice for its kind, with a Greek
 * sentence first and the detail after it. The tests compare several views of the same event: the
 * open kinds and messages kept by FailureNotices, its reported signal, and the widgets that
 * visibleNotices finds on screen. A dismissed kind is free again at once, while its widget may be
 * deleted later, so some tests deliver deferred deletions before they look again.
 */
#include "support/module_fixture.h"
#include "support/notices_on_screen.h"
#include "window/failure_notices.h"

#include <halvenrow/error.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <iterator>
#include <memory>
#include <stdexcept>

namespace halvenrow {
namespace {

using testing::visibleNotices;

// A notice without a label named "message" gives an empty string, so the text comparison fails
// instead of the test crashing on a null pointer.
QString shownText(QWidget* notice)
{
    const auto* label = notice->findChild<QLabel*>(QStringLiteral("message"));
    return label != nullptr ? label->text() : QString();
}

class FailureNoticesTest : public testing::ModuleTest {
protected:
    FailureNotices& notices() { return context().notices(); }

    // The message is captured by reference, which works only because runHandler calls the handler
    // before it returns. The result is runHandler's own: false once the exception has been caught.
    static bool failIn(const QString& kind, const QString& message)
    {
        return runHandler(kind, [&message] { throw Error(message); });
    }
};

TEST_F(FailureNoticesTest, aHandlerThatSucceedsShowsNothing)
{
    bool ran = false;
    EXPECT_TRUE(runHandler(QStringLiteral("DialogHorA.itButton1_Click"), [&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(notices().openKinds().isEmpty());
    EXPECT_TRUE(visibleNotices().isEmpty());
}

TEST_F(FailureNoticesTest, aFailureIsCaughtAtTheHandlersEdgeAndNamed)
{
    // The spy has to exist before the handler runs, because it records only signals emitted after
    // its construction.
    QSignalSpy reported(&notices(), &FailureNotices::reported);
    bool finished = false;

    const bool succeeded = runHandler(QStringLiteral("save"), [&finished] {
        throw Error(QStringLiteral("The file \"a.txt\" could not be read."));
        finished = true;
    });

    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(finished);
    const QString shown =
        QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\nThe file \"a.txt\" could not be read.");
    EXPECT_EQ(notices().openKinds(), QStringList{"save"});
    EXPECT_EQ(notices().messageOf(QStringLiteral("save")), shown);
    // This is an ASSERT because front() on an empty list is undefined: the test has to stop here
    // if no notice is up.
    ASSERT_EQ(visibleNotices().size(), 1);
    EXPECT_EQ(shownText(visibleNotices().front()), shown);
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.front(), (QVariantList{QStringLiteral("save"), shown}));
}

TEST_F(FailureNoticesTest, aStandardExceptionIsCaughtToo)
{
    // what() hands over plain char bytes, so the Greek text also checks how they are decoded on
    // their way into the notice.
    EXPECT_FALSE(
        runHandler(QStringLiteral("press"), [] { throw std::runtime_error("Λάθος στο αρχείο"); }));
    EXPECT_EQ(notices().messageOf(QStringLiteral("press")),
              QStringLiteral("Το κείμενο του κουμπιού δεν στάλθηκε.\nΛάθος στο αρχείο"));
}

// A notice says in Greek what did not happen; the technical detail follows on its own line.
TEST(FailureNoticeText, isAGreekSentenceForTheKindThenTheDetail)
{
    const QString detail = QStringLiteral("The set cannot be read.");
    EXPECT_EQ(noticeText(QStringLiteral("save"), detail),
              QStringLiteral("Η αποθήκευση δεν ολοκληρώθηκε.\nThe set cannot be read."));
    // With an empty detail the sentence stands alone, without a trailing line break.
    EXPECT_EQ(noticeText(QStringLiteral("return"), QString()),
              QStringLiteral("Ο πίνακας δεν άνοιξε ξανά."));
    const QString anyOther = QStringLiteral("Η ενέργεια δεν ολοκληρώθηκε.");
    EXPECT_EQ(noticeText(QStringLiteral("Timer1_Timer"), QString()), anyOther);
    // Kinds are matched case-sensitively: "save" has its own sentence above, while "Save" falls
    // back to the general one.
    EXPECT_EQ(noticeText(QStringLiteral("Save"), QString()), anyOther);

    // Every kind the component's handlers report has a sentence of its own.
    const char* const kinds[] = {
        "press",   "key",  "run",  "close",  "resize", "return", "virtual keyboard",
        "picture", "save", "edit", "editor", "colour", "drop",   "language"};
    // A set drops duplicates, so the 14 kinds give 14 entries only if no two sentences are equal.
    QSet<QString> sentences;
    for (const char* kind : kinds) {
        const QString sentence = noticeText(QString::fromLatin1(kind), QString());
        EXPECT_NE(sentence, anyOther) << kind;
        EXPECT_TRUE(sentence.front().script() == QChar::Script_Greek) << kind;
        sentences.insert(sentence);
    }
    EXPECT_EQ(sentences.size(), std::size(kinds)) << "no two kinds read alike";
}

TEST_F(FailureNoticesTest, oneNoticePerKindUntilItIsDismissed)
{
    QSignalSpy reported(&notices(), &FailureNotices::reported);

    // The first failure opens the notice. The next two find it open and change neither its text
    // nor the signal count, though runHandler still returns false for them.
    EXPECT_FALSE(failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("first")));
    EXPECT_FALSE(failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("second")));
    EXPECT_FALSE(failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("third")));

    EXPECT_EQ(visibleNotices().size(), 1);
    EXPECT_TRUE(notices().messageOf(QStringLiteral("Timer1_Timer")).endsWith(u"\nfirst"));
    EXPECT_EQ(reported.count(), 1);

    EXPECT_FALSE(failIn(QStringLiteral("itButton4_Click"), QStringLiteral("other kind")));
    EXPECT_EQ(visibleNotices().size(), 2);
    EXPECT_EQ(notices().openKinds(), (QStringList{"Timer1_Timer", "itButton4_Click"}));
    EXPECT_EQ(reported.count(), 2);
}

TEST_F(FailureNoticesTest, dismissingAllowsANewNoticeOfThatKindAtOnce)
{
    failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("first"));
    failIn(QStringLiteral("itButton4_Click"), QStringLiteral("stays"));

    notices().dismiss(QStringLiteral("Timer1_Timer"));
    EXPECT_EQ(notices().openKinds(), QStringList{"itButton4_Click"});

    // The next tick fails again before the event loop ran.
    failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("again"));
    // Timer1_Timer comes first although it was reported last, so the list does not follow the
    // order of the reports. It matches sorting by kind, where an upper-case T precedes a
    // lower-case i.
    EXPECT_EQ(notices().openKinds(), (QStringList{"Timer1_Timer", "itButton4_Click"}));
    EXPECT_TRUE(notices().messageOf(QStringLiteral("Timer1_Timer")).endsWith(u"\nagain"));

    // The dismissed notice goes away without taking the new one with it.
    QTest::qWait(0);
    // Carries out pending deleteLater calls now, without waiting for an event loop to do it. If
    // the old widget's end also removed the entry for its kind, the new notice would be missing
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(notices().openKinds(), (QStringList{"Timer1_Timer", "itButton4_Click"}));
    EXPECT_EQ(visibleNotices().size(), 2);
}

TEST_F(FailureNoticesTest, theNoticesOkButtonDismissesIt)
{
    failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("first"));
    ASSERT_EQ(visibleNotices().size(), 1);
    auto* ok = visibleNotices().front()->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("Εντάξει"));

    QTest::mouseClick(ok, Qt::LeftButton);

    // No explicit event processing stands between the click and these checks: the click itself
    // must both free the kind and take the notice off the screen.
    EXPECT_TRUE(notices().openKinds().isEmpty());
    EXPECT_TRUE(visibleNotices().isEmpty());
    failIn(QStringLiteral("Timer1_Timer"), QStringLiteral("again"));
    ASSERT_EQ(visibleNotices().size(), 1);
    EXPECT_TRUE(shownText(visibleNotices().front()).endsWith(u"\nagain"));
}

TEST_F(FailureNoticesTest, theNoticeTakesNoFocus)
{
    QWidget bar;
    auto* field = new QLineEdit(&bar);
    bar.show();
    bar.activateWindow();
    // Keyboard focus belongs to the active window, so the setup below means nothing until the bar
    // has really been activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    failIn(QStringLiteral("itButton1_KeyDown"), QStringLiteral("failed"));
    // Gives the notice's show and activation events time to arrive. Checked straight after failIn,
    // a focus change still on its way would go unnoticed.
    QTest::qWait(0);
    QCoreApplication::processEvents();

    ASSERT_EQ(visibleNotices().size(), 1);
    EXPECT_EQ(QApplication::activeWindow(), &bar);
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(field->text(), QStringLiteral("a")) << "keys still reach the focused control";
}

TEST(FailureNotices, destroyingThemClosesEveryOpenNotice)
{
    // The test owns this instance so that it can destroy it itself. The count of 8 below also
    // needs the screen to be free of other tests' notices, since visibleNotices is not told whose
    // notices to look for.
    auto notices = std::make_unique<FailureNotices>();
    for (const char* kind : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        notices->report(QString::fromLatin1(kind), QStringLiteral("failed"));
    }
    ASSERT_EQ(visibleNotices().size(), 8);

    notices.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(visibleNotices().isEmpty());
    // topLevelWidgets also lists hidden widgets, so a notice that was merely hidden and not
    // deleted is caught here.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_NE(widget->objectName().toStdString(), "FailureNotice");
    }
}

} // namespace
} // namespace halvenrow
