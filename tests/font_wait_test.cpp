/*
 * Checks that the function given to setFontWait() runs once, right before the first text is laid
 * out. Labels and instructions take different routes to the layout, so each is tried as the first,
 * and the other must then find the wait already done.
 */
#include "labels/font_fit.h"
#include "labels/label_layout_cache.h"

#include <halvenrow/fonts.h>

#include <gtest/gtest.h>

#include <QFont>

#include <functional>

namespace halvenrow {
namespace {

QFont labelFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void layOutALabel()
{
    cachedLabelLayout(QStringLiteral("Νερό"), labelFont(), {60, 20}, 96);
}

void fitAnInstruction()
{
    fitWrappedText(QStringLiteral("Διαλέξτε μια εικόνα"), labelFont(), {200, 40}, 7.0);
}

TEST(FontWait, isCalledOnceJustBeforeTheFirstTextTheComponentLaysOut)
{
    struct Case {
        const char* name;
        std::function<void()> first;
        std::function<void()> then;
    };
    const Case cases[] = {
        {"aLabelFirst", layOutALabel, fitAnInstruction},
        {"anInstructionFirst", fitAnInstruction, layOutALabel},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // Setting a new function makes the wait due again, although the case before has already
        // laid out text; that is why each case can expect one call.
        setFontWait([&calls] { ++calls; });
        EXPECT_EQ(calls, 0) << c.name << ": nothing is waited for before a text is laid out";
        c.first();
        EXPECT_EQ(calls, 1) << c.name;
        c.then();
        c.first();
        EXPECT_EQ(calls, 1) << c.name << ": once the fonts are ready they stay ready";
    }
}

} // namespace
} // namespace halvenrow
