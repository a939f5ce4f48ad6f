#pragma once

#include "support/scanning_fixture.h"

#include <QString>

#include <ostream>

namespace halvenrow {
class ResizeBar;
class Window;
} // namespace halvenrow

namespace halvenrow::testing {

// A window rectangle as it stands in the settings file, in the order the keys are written.
struct StoredRect {
    QString height;
    QString left;
    QString top;
    QString width;
    friend bool operator==(const StoredRect&, const StoredRect&) = default;
};

void PrintTo(const StoredRect& r, std::ostream* out);

// The resize windows as the carer meets them, with the bars they are opened from and return to.
class ResizeTest : public ScanningTest {
protected:
    ResizeBar* resizeBar(const QString& name);

    // "\Settings.ini" with the host's two settings; an empty value leaves its key out.
    void writeHostSettings(const QString& supportsScanning, const QString& directedScanning) const;
    // "\Halven.ini" with labels shown and the rectangle under section.
    void writeStoredRect(const QString& section, const StoredRect& r) const;
    StoredRect storedRect(const QString& section) const;
    // The window's rectangle as SaveWindowGeometry would write it.
    static StoredRect rectOf(Window& window);

    // Loads and shows the window and waits until it is on the screen.
    ResizeBar& open(const QString& name);
    // The close box.
    void close(const QString& name);
};

} // namespace halvenrow::testing
