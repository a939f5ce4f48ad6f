#pragma once

#include "bar/bar_controls.h"
#include "dialogset/dialog_set.h"
#include "units/orientation.h"
#include "window/window.h"

#include <halvenrow/publisher.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace halvenrow {

struct KeyStroke;

// What the horizontal and vertical use-mode bars differ in.
struct UseModeBarTraits {
    QString name;
    QString caption;
    float designWidth;
    float designHeight;
    QString geometrySection;
    Orientation orientation;
    QString resizeWindow;
    QString constructionWindow;
    QString languageWindow;
};

extern const UseModeBarTraits kHorizontalUseModeBar;
extern const UseModeBarTraits kVerticalUseModeBar;

// The bar a person who selects directly uses: a press hands the button's text to the host.
class UseModeBar : public Window {
    Q_OBJECT

public:
    explicit UseModeBar(const UseModeBarTraits& traits);

    // What a use-mode bar takes of its set: pictures, labels under the "Label" setting, colours.
    static constexpr DialogSetParts kDialogSetParts{.pictures = true, .labelsUnderSetting = true};

    // Public variable: the number of buttons the layout shares the bar between.
    int16_t ButSum = 0;

    void MyOpen();
    void MyLabelVis();
    void MyLabelNonVis();

    // Button k, 1 … 10; loads the window.
    itButton* button(int k);

protected:
    QWidget* createWidget() override;
    void onLoad() override;

private:
    void press(int k);
    void handleKey(const KeyStroke& key);
    void setCaptionLayouts(int16_t layout);
    // Opens a window of a later mode; false when there is none.
    bool showWindow(const QString& name);

    const UseModeBarTraits& m_traits;
    BarControls m_controls;
    std::unique_ptr<Publisher> m_publisher;
};

} // namespace halvenrow
