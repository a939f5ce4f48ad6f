/*
 * Checks which translator answers while a Module exists. Creating one makes Qt's own dialog texts
 * Greek, and destroying it brings back what was there before, either Qt's English or a host's
 * wording. Texts that the component does not translate still reach the host's translator.
 */
#include <halvenrow/component.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace halvenrow {
namespace {

// A host's own translation: its own texts, and Qt's Yes in its own words.
class HostTranslator : public QTranslator {
public:
    // The base class reports an empty translator when no file is loaded, and installTranslator()
    // then returns false.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "HostWindow") == 0 && qstrcmp(source, "Resize") == 0) {
            return QStringLiteral("host: Resize");
        }
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(source, "&Yes") == 0) {
            return QStringLiteral("host: Yes");
        }
        // A null string tells Qt to ask the next installed translator.
        return {};
    }
};

QString qtYes()
{
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

QString hostResize()
{
    return QCoreApplication::translate("HostWindow", "Resize");
}

TEST(ComponentTranslator, qtTextsAreGreekWhileTheComponentIsLoaded)
{
    ASSERT_EQ(qtYes(), QStringLiteral("&Yes"));
    auto module = std::make_unique<Module>();
    EXPECT_EQ(qtYes(), QStringLiteral("&Ναι"));
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"),
              QStringLiteral("Επιλογή χρώματος"));
    module.reset();
    EXPECT_EQ(qtYes(), QStringLiteral("&Yes")) << "unloading removes the translation";
}

TEST(ComponentTranslator, leavesTheHostsOwnTranslatorsAsTheyAre)
{
    HostTranslator host;
    ASSERT_TRUE(QCoreApplication::installTranslator(&host));
    {
        // Made after the host's translator is installed: Qt asks the latest one first, so the
        // order decides who answers.
        const Module module;
        EXPECT_EQ(qtYes(), QStringLiteral("&Ναι")) << "the component's boxes are Greek";
        EXPECT_EQ(hostResize(), QStringLiteral("host: Resize"));
    }
    EXPECT_EQ(qtYes(), QStringLiteral("host: Yes"));
    EXPECT_EQ(hostResize(), QStringLiteral("host: Resize"));
    QCoreApplication::removeTranslator(&host);
}

} // namespace
} // namespace halvenrow
