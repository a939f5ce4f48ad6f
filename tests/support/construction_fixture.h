#pragma once

#include "fakes/scripted_prompts.h"
#include "support/use_mode_fixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace halvenrow {
class ConstructionBar;
} // namespace halvenrow

namespace halvenrow::testing {

inline const QString kSetFolder = QStringLiteral("Dialog Sets/Halven/");
inline const QString kSetFile = QStringLiteral("Dialog Sets/Halven/Urgent.set");
inline const QString kLabelFile = QStringLiteral("Dialog Sets/Halven/Urgent.set.lab");
inline const QString kColourFile = QStringLiteral("Dialog Sets/Halven/Urgent.set.col");
inline const QString kEditorCaption = QStringLiteral("Korvane: Κείμενο Εκφώνησης");

// Ten colour lines "1001" … "1010".
QStringList numberedColours();

// The construction mode as the carer meets it: the use-mode test's host and events, and modal
// questions answered from a script.
class ConstructionTest : public UseModeTest {
protected:
    ConstructionTest();

    // "Urgent.set" with ten picture lines, labels "Ανάγκη 1" … and colours 1001 ….
    void writeStandardSet() const;
    // The window, loaded and shown as the bars open it.
    ConstructionBar& openConstruction(const QString& name);
    // Ctrl+C on the construction window, answering the save question first.
    void endConstruction(const QString& bar, SaveAnswer answer);
    // The texts and colours of buttons 1 … 10 of a loaded bar.
    QStringList texts(const QString& bar) const;
    QList<int32_t> colours(const QString& bar) const;
    // A real drag of nothing in particular entering button k and dropped on it.
    void dropOn(const QString& bar, int k);

    ScriptedPrompts& prompts;
};

} // namespace halvenrow::testing
