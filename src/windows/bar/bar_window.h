#pragma once

#include "bar/bar_controls.h"
#include "dialogset/dialog_set.h"
#include "keys/key_codes.h"
#include "units/orientation.h"
#include "window/window.h"

#include <halvenrow/publisher.h>

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvenrow {

// A bar window of one kind and orientation as it is designed.
struct BarDesign {
    Orientation orientation;
    QStringView caption;
    float width;
    float height;
};

// What every bar of picture buttons is: a window without border or title bar that sees every
// key before its controls and runs the command the bar binds to it, ten buttons that take the
// bar's dialog set, and the commands the host and the keys share.
class BarWindow : public Window {
    Q_OBJECT

public:
    // Public variable: the number of buttons the layout shares the bar between.
    int16_t ButSum = 0;

    Orientation orientation() const { return m_design.orientation; }

    // Reads the chosen dialog set and gives it to the buttons, as this bar takes it.
    void MyOpen();

    // Button k, 1 … 10; loads the window.
    itButton* button(int k);

    // The resize window of the bar's orientation in place of the bar.
    void giveWayToResizeWindow();

protected:
    // A key the bar answers and what it does; shift nullopt answers the key with any shift state.
    struct KeyCommand {
        int16_t keyCode;
        std::optional<int16_t> shift;
        std::function<void()> run;
    };
    static constexpr std::optional<int16_t> kAnyShift = std::nullopt;
    static constexpr int16_t kCtrlShift = shift::Ctrl + shift::Shift;

    // name is the window's; parts what the bar takes of its set.
    BarWindow(const BarDesign& design, QStringView name, DialogSetParts parts);

    // Creates the bar's controls on the window, and gives its ten buttons, 1 … 10.
    virtual BarButtons createControls(QWidget* window) = 0;
    // The bar's key commands, in the order they are tried: the first whose key matches runs.
    virtual std::vector<KeyCommand> keyCommands() = 0;
    // MyOpen gave the buttons the set whose set file is setPath.
    virtual void setOpened(const QString& /*setPath*/) {}

    const BarDesign& design() const { return m_design; }
    // The rectangle that the bars of the orientation share.
    void loadStoredRectangle();
    const BarButtons& buttons() const { return m_buttons; }

    // The label commands, public on the bars that offer them.
    void MyLabelVis();
    void MyLabelNonVis();

    // Hands the text to the host, through the bar's one publisher.
    void publish(const QString& text);

private:
    QWidget* createWidget() final;
    void handleKey(const KeyStroke& key);
    void setCaptionLayouts(int16_t layout);

    const BarDesign& m_design;
    const DialogSetParts m_parts;
    BarButtons m_buttons{};
    std::vector<KeyCommand> m_keyCommands;
    std::unique_ptr<Publisher> m_publisher;
};

} // namespace halvenrow
