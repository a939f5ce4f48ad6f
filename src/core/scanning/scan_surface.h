#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace halvenrow {

// What the scan cycle does to a scanning window: paint frames, change the stacking order, move
// the keyboard focus, show and hide controls. The scanning window implements it; tests use a
// recording one. Controls are named as in the window ("Frame1", "frmNext", "itButton3",
// "cmdNext", "command1", "frmAll", "frmIn"); an unknown name is ignored.
class ScanSurface {
public:
    virtual ~ScanSurface() = default;

    // Every frame of the window, frmAll and frmIn included.
    virtual QStringList frameNames() const = 0;
    virtual void paintFrame(const QString& frame, int32_t colour) = 0;
    virtual void bringFrameToFront(const QString& frame) = 0;
    // Behind every other control, frmAll and frmIn included.
    virtual void sendFrameToBack(const QString& frame) = 0;
    // In front of frmAll and frmIn, behind every button (a group highlight that stays visible).
    virtual void bringFrameBeforeBarFrames(const QString& frame) = 0;
    virtual void bringButtonToFront(const QString& button) = 0;
    // Gives the control the keyboard focus; nothing when it is hidden.
    virtual void focusControl(const QString& control) = 0;
    virtual void setControlVisible(const QString& control, bool visible) = 0;
    virtual bool isControlVisible(const QString& control) const = 0;

    virtual int16_t directedScanning() const = 0;
    virtual void setDirectedScanning(int16_t mode) = 0;
};

} // namespace halvenrow
