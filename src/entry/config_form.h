#pragma once

#include "window/window.h"

class QPushButton;
class QRadioButton;

namespace halvenrow {

// The small start-up form where a carer chooses the horizontal bar, the vertical bar or none.
// Run starts the chosen bar and stores the choice; Exit only closes.
class ConfigForm : public Window {
    Q_OBJECT

public:
    ConfigForm();

protected:
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;

private:
    void run();

    QRadioButton* m_optHor = nullptr;
    QRadioButton* m_optVer = nullptr;
    QRadioButton* m_optNot = nullptr;
};

} // namespace halvenrow
