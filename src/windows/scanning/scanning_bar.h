#pragma once

#include "bar/bar_controls.h"
#include "bar/bar_window.h"
#include "dialogset/dialog_set.h"
#include "scanning/scan_layout_apply.h"
#include "scanning/scan_surface.h"
#include "units/orientation.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QTimer;

namespace halvenrow {

class FrameControl;
class itButton;
class ScanningBarAccessibility;

// The bar of a person who uses switches. It lays itself out, loads its set without pictures,
// turns keys and presses into events for its owner (the scannable component) and publishes
// pressed texts. The scan cycle lights it through the ScanSurface.
class ScanningBar : public BarWindow, public ScanSurface {
    Q_OBJECT

public:
    explicit ScanningBar(Orientation orientation);

    // What a scanning bar takes of its set: labels under the "Label" setting and colours, no
    // pictures.
    static constexpr DialogSetParts kDialogSetParts{.pictures = false, .labelsUnderSetting = true};

    // Public variable, beside ButSum.
    int16_t DirectedScanning = 0;

    using BarWindow::MyLabelNonVis;
    using BarWindow::MyLabelVis;

    // ScanSurface: none of these loads the window; on a closed window they do nothing.
    QStringList frameNames() const override;
    void paintFrame(const QString& frame, int32_t colour) override;
    void bringFrameToFront(const QString& frame) override;
    void sendFrameToBack(const QString& frame) override;
    void bringFrameBeforeBarFrames(const QString& frame) override;
    void bringButtonToFront(const QString& button) override;
    void focusControl(const QString& control) override;
    void setControlVisible(const QString& control, bool visible) override;
    bool isControlVisible(const QString& control) const override;
    int16_t directedScanning() const override { return DirectedScanning; }
    void setDirectedScanning(int16_t mode) override { DirectedScanning = mode; }

signals:
    void Pressed();
    void ShowScanner();
    void Navigate(int16_t& KeyCode);
    void GoNextVK();
    void StartScan();

protected:
    BarButtons createControls(QWidget* window) override;
    std::vector<KeyCommand> keyCommands() override;
    void onLoad() override;
    void onUnload() override;

private:
    ScanBarControls scanBarControls(const BarButtons& buttons) const;
    void pressButton(std::size_t index);
    void showPressedLook(itButton* button, QTimer* timer);
    void keyDownOnButton(std::size_t index, int16_t keyCode);
    void keyDownOnNextOrFocusHolder(int16_t keyCode);
    QWidget* namedControl(const QString& name) const;

    std::array<FrameControl*, 10> m_frames{};
    std::array<QTimer*, 10> m_buttonTimers{};
    FrameControl* m_frmAll = nullptr;
    FrameControl* m_frmIn = nullptr;
    FrameControl* m_frmNext = nullptr;
    itButton* m_cmdNext = nullptr;
    itButton* m_command1 = nullptr;
    QTimer* m_timerNext = nullptr;
    QTimer* m_timerS = nullptr;
    QHash<QString, QWidget*> m_controlsByName;
    ScanningBarAccessibility* m_accessibility = nullptr;
};

} // namespace halvenrow
