#pragma once

#include "scanner_settings.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace halvenrow::host {

// The carer's small settings window of the scanner, opened when a bar asks the host to show its
// scanner: a row for every setting of the scanner's section of the settings file, and the
// calibration of the interval. Every change applies at once. Each control is named after its
// key in the settings file.
class ScannerPanel : public QWidget {
    Q_OBJECT

public:
    explicit ScannerPanel(const ScannerSettings& settings);

    // Shows settings changed elsewhere (a calibration), without reporting them back.
    void setSettings(const ScannerSettings& settings);

signals:
    void settingsChanged(const ScannerSettings& settings);
    // "Calibrate the interval…" was chosen.
    void calibrationRequested();

private:
    QComboBox* colourChoice(const QString& key, const QColor& selected);
    void display(const ScannerSettings& settings);
    void report();

    ScannerSettings m_settings;
    std::vector<std::pair<int ScannerSettings::*, QSpinBox*>> m_numbers;
    QComboBox* m_background = nullptr;
    QComboBox* m_highlight = nullptr;
    QCheckBox* m_auditoryCues = nullptr;
    bool m_showing = false;
};

} // namespace halvenrow::host
