#include "host_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace halvenrow::host {
namespace {

const QChar kEllipsis(0x2026);

struct SentenceCase {
    const char* name;
    QString sentence;
    // What the line begins with; it ends in an ellipsis unless it is the whole sentence.
    QString beginning;
    bool whole;
};

const SentenceCase kSentences[] = {
    {"short", QStringLiteral("Θέλω νερό"), QStringLiteral("Θέλω νερό"), true},
    {"megabyteOfWords", QStringLiteral("Θέλω νερό ").repeated(100000),
     QStringLiteral("Θέλω νερό Θέλω"), false},
    // No blank to break a line at: what widened the window to the text.
    {"megabyteWithoutABlank", QString(1 << 20, u'Ω'), QStringLiteral("ΩΩΩΩΩΩΩΩ"), false},
    {"lineBreaks", QStringLiteral("Θέλω\nνερό\r\n"), QStringLiteral("Θέλω νερό"), true},
};

class HostWindowSentence : public ::testing::TestWithParam<SentenceCase> {
protected:
    HostWindowSentence()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        width = window.width();
    }

    SentenceLine* line(const char* name) const
    {
        return window.findChild<SentenceLine*>(QString::fromLatin1(name));
    }

    // The line shows what it should, within its width, and keeps the whole text for assistive
    // technology.
    void expectShown(const SentenceLine& shown) const
    {
        const SentenceCase& c = GetParam();
        EXPECT_EQ(shown.text(), c.sentence);
        EXPECT_EQ(shown.accessibleDescription(), c.sentence);
        EXPECT_TRUE(shown.shownText().startsWith(c.beginning)) << shown.shownText().toStdString();
        EXPECT_EQ(shown.shownText().endsWith(kEllipsis), !c.whole);
        EXPECT_LE(shown.fontMetrics().horizontalAdvance(shown.shownText()), shown.width());
        EXPECT_LE(shown.toolTip().size(), 501) << "a tooltip lays out all it is given";
    }

    HostWindow window;
    int width = 0;
};

TEST_P(HostWindowSentence, isShownOnOneLineThatNeverWidensTheWindow)
{
    window.addSentence(GetParam().sentence);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    ASSERT_NE(line("newestSentence"), nullptr);
    expectShown(*line("newestSentence"));

    window.addSentence(QStringLiteral("Βοήθεια"));
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_EQ(line("newestSentence")->shownText(), QStringLiteral("Βοήθεια"));
    ASSERT_NE(line("earlierSentence1"), nullptr);
    expectShown(*line("earlierSentence1"));
}

INSTANTIATE_TEST_SUITE_P(HostWindow, HostWindowSentence, ::testing::ValuesIn(kSentences),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow::host
