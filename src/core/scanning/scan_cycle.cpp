#include "scanning/scan_cycle.h"

#include "keys/key_codes.h"
#include "scanning/scan_surface.h"

#include <utility>

namespace halvenrow {

namespace {

// The directed grid of an orientation: its size and the way from one item to the next.
struct DirectedGrid {
    int16_t columnCount;
    int16_t rowCount;
    int16_t columnStep;
    int16_t rowStep;
};

constexpr DirectedGrid kHorizontalGrid{11, 1, 1, 0};
constexpr DirectedGrid kVerticalGrid{1, 11, 0, 1};

const DirectedGrid& gridFor(Orientation orientation)
{
    return orientation == Orientation::Horizontal ? kHorizontalGrid : kVerticalGrid;
}

// Item k (1 to 11) lies k - 1 steps along the bar's only row or column.
int16_t columnOf(const DirectedGrid& grid, int k)
{
    return static_cast<int16_t>(1 + (k - 1) * grid.columnStep);
}

int16_t rowOf(const DirectedGrid& grid, int k)
{
    return static_cast<int16_t>(1 + (k - 1) * grid.rowStep);
}

constexpr int kNextItem = 11;

struct DirectionKey {
    int16_t keyCode;
    int16_t columnStep;
    int16_t rowStep;
};

constexpr std::array<DirectionKey, 4> kDirectionKeys{{
    {vk::F2, 0, -1},
    {vk::F4, 0, 1},
    {vk::F3, 1, 0},
    {vk::F5, -1, 0},
}};

// One step along an axis of `count` places, wrapping at both ends; no step, no change.
int16_t stepWrapping(int16_t position, int16_t step, int16_t count)
{
    if (step == 0) {
        return position;
    }
    const int next = position + step;
    if (next < 1) {
        return count;
    }
    return next > count ? int16_t{1} : static_cast<int16_t>(next);
}

enum StepType : int16_t { ItemStep = 0, GroupStep = 1, WholeBarStep = 2 };

const QString kFocusHolder = QStringLiteral("command1");
const QString kNextButton = QStringLiteral("cmdNext");
const QString kNextFrame = QStringLiteral("frmNext");
const QString kOuterFrame = QStringLiteral("frmAll");
const QString kInnerFrame = QStringLiteral("frmIn");

} // namespace

std::array<ScanItem, 11> scanItemsFor(Orientation orientation)
{
    const DirectedGrid& grid = gridFor(orientation);
    std::array<ScanItem, 11> items;
    for (int k = 1; k <= 11; ++k) {
        const bool next = k == kNextItem;
        items.at(k - 1) = ScanItem{
            .FrameName = next ? kNextFrame : QStringLiteral("Frame%1").arg(k),
            .ButtonName = next ? kNextButton : QStringLiteral("itButton%1").arg(k),
            .ScanId = static_cast<int16_t>(k),
            .GroupId = static_cast<int16_t>(next ? 2 : 1),
            .Column = columnOf(grid, k),
            .Row = rowOf(grid, k),
            .DirectedOnly = next,
        };
    }
    return items;
}

ScanCycle::ScanCycle(Orientation orientation, QString identifier, HostRequests requests)
    : ScanItems(scanItemsFor(orientation))
    , ColumnCount(gridFor(orientation).columnCount)
    , RowCount(gridFor(orientation).rowCount)
    , m_orientation(orientation)
    , m_identifier(std::move(identifier))
    , m_requests(std::move(requests))
{
}

void ScanCycle::setSurface(ScanSurface* surface)
{
    m_surface = surface;
}

void ScanCycle::PaintWhole(bool lit)
{
    if (m_surface == nullptr) {
        return;
    }
    if (!lit) {
        for (const QString& frame : m_surface->frameNames()) {
            m_surface->paintFrame(frame, BgColor);
        }
        // With nothing lit a switch press must reach no button: the holder takes it.
        m_surface->focusControl(kFocusHolder);
        return;
    }
    for (const QString& frame : m_surface->frameNames()) {
        if (frame != kOuterFrame && frame != kInnerFrame) {
            m_surface->paintFrame(frame, BgColor);
            m_surface->sendFrameToBack(frame);
        }
    }
    m_surface->paintFrame(kOuterFrame, FgColor);
}

void ScanCycle::ShowDirectedItems(bool visible)
{
    if (m_surface == nullptr) {
        return;
    }
    for (const ScanItem& item : ScanItems) {
        if (item.DirectedOnly) {
            m_surface->setControlVisible(item.FrameName, visible);
            m_surface->setControlVisible(item.ButtonName, visible);
        }
    }
}

void ScanCycle::SetColor(int32_t bgColor, int32_t fgColor, int16_t mode)
{
    // The colours are the component's own and outlive a closed window.
    BgColor = bgColor;
    FgColor = fgColor;
    if (m_surface == nullptr) {
        return;
    }
    m_surface->setDirectedScanning(mode);
    ShowDirectedItems(m_surface->directedScanning() != 0);
    PaintWhole(false);
}

void ScanCycle::Timer(int16_t ID, const QString& CLSID, int16_t nType)
{
    if (CLSID != m_identifier) {
        PaintWhole(false);
        return;
    }
    if (m_surface == nullptr) {
        return;
    }
    PaintWhole(false);
    switch (nType) {
    case ItemStep:
        for (const ScanItem& item : ScanItems) {
            if (item.ScanId == ID) {
                lightItem(item);
            }
        }
        break;
    case GroupStep:
        for (const ScanItem& item : ScanItems) {
            if (item.GroupId == ID) {
                // A whole-bar step leaves the frames behind frmAll, where a lit group would stay
                // hidden; stepping in front of the bar frames (still behind every button) keeps
                // the highlight visible and changes nothing visible otherwise.
                m_surface->bringFrameBeforeBarFrames(item.FrameName);
                m_surface->paintFrame(item.FrameName, FgColor);
            }
        }
        break;
    case WholeBarStep:
        PaintWhole(true);
        break;
    default:
        break;
    }
}

void ScanCycle::NextVK(const QString& CLSID)
{
    if (CLSID != m_identifier) {
        PaintWhole(false);
        return;
    }
    if (m_surface != nullptr) {
        m_surface->focusControl(kNextButton);
        // After a whole-bar step frmNext lies behind frmAll, where its highlight would not show.
        m_surface->bringFrameBeforeBarFrames(kNextFrame);
        m_surface->paintFrame(kNextFrame, FgColor);
    }
    const DirectedGrid& grid = gridFor(m_orientation);
    CurColumn = columnOf(grid, kNextItem);
    CurRow = rowOf(grid, kNextItem);
}

void ScanCycle::Navigate(int16_t KeyCode)
{
    if (KeyCode == vk::F12) {
        m_requests.showScanner();
    }
    for (const DirectionKey& key : kDirectionKeys) {
        if (key.keyCode == KeyCode) {
            CurColumn = stepWrapping(CurColumn, key.columnStep, ColumnCount);
            CurRow = stepWrapping(CurRow, key.rowStep, RowCount);
        }
    }
    // A closed window has no directed highlight to move: the key is a press, as in automatic
    // scanning.
    if (m_surface != nullptr && m_surface->directedScanning() != 0) {
        LightPosition();
    } else {
        m_requests.pressed();
    }
}

void ScanCycle::LightPosition()
{
    if (m_surface == nullptr) {
        return;
    }
    const ScanItem* position = nullptr;
    for (const ScanItem& item : ScanItems) {
        if (item.Column == CurColumn && item.Row == CurRow) {
            position = &item;
            break;
        }
    }
    PaintWhole(false);
    if (position != nullptr) {
        lightItem(*position);
    }
}

void ScanCycle::lightItem(const ScanItem& item)
{
    m_surface->bringFrameToFront(item.FrameName);
    m_surface->paintFrame(item.FrameName, FgColor);
    m_surface->bringButtonToFront(item.ButtonName);
    m_surface->focusControl(item.ButtonName);
}

} // namespace halvenrow
