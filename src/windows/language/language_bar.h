#pragma once

#include "units/orientation.h"
#include "window/window.h"

#include <QMargins>
#include <QString>

#include <array>

class QButtonGroup;
class QRadioButton;

namespace halvenrow {

// Where the carer chooses the symbol language that picture selection takes its pictures from,
// in front of the construction window. The choice ends up in the module's VisLangID.
class LanguageBar : public Window {
    Q_OBJECT

public:
    explicit LanguageBar(Orientation orientation);

protected:
    QWidget* createWidget() override;
    void onLoad() override;
    void onUnload() override;
    void onSizeChanged() override;

private:
    void placeInnerArea();
    void fillOptions();
    void ok();
    void cancel();

    const Orientation m_orientation;
    // The "ID" text of the language behind option k, 1 … 14; slot 0 is never used.
    std::array<QString, 15> LangIDs;
    // Opt1 … Opt14 at 0 … 13.
    std::array<QRadioButton*, 14> m_options{};
    QButtonGroup* m_group = nullptr;
    // The frame the window was placed for.
    QMargins m_placedWithMargins;
};

} // namespace halvenrow
