/*
 * Reads a dialog set and passes its values to the buttons, slot i to button i, in separate passes
 * over the whole bar. Every value is optional, so each pass tests for it before it calls a setter.
 */
#include "bar/bar_dialog_set.h"

#include "controls/it_button.h"
#include "dialogset/dialog_set_files.h"

namespace halvenrow {

void applyDialogSet(const DialogSet& set, const BarButtons& buttons)
{
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (const std::optional<QString>& picture = set.buttons.at(i).picture) {
            buttons.at(i)->setPicture(*picture);
        }
    }
    // One setting serves the whole bar: Hide leaves pictures only, and any other value present
    // shows the labels.
    if (set.labels) {
        const int16_t layout = *set.labels == LabelSetting::Hide ? itButton::kPictureOnly
                                                                 : itButton::kPictureWithLabel;
        for (itButton* button : buttons) {
            button->setCaptionLayout(layout);
        }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (const std::optional<QString>& text = set.buttons.at(i).text) {
            buttons.at(i)->setText(*text);
        }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A line that is not a colour leaves that button's colour as it was.
        if (const std::optional<int32_t> colour = set.buttons.at(i).colour) {
            buttons.at(i)->setFaceColour(*colour);
        }
    }
}

QString openDialogSet(const DialogSetParts& parts, const BarButtons& buttons)
{
    // If this read throws, no button has been touched yet.
    const DialogSet set = readDialogSet(parts);
    applyDialogSet(set, buttons);
    return set.path;
}

} // namespace halvenrow
