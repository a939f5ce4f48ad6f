#pragma once

#include "bar/bar_controls.h"
#include "bar/bar_window.h"
#include "dialogset/dialog_set.h"
#include "units/orientation.h"

#include <vector>

namespace halvenrow {

// The bar a person who selects directly uses: a press hands the button's text to the host.
class UseModeBar : public BarWindow {
    Q_OBJECT

public:
    explicit UseModeBar(Orientation orientation);

    // What a use-mode bar takes of its set: pictures, labels under the "Label" setting, colours.
    static constexpr DialogSetParts kDialogSetParts{.pictures = true, .labelsUnderSetting = true};

    using BarWindow::MyLabelNonVis;
    using BarWindow::MyLabelVis;

protected:
    BarButtons createControls(QWidget* window) override;
    std::vector<KeyCommand> keyCommands() override;
    void onLoad() override;

private:
    void press(int k);
    void startConstruction();

    BarControls m_controls;
};

} // namespace halvenrow
