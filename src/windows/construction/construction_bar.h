#pragma once

#include "bar/bar_controls.h"
#include "bar/bar_window.h"
#include "dialogset/dialog_set.h"
#include "units/orientation.h"

#include <QString>

#include <array>
#include <vector>

namespace halvenrow {

// Where a carer changes the bar: a click edits a button's text, a right click its face colour,
// and in the vertical bar a drop sets its picture. Changes live in the buttons until MySave.
class ConstructionBar : public BarWindow {
    Q_OBJECT

public:
    explicit ConstructionBar(Orientation orientation);

    // What a construction bar takes of its set: every label shown, whatever the "Label" setting,
    // and colours; no pictures.
    static constexpr DialogSetParts kDialogSetParts{.pictures = false, .labelsUnderSetting = false};

    // Public variable, beside ButSum: the set file of the loaded dialog set, for saving.
    QString HalvenFile;

    // Writes the dialog set from the buttons; loads the window. False, after the carer has been
    // told which file could not be written and why, when the save did not complete.
    bool MySave();

protected:
    BarButtons createControls(QWidget* window) override;
    std::vector<KeyCommand> keyCommands() override;
    void setOpened(const QString& setPath) override;
    void onLoad() override;

private:
    void editText(int k);
    void chooseColour(int k);
    void takeDroppedPicture(int k);
    void endConstruction();

    const bool m_takesDroppedPictures;
    BarControls m_controls;
    // Buttons whose picture a drop with a save path set since the load: MySave writes their
    // ButtonSavePaths into the set file.
    std::array<bool, 10> m_pictureDropped{};
};

} // namespace halvenrow
