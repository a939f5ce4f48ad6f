#pragma once

// The dialog-set folder and the files of the chosen set, read through the file-system service.

#include "dialogset/dialog_set.h"

#include <QString>

namespace halvenrow {

// Scans the dialog-set folder into SetNames (slots kept from earlier scans) and returns the set
// path of SetNames[1].
QString chooseDialogSet();

// Chooses the set and reads the files the bar asks for, each read and closed before the next,
// in the order set file, label file, colour file. A set path that names no set reads nothing.
DialogSet readDialogSet(const DialogSetParts& parts);

} // namespace halvenrow
