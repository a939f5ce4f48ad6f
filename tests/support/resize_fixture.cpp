/*
 * Lets tests open, close and inspect the resize windows and prepare the settings files they work
 * from. Rectangles are held as text on both sides: storedRect() reads what the file says and
 * rectOf() converts the window's present position, so a plain comparison shows whether the two
 * agree.
 */
#include "support/resize_fixture.h"

#include "resize/resize_bar.h"
#include "settings/settings.h"
#include "window/window.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace halvenrow::testing {

// GoogleTest finds this by argument-dependent lookup and uses it to print a rectangle when a
// comparison fails.
void PrintTo(const StoredRect& r, std::ostream* out)
{
    *out << "Height=" << r.height.toStdString() << " Left=" << r.left.toStdString()
         << " Top=" << r.top.toStdString() << " Width=" << r.width.toStdString();
}

ResizeBar* ResizeTest::resizeBar(const QString& name)
{
    return &context().windows.get<ResizeBar>(name);
}

void ResizeTest::writeHostSettings(const QString& supportsScanning,
                                   const QString& directedScanning) const
{
    // Both section headings are written even when their keys are left out, so a test can tell a
    // missing key from a missing section.
    QStringList lines{QStringLiteral("[General]")};
    if (!supportsScanning.isEmpty()) {
        lines << QStringLiteral("SupportsScanning=") + supportsScanning;
    }
    lines << QStringLiteral("[Scanner]");
    if (!directedScanning.isEmpty()) {
        lines << QStringLiteral("DirectedScanning=") + directedScanning;
    }
    writeLines(QStringLiteral("Settings.ini"), lines);
}

void ResizeTest::writeStoredRect(const QString& section, const StoredRect& r) const
{
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes"),
                   QLatin1Char('[') + section + QLatin1Char(']'),
                   QStringLiteral("Height=") + r.height, QStringLiteral("Left=") + r.left,
                   QStringLiteral("Top=") + r.top, QStringLiteral("Width=") + r.width});
}

StoredRect ResizeTest::storedRect(const QString& section) const
{
    // Filled by position: the order must stay that of StoredRect's fields, here and in rectOf().
    return {storedValue(section, QStringLiteral("Height")),
            storedValue(section, QStringLiteral("Left")),
            storedValue(section, QStringLiteral("Top")),
            storedValue(section, QStringLiteral("Width"))};
}

StoredRect ResizeTest::rectOf(Window& window)
{
    return {twipsText(window.Height()), twipsText(window.Left()), twipsText(window.Top()),
            twipsText(window.Width())};
}

ResizeBar& ResizeTest::open(const QString& name)
{
    ResizeBar* window = resizeBar(name);
    window->show();
    // A window that never appears marks the test as failed, but the reference is still returned
    // and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->widget())) << name.toStdString();
    QCoreApplication::processEvents();
    return *window;
}

void ResizeTest::close(const QString& name)
{
    // Closing the widget sends it a close event, which the window may handle as it would the close
    // box, unlike a direct unload.
    resizeBar(name)->widget()->close();
    settle();
}

} // namespace halvenrow::testing
