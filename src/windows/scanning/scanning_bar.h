#pragma once

#include "units/orientation.h"
#include "window/window.h"
#include "bar/bar_controls.h"
#include "dialogset/dialog_set.h"
#include "scanning/scan_layout_apply.h"
#include "scanning/scan_surface.h"

#include <halvenrow/publisher.h>

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QTimer;

namespace halvenrow {

class FrameControl;
class itButton;
class ScanningBarAccessibility;
struct KeyStroke;

// What the horizontal and vertical scanning bars differ in.
struct ScanningBarTraits {
    QString name;
    QString caption;
    float designWidth;
    float designHeight;
    QString geometrySection;
    Orientation orientation;
    QString resizeWindow;
    QString constructionWindow;
};

extern const ScanningBarTraits kHorizontalScanningBar;
extern const ScanningBarTraits kVerticalScanningBar;

// The bar of a person who uses switches. It lays itself out, loads its set without pictures,
// turns keys and presses into events for its owner (the scannable component) and publishes
// pressed texts. The scan cycle lights it through the ScanSurface.
class ScanningBar : public Window, public ScanSurface {
    Q_OBJECT

public:
    explicit ScanningBar(const ScanningBarTraits& traits);

    // What a scanning bar takes of its set: labels under the "Label" setting and colours, no
    // pictures.
    static constexpr DialogSetParts kDialogSetParts{.pictures = false, .labelsUnderSetting = true};

    // Public variables.
    int16_t DirectedScanning = 0;
    int16_t ButSum = 0;

    void MyOpen();
    void MyLabelVis();
    void MyLabelNonVis();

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
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;

private:
    void createControls(QWidget* window);
    ScanBarControls scanBarControls() const;
    void pressButton(std::size_t index);
    void showPressedLook(itButton* button, QTimer* timer);
    void keyDownOnButton(std::size_t index, int16_t keyCode);
    void keyDownOnNextOrFocusHolder(int16_t keyCode);
    void handleShortcut(const KeyStroke& key);
    void setCaptionLayouts(int16_t layout);
    QWidget* namedControl(const QString& name) const;

    const ScanningBarTraits& m_traits;
    BarButtons m_buttons{};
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
    std::unique_ptr<Publisher> m_publisher;
};

} // namespace halvenrow
