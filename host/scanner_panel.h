#pragma once

#include "scanner_settings.h"

#include <QWidget>

class QComboBox;
class QSpinBox;

namespace halvenrow::host {

// The carer's small settings window of the scanner, opened when a bar asks the host to show its
// scanner: the step interval and the two colours. Every change applies at once.
class ScannerPanel : public QWidget {
    Q_OBJECT

public:
    explicit ScannerPanel(const ScannerSettings& settings);

signals:
    void settingsChanged(const ScannerSettings& settings);

private:
    QComboBox* colourChoice(const QColor& selected);
    void report();

    ScannerSettings m_settings;
    QSpinBox* m_interval = nullptr;
    QComboBox* m_background = nullptr;
    QComboBox* m_highlight = nullptr;
};

} // namespace halvenrow::host
