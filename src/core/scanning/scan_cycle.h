#pragma once

#include "units/orientation.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace halvenrow {

class ScanSurface;

// One thing the scanner can light: a frame and the button in front of it.
struct ScanItem {
    QString FrameName;
    QString ButtonName;
    int16_t ScanId = 0;
    int16_t GroupId = 0;
    int16_t Column = 0;
    int16_t Row = 0;
    bool DirectedOnly = false;
};

// The eleven items of a bar: the ten picture buttons (group 1) and the next button (group 2).
std::array<ScanItem, 11> scanItemsFor(Orientation orientation);

// How a scanning bar is lit and how the highlight moves. Automatic scanning: the host's scanner
// says what to light. Directed scanning: the person moves the highlight with F2 to F5.
class ScanCycle {
public:
    struct HostRequests {
        std::function<void()> showScanner; // frmObj_ShowScanner
        std::function<void()> pressed;     // frmObj_Pressed
    };

    ScanCycle(Orientation orientation, QString identifier, HostRequests requests);

    // The window the cycle paints; nullptr while it is closed (calls are then ignored).
    void setSurface(ScanSurface* surface);

    int32_t BgColor = 0;
    int32_t FgColor = 0;
    std::array<ScanItem, 11> ScanItems;
    int16_t CurColumn = 1;
    int16_t CurRow = 1;
    int16_t ColumnCount = 0;
    int16_t RowCount = 0;

    const QString& identifier() const { return m_identifier; }

    // false: every frame BgColor and the focus on the holder; true: the whole bar ringed.
    void PaintWhole(bool lit);
    void ShowDirectedItems(bool visible);
    void SetColor(int32_t bgColor, int32_t fgColor, int16_t mode);
    void Timer(int16_t ID, const QString& CLSID, int16_t nType);
    void NextVK(const QString& CLSID);
    void Navigate(int16_t KeyCode);
    void LightPosition();

private:
    // Brings an item's frame forward, paints it and focuses its button.
    void lightItem(const ScanItem& item);

    Orientation m_orientation;
    QString m_identifier;
    HostRequests m_requests;
    ScanSurface* m_surface = nullptr;
};

} // namespace halvenrow
