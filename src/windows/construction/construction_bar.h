#pragma once

#include "bar/bar_controls.h"
#include "dialogset/dialog_set.h"
#include "units/orientation.h"
#include "window/window.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvenrow {

struct KeyStroke;

// What the horizontal and vertical construction bars differ in.
struct ConstructionBarTraits {
    QString name;
    QString caption;
    float designWidth;
    float designHeight;
    QString geometrySection;
    Orientation orientation;
    // Whether a drop on a button takes the concept of the picture-selection window.
    bool takesDroppedPictures;
    QString resizeWindow;
    // The picture-selection window that saves and closes this one, and gives dropped pictures.
    QString pictureWindow;
};

extern const ConstructionBarTraits kHorizontalConstructionBar;
extern const ConstructionBarTraits kVerticalConstructionBar;

// Where a carer changes the bar: a click edits a button's text, a right click its face colour,
// and in the vertical bar a drop sets its picture. Changes live in the buttons until MySave.
class ConstructionBar : public Window {
    Q_OBJECT

public:
    explicit ConstructionBar(const ConstructionBarTraits& traits);

    // What a construction bar takes of its set: every label shown, whatever the "Label" setting,
    // and colours; no pictures.
    static constexpr DialogSetParts kDialogSetParts{.pictures = false, .labelsUnderSetting = false};

    // Public variables.
    int16_t ButSum = 0;
    // The set file of the loaded dialog set, for saving.
    QString HalvenFile;

    void MyOpen();
    // Writes the dialog set from the buttons; loads the window. False, after the carer has been
    // told which file could not be written and why, when the save did not complete.
    bool MySave();

    // Button k, 1 … 10; loads the window.
    itButton* button(int k);

protected:
    QWidget* createWidget() override;
    void onLoad() override;

private:
    void editText(int k);
    void chooseColour(int k);
    void takeDroppedPicture(int k);
    void handleKey(const KeyStroke& key);
    void endConstruction();
    // Opens a window of another mode; false when there is none.
    bool showWindow(const QString& name);

    const ConstructionBarTraits& m_traits;
    BarControls m_controls;
    // Buttons whose picture a drop with a save path set since the load: MySave writes their
    // ButtonSavePaths into the set file.
    std::array<bool, 10> m_pictureDropped{};
};

} // namespace halvenrow
