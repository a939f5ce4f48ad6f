#pragma once

// A bar takes its dialog set: what it asks of the set's files, applied to its ten buttons.

#include "bar/bar_controls.h"
#include "dialogset/dialog_set.h"

#include <QString>

namespace halvenrow {

// Gives button k slot k of the set, in the order of the files: pictures, labels (every button's
// caption layout first, when the label file was read), colours. Nothing a slot lacks changes.
void applyDialogSet(const DialogSet& set, const BarButtons& buttons);

// Reads the chosen set as the bar asks (MyOpen of every bar), gives it to the buttons only once
// every file was read, and returns the set path (the construction bar keeps it for saving).
QString openDialogSet(const DialogSetParts& parts, const BarButtons& buttons);

} // namespace halvenrow
