/*
 * Reads properties of loaded windows and plays keyboard and mouse input on them. A query finds the
 * window and the control by name, packs them in a Target and runs reader functions from a table; a
 * reader returns nothing when the target lacks its property. Input is stricter than reading: the
 * window and the control must be visible, and for keys and clicks the window is first made active,
 * which may run the event loop. Failures are thrown as Error. Positions and sizes come in and go
 * out as twips, while Qt works in pixels.
 */
#include "inspection.h"

#include "automation_access.h"

#include <halvenrow/error.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>

namespace halvenrow::inspection {

namespace {

// As a control name in a query this means the window, so a child with this object name cannot be
// queried.
const QString kWindowItself = QStringLiteral("window");
// A window system that refuses to activate a window must not stall a script for long: the
// events are sent to the control all the same.
constexpr int kActivationTimeoutMs = 1000;

// --- Windows and controls by name. None of these loads a window.

using automation_access::pixelsToTwipsX;
using automation_access::pixelsToTwipsY;
using automation_access::twipsToPixelsX;
using automation_access::twipsToPixelsY;
using automation_access::WindowState;

// Returns a copy of the entry. An entry without a widget counts as not loaded, so callers use the
// widget pointer unchecked.
WindowState loadedWindow(const QString& name)
{
    for (const WindowState& window : automation_access::windows()) {
        if (window.name == name && window.widget != nullptr) {
            return window;
        }
    }
    throw Error(QStringLiteral("%1: not loaded").arg(name));
}

// A person reaches only the windows on the screen.
QWidget* visibleWindow(const QString& name)
{
    const WindowState window = loadedWindow(name);
    if (!window.visible) {
        throw Error(QStringLiteral("%1: not visible").arg(name));
    }
    return window.widget;
}

// The bar's own controls, known by their class names: they tell their twips and texts as
// properties.
bool isBarButton(const QObject* control)
{
    // inherits() compares class names and also matches subclasses. A class renamed elsewhere would
    // still compile here but no longer match.
    return control != nullptr && control->inherits("halvenrow::itButton");
}

bool isFrame(const QObject* control)
{
    return control != nullptr && control->inherits("halvenrow::FrameControl");
}

Error noControl(const QString& window, const QString& control)
{
    return Error(QStringLiteral("%1: no control %2").arg(window, control));
}

// Searches for any QObject, not just widgets, so that timers can be read too. A null name would
// match any child and an empty one an unnamed child, so both are turned away before the search.
QObject* namedControl(const WindowState& window, const QString& name)
{
    QObject* control = name.isEmpty() ? nullptr : window.widget->findChild<QObject*>(name);
    if (control == nullptr) {
        throw noControl(window.name, name);
    }
    return control;
}

// A control that takes the person's input: a visible control of a visible window.
QWidget* inputControl(const QString& window, const QString& name)
{
    // The window is checked first, so a hidden or unloaded window is reported as such and not as a
    // missing control.
    QWidget* widget = visibleWindow(window);
    // Only widgets are searched: a timer that query can read gives "no control" here.
    QWidget* control = name.isEmpty() ? nullptr : widget->findChild<QWidget*>(name);
    if (control == nullptr) {
        throw noControl(window, name);
    }
    // isVisible() is also false when only a parent is hidden, so a control on a hidden panel is
    // refused.
    if (!control->isVisible()) {
        throw Error(QStringLiteral("%1.%2: not visible").arg(window, name));
    }
    return control;
}

QAbstractItemView* listControl(const QString& window, const QString& name)
{
    auto* list = qobject_cast<QAbstractItemView*>(inputControl(window, name));
    if (list == nullptr) {
        throw Error(QStringLiteral("%1.%2 is not a list").arg(window, name));
    }
    return list;
}

// Keys and clicks reach the window in front, and a click makes its window the active one.
void bringToFront(QWidget* window)
{
    // Returning early means the event loop does not run here, so nothing can close an already
    // active window during this call.
    if (window->isActiveWindow()) {
        return;
    }
    window->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(window, kActivationTimeoutMs));
}

// Waiting for the activation runs the event loop, which may close the window.
void checkAlive(const QPointer<QWidget>& control, const QString& window)
{
    // A QPointer turns null when its widget is deleted. A widget that still exists but has been
    // hidden is refused as well.
    if (control == nullptr || !control->isVisible()) {
        throw Error(QStringLiteral("%1: closed before the input reached it").arg(window));
    }
}

// --- Properties.

// What a property reads: a control of a loaded window, or the window itself.
struct Target {
    // Copied at the lookup: its visible flag and rectangle are what was reported then, while
    // readers that go through the widget pointer see the current state.
    WindowState window;
    QObject* control; // nullptr for the window itself
};

// Gives null for a control of another class and also for the window itself, because qobject_cast
// accepts a null pointer. Readers that start with this cast therefore have no value for a window
// unless they handle it before.
template <class T> T* as(const Target& target)
{
    return qobject_cast<T*>(target.control);
}

using Value = std::optional<QJsonValue>;

// Left, top, width, height in twips: as the bar controls hold them, converted for plain Qt
// controls, and the window's outer rectangle.
std::optional<std::array<float, 4>> geometryOf(const Target& target)
{
    if (target.control == nullptr) {
        const TwipRect& rect = target.window.rect;
        return std::array{rect.left, rect.top, rect.width, rect.height};
    }
    // Tested before the general widget case, so that the twips are read as the control holds them
    // and not converted back from whole pixels.
    if (isBarButton(target.control) || isFrame(target.control)) {
        const QObject& control = *target.control;
        return std::array{control.property("Left").toFloat(), control.property("Top").toFloat(),
                          control.property("Width").toFloat(),
                          control.property("Height").toFloat()};
    }
    if (const auto* widget = as<QWidget>(target)) {
        // geometry() is relative to the parent widget, so left and top of a control on a panel are
        // measured from that panel.
        const QRect pixels = widget->geometry();
        return std::array{pixelsToTwipsX(pixels.x()), pixelsToTwipsY(pixels.y()),
                          pixelsToTwipsX(pixels.width()), pixelsToTwipsY(pixels.height())};
    }
    // Objects without a rectangle, such as timers, end here.
    return std::nullopt;
}

// Index follows the order in geometryOf: 0 left, 1 top, 2 width, 3 height. Each instantiation is a
// plain function, as the property table needs.
template <std::size_t Index> Value geometryValue(const Target& target)
{
    const auto geometry = geometryOf(target);
    return geometry ? Value(static_cast<double>(std::get<Index>(*geometry))) : std::nullopt;
}

// An empty text box gives "" and not nothing, so it still counts as having the property.
Value textValue(const Target& target)
{
    if (isBarButton(target.control)) {
        return target.control->property("Text").toString();
    }
    if (const auto* edit = as<QTextEdit>(target)) {
        return edit->toPlainText();
    }
    if (const auto* edit = as<QPlainTextEdit>(target)) {
        return edit->toPlainText();
    }
    if (const auto* edit = as<QLineEdit>(target)) {
        return edit->text();
    }
    if (const auto* label = as<QLabel>(target)) {
        return label->text();
    }
    return std::nullopt;
}

Value captionValue(const Target& target)
{
    if (target.control == nullptr) {
        return target.window.widget->windowTitle();
    }
    // text() keeps the ampersand that marks a shortcut letter, so a caption can read "&Save" where
    // the screen shows "Save".
    if (const auto* button = as<QAbstractButton>(target)) {
        return button->text();
    }
    return std::nullopt;
}

// The two bar classes hold their colour under different property names. Other controls, and the
// window itself, have no colour here.
Value colourValue(const Target& target)
{
    if (isBarButton(target.control)) {
        return target.control->property("faceColour").toInt();
    }
    if (isFrame(target.control)) {
        return target.control->property("BackColor").toInt();
    }
    return std::nullopt;
}

Value visibleValue(const Target& target)
{
    if (target.control == nullptr) {
        return target.window.visible;
    }
    // The control's own visibility, also while its window is hidden.
    if (const auto* widget = as<QWidget>(target)) {
        // Asks whether the control would show if its window did; a hidden parent between the two
        // still makes it false.
        return widget->isVisibleTo(target.window.widget);
    }
    return std::nullopt;
}

// A property that only the picture button has.
Value buttonValue(const Target& target, const char* property)
{
    // If the button has no property of this name, property() gives an invalid variant, which
    // becomes a JSON null: the value is then reported as null and not left out.
    return isBarButton(target.control)
               ? Value(QJsonValue::fromVariant(target.control->property(property)))
               : std::nullopt;
}

// Binds the property name, so that the function fits the signature of the table's readers; the
// next two do the same.
Value captionLayoutValue(const Target& target)
{
    return buttonValue(target, "captionLayout");
}

Value appearanceValue(const Target& target)
{
    return buttonValue(target, "appearance");
}

Value pictureValue(const Target& target)
{
    return buttonValue(target, "picture");
}

// For the window itself this asks whether it is active. For a control it asks whether it is its
// window's focus widget, which can be true while another window is active.
Value focusValue(const Target& target)
{
    QWidget* window = target.window.widget;
    if (target.control == nullptr) {
        return window->isActiveWindow();
    }
    const auto* widget = as<QWidget>(target);
    return widget != nullptr ? Value(window->focusWidget() == widget) : std::nullopt;
}

// A focused control without an object name reads "", just as no focus does.
Value focusedValue(const Target& target)
{
    if (target.control != nullptr) {
        return std::nullopt;
    }
    const QWidget* focused = target.window.widget->focusWidget();
    return focused != nullptr ? focused->objectName() : QString();
}

// Qt keeps siblings in stacking order, back to front: raising a control moves it to the end.
Value zValue(const Target& target)
{
    const auto* widget = as<QWidget>(target);
    if (widget == nullptr || widget->parentWidget() == nullptr) {
        return std::nullopt;
    }
    // Counts only sibling widgets that are not windows. With the children timer, label, button,
    // the timer is skipped, the label gets 0 and the button 1. The count is per parent, so
    // controls on two panels can both read 0.
    int index = 0;
    for (const QObject* sibling : widget->parentWidget()->children()) {
        const auto* siblingWidget = qobject_cast<const QWidget*>(sibling);
        if (siblingWidget == nullptr || siblingWidget->isWindow()) {
            continue;
        }
        if (siblingWidget == widget) {
            return index;
        }
        ++index;
    }
    // Reached by a widget that has a parent but is a window itself, such as a child dialog: the
    // loop skips it.
    return std::nullopt;
}

// A button that cannot be checked reads false; it does not lack the property.
Value valueValue(const Target& target)
{
    const auto* button = as<QAbstractButton>(target);
    return button != nullptr ? Value(button->isChecked()) : std::nullopt;
}

// The rows of a list, by the text they show.
Value countValue(const Target& target)
{
    const auto* list = as<QAbstractItemView>(target);
    if (list == nullptr || list->model() == nullptr) {
        return std::nullopt;
    }
    // Rows are counted under the view's root index, as in itemsValue and rowCentre, so a row
    // number means the same when reading and when clicking.
    return list->model()->rowCount(list->rootIndex());
}

Value itemsValue(const Target& target)
{
    const auto* list = as<QAbstractItemView>(target);
    if (list == nullptr || list->model() == nullptr) {
        return std::nullopt;
    }
    const QAbstractItemModel& model = *list->model();
    QJsonArray items;
    for (int row = 0; row < model.rowCount(list->rootIndex()); ++row) {
        // Reads column 0 only. A row without text still adds an empty string, which keeps
        // positions in the array equal to row numbers.
        items.append(model.index(row, 0, list->rootIndex()).data(Qt::DisplayRole).toString());
    }
    return items;
}

Value selectedValue(const Target& target)
{
    const auto* list = as<QAbstractItemView>(target);
    if (list == nullptr) {
        return std::nullopt;
    }
    // The lowest selected row wins, whatever the order of the selection: rows 4 and 2 take this
    // from -1 to 4 to 2. A list without a selection model stays at -1.
    int selected = -1;
    if (const QItemSelectionModel* selection = list->selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes()) {
            if (selected < 0 || index.row() < selected) {
                selected = index.row();
            }
        }
    }
    return selected;
}

Value enabledValue(const Target& target)
{
    if (target.control == nullptr) {
        return target.window.widget->isEnabled();
    }
    if (const auto* timer = as<QTimer>(target)) {
        return timer->isActive();
    }
    const auto* widget = as<QWidget>(target);
    // isEnabled() is also false while a parent of the control is disabled.
    return widget != nullptr ? Value(widget->isEnabled()) : std::nullopt;
}

Value intervalValue(const Target& target)
{
    const auto* timer = as<QTimer>(target);
    return timer != nullptr ? Value(timer->interval()) : std::nullopt;
}

// One row of the table. An empty result from read means that the target lacks the property; query
// decides whether that is an error.
struct Property {
    const char* name;
    Value (*read)(const Target&);
};

// The size must match the number of entries. Too many do not compile, but a size that is too large
// leaves rows with null pointers, which query would call.
const std::array<Property, 20> kProperties{{
    {"left", geometryValue<0>},
    {"top", geometryValue<1>},
    {"width", geometryValue<2>},
    {"height", geometryValue<3>},
    {"text", textValue},
    {"caption", captionValue},
    {"colour", colourValue},
    {"visible", visibleValue},
    {"captionLayout", captionLayoutValue},
    {"appearance", appearanceValue},
    {"picture", pictureValue},
    {"focus", focusValue},
    {"focused", focusedValue},
    {"z", zValue},
    {"value", valueValue},
    {"count", countValue},
    {"items", itemsValue},
    {"selected", selectedValue},
    {"enabled", enabledValue},
    {"interval", intervalValue},
}};

QString targetLabel(const Target& target)
{
    return target.control == nullptr
               ? target.window.name
               : QStringLiteral("%1.%2").arg(target.window.name, target.control->objectName());
}

// The comparison respects letter case, unlike that of key names. The reference stays valid because
// it points into the constant table.
const Property& knownProperty(const QString& name)
{
    for (const Property& property : kProperties) {
        if (name == QLatin1String(property.name)) {
            return property;
        }
    }
    throw Error(QStringLiteral("unknown property %1").arg(name));
}

// --- Keys.

struct KeyChord {
    // What one key event carries. The text is kept apart from the key code because text controls
    // insert the event's text.
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

struct NamedKey {
    const char* name;
    Qt::Key key;
    const char* text;
};

// Several names may stand for one key, as Esc and Escape do. Keys that type nothing have an empty
// text.
const std::array<NamedKey, 19> kNamedKeys{{
    {"Escape", Qt::Key_Escape, "\x1b"},
    {"Esc", Qt::Key_Escape, "\x1b"},
    {"Space", Qt::Key_Space, " "},
    {"Enter", Qt::Key_Return, "\r"},
    {"Return", Qt::Key_Return, "\r"},
    {"Tab", Qt::Key_Tab, "\t"},
    {"Backspace", Qt::Key_Backspace, "\b"},
    {"Delete", Qt::Key_Delete, "\x7f"},
    {"Insert", Qt::Key_Insert, ""},
    {"Home", Qt::Key_Home, ""},
    {"End", Qt::Key_End, ""},
    {"PageUp", Qt::Key_PageUp, ""},
    {"PageDown", Qt::Key_PageDown, ""},
    {"Left", Qt::Key_Left, ""},
    {"Up", Qt::Key_Up, ""},
    {"Right", Qt::Key_Right, ""},
    {"Down", Qt::Key_Down, ""},
    {"Pause", Qt::Key_Pause, ""},
    {"Menu", Qt::Key_Menu, ""},
}};

// Letter case does not matter. An empty name matches nothing, so a stray plus sign makes the whole
// chord unknown.
std::optional<Qt::KeyboardModifier> modifierNamed(const QString& name)
{
    if (name.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0) {
        return Qt::ControlModifier;
    }
    if (name.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0) {
        return Qt::ShiftModifier;
    }
    if (name.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0) {
        return Qt::AltModifier;
    }
    return std::nullopt;
}

// A key without modifiers: a named key, F1 … F24, or one character. Letters (Latin and Greek)
// are their capital's key code, as Qt reports them, and type the small letter unless Shift is
// held.
std::optional<KeyChord> keyNamed(const QString& name, Qt::KeyboardModifiers modifiers)
{
    for (const NamedKey& named : kNamedKeys) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            return KeyChord{named.key, QString::fromLatin1(named.text), modifiers};
        }
    }
    // A lone F is too short for this branch and goes on to the letters below.
    if (name.size() >= 2 && (name.front() == u'F' || name.front() == u'f')) {
        bool isNumber = false;
        const int number = name.mid(1).toInt(&isNumber);
        // toInt would read "01" as 1, so the last test is what refuses F01; F0 and F25 fall
        // outside the range.
        if (isNumber && number >= 1 && number <= 24 && name.at(1) != u'0') {
            // The function keys have consecutive codes: for F12 the number is 12 and the result is
            // Key_F1 + 11.
            return KeyChord{static_cast<Qt::Key>(Qt::Key_F1 + number - 1), QString(), modifiers};
        }
        return std::nullopt;
    }
    // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as 2
    // and is refused.
    if (name.size() != 1) {
        return std::nullopt;
    }
    const QChar character = name.front();
    const bool shifted = modifiers.testFlag(Qt::ShiftModifier);
    const bool latinLetter = character.isLetter() && character.unicode() < 0x80;
    const bool greekLetter = character.isLetter() && character.script() == QChar::Script_Greek;
    if (latinLetter || greekLetter) {
        // The letter case of the name does not matter: "r" and "R" both give key code 0x52 with
        // the text "r", and "Shift+r" gives the same code with "R".
        const QChar typed = shifted ? character.toUpper() : character.toLower();
        return KeyChord{static_cast<Qt::Key>(character.toUpper().unicode()), QString(typed),
                        modifiers};
    }
    // The space is left out because it separates chords; it is asked for as "Space". Shift does
    // not change the text here: "Shift+1" still carries "1".
    if (character.unicode() > 0x20 && character.unicode() < 0x7f) {
        // Digits and punctuation: Qt's key code is the character's own.
        return KeyChord{static_cast<Qt::Key>(character.unicode()), QString(character), modifiers};
    }
    // Letters of other kinds, such as "é", end here and are reported as unknown keys.
    return std::nullopt;
}

// "Ctrl+Shift+R", "F1", "Alt+Ε", "Ctrl++".
KeyChord parseChord(const QString& text)
{
    const Error unknown(QStringLiteral("unknown key %1").arg(text));
    // The key is what follows the last plus sign: "Ctrl+Shift+R" splits into "R" and
    // "Ctrl+Shift+".
    QString keyName = text.section(u'+', -1);
    QString modifierPart = text.left(text.size() - keyName.size());
    // "Ctrl++" has nothing after its last plus sign, so the key becomes "+" and "Ctrl+" remains
    // for the modifiers. A lone "+" leaves no modifiers at all.
    if (keyName.isEmpty() && text.endsWith(QLatin1String("+"))) {
        keyName = QStringLiteral("+"); // the plus key itself, after its own separator
        modifierPart = text.left(text.size() - 1);
    }
    Qt::KeyboardModifiers modifiers;
    if (!modifierPart.isEmpty()) {
        // Catches a chord without a key: in "Ctrl+" the plus sign was taken as the key, leaving
        // "Ctrl" without a separator.
        if (!modifierPart.endsWith(u'+')) {
            throw unknown;
        }
        // The last separator is cut off first, or split would give an empty name at the end. An
        // empty name in the middle, as in "Ctrl++R", remains and is refused.
        for (const QString& name : modifierPart.chopped(1).split(u'+')) {
            const std::optional<Qt::KeyboardModifier> modifier = modifierNamed(name);
            if (!modifier) {
                throw unknown;
            }
            modifiers |= *modifier;
        }
    }
    const std::optional<KeyChord> chord = keyNamed(keyName, modifiers);
    if (!chord) {
        throw unknown;
    }
    return *chord;
}

QList<KeyChord> parseKeys(const QString& keys)
{
    QList<KeyChord> chords;
    // Runs of spaces count as one separator, so a text of spaces alone gives no chord and throws
    // below.
    for (const QString& chord : keys.split(u' ', Qt::SkipEmptyParts)) {
        chords.append(parseChord(chord));
    }
    if (chords.isEmpty()) {
        throw Error(QStringLiteral("no key given"));
    }
    return chords;
}

// Each key to the focused control of the window that window() finds at that moment: a key may
// close it.
void sendKeys(const std::function<QWidget*()>& window, const QString& label, const QString& keys,
              QTest::KeyAction action)
{
    // The whole list is parsed before the first pass of the loop, so an unknown key throws before
    // any event is sent.
    for (const KeyChord& chord : parseKeys(keys)) {
        // Looked up again for each key: in "Escape F1", if Escape closes the window, this call
        // throws and F1 is not sent.
        QPointer<QWidget> widget = window();
        bringToFront(widget);
        checkAlive(widget, label);
        // Read after the activation, which can move the focus. The window itself gets the key when
        // no child has the focus.
        QWidget* receiver =
            widget->focusWidget() != nullptr ? widget->focusWidget() : widget.data();
        QTest::sendKeyEvent(action, receiver, chord.key, chord.text, chord.modifiers);
    }
}

// The lambda holds the name by reference, which is enough because it is called only before this
// function returns.
void sendKeys(const QString& window, const QString& keys, QTest::KeyAction action)
{
    sendKeys([&window] { return visibleWindow(window); }, window, keys, action);
}

// A window of the host's own, as long as it is on the screen.
std::function<QWidget*()> shownHostWindow(QWidget& window)
{
    // The name is copied now because a deleted window can no longer be asked for it when the error
    // is built.
    return [guard = QPointer<QWidget>(&window), name = window.objectName()] {
        if (guard == nullptr || !guard->isVisible()) {
            throw Error(QStringLiteral("%1: not visible").arg(name));
        }
        return guard.data();
    };
}

void clickOn(QWidget* target, const QString& window, Qt::MouseButton button)
{
    bringToFront(target->window());
    checkAlive(target, window);
    // The position is in the control's own coordinates: a control of 100 by 20 pixels is clicked
    // at (49, 9).
    QTest::mouseClick(target, button, Qt::NoModifier, target->rect().center());
}

// --- Mouse.

void clickWith(const QString& window, const QString& control, Qt::MouseButton button)
{
    clickOn(inputControl(window, control), window, button);
}

// The middle of a row, scrolled into view as the person would scroll to it.
QPoint rowCentre(QAbstractItemView& list, const QString& label, int row)
{
    const QAbstractItemModel* model = list.model();
    // A list without a model counts as having no rows, so every row is refused below before the
    // model pointer is used.
    const int count = model != nullptr ? model->rowCount(list.rootIndex()) : 0;
    if (row < 0 || row >= count) {
        throw Error(QStringLiteral("%1 has no row %2 (it has %3)").arg(label).arg(row).arg(count));
    }
    const QModelIndex index = model->index(row, 0, list.rootIndex());
    // Must come before visualRect, which gives the row's place at the current scroll position, in
    // viewport coordinates.
    list.scrollTo(index);
    return list.visualRect(index).center();
}

// What the window system sends a control that something is dragged onto and dropped on.
void dropOn(QWidget& target, const QString& label)
{
    // The events hold only a pointer to this, so it has to outlive all of them.
    const QMimeData data; // the dragged object carries no data of its own
    const QPoint position = target.rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Drag events start out as not accepted, so a target that does nothing with the event has
    // refused it. No leave event is due, since the drag was never taken in.
    if (!enter.isAccepted()) {
        throw Error(QStringLiteral("%1 refused the drag").arg(label));
    }
    QDragMoveEvent over(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &over);
    // Accepting the enter event does not carry over to this one: the target has to accept both
    // before the drop is sent.
    if (!over.isAccepted()) {
        // The target had accepted the drag on entry, so it is told that the drag has left and can
        // undo what it did then.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&target, &leave);
        throw Error(QStringLiteral("%1 refused the drag").arg(label));
    }
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
}

} // namespace

QList<WindowInfo> loadedWindows()
{
    QList<WindowInfo> windows;
    for (const WindowState& window : automation_access::windows()) {
        // The same condition as in loadedWindow, so entries that a query would call not loaded are
        // not listed.
        if (window.widget != nullptr) {
            windows.append({window.name, window.visible});
        }
    }
    return windows;
}

QJsonObject query(const QString& window, const QString& control, const QStringList& properties)
{
    const WindowState found = loadedWindow(window);
    const Target target{found, control == kWindowItself ? nullptr : namedControl(found, control)};
    QJsonObject values;
    // When no names are given, properties that the target lacks are left out; when asked for by
    // name, the same lack is an error.
    if (properties.isEmpty()) {
        for (const Property& property : kProperties) {
            if (const Value value = property.read(target)) {
                values.insert(QLatin1String(property.name), *value);
            }
        }
        return values;
    }
    // The first failing name throws and drops the values collected so far: the caller gets all the
    // asked properties or none.
    for (const QString& name : properties) {
        const Value value = knownProperty(name).read(target);
        if (!value) {
            throw Error(QStringLiteral("%1 has no property %2").arg(targetLabel(target), name));
        }
        values.insert(name, *value);
    }
    return values;
}

void pressKey(const QString& window, const QString& keys)
{
    sendKeys(window, keys, QTest::Click);
}

void releaseKey(const QString& window, const QString& keys)
{
    sendKeys(window, keys, QTest::Release);
}

// The object name only labels the error messages; the window itself is reached through the guarded
// pointer.
void pressKey(QWidget& window, const QString& keys)
{
    sendKeys(shownHostWindow(window), window.objectName(), keys, QTest::Click);
}

void click(const QString& window, const QString& control)
{
    clickWith(window, control, Qt::LeftButton);
}

void click(QWidget& window, const QString& control)
{
    // The function that shownHostWindow returns is called at once, so a hidden window is refused
    // before the control is searched for.
    QWidget* shown = shownHostWindow(window)();
    QWidget* target = control.isEmpty() ? nullptr : shown->findChild<QWidget*>(control);
    if (target == nullptr) {
        throw noControl(shown->objectName(), control);
    }
    if (!target->isVisible()) {
        throw Error(QStringLiteral("%1.%2: not visible").arg(shown->objectName(), control));
    }
    clickOn(target, shown->objectName(), Qt::LeftButton);
}

void rightClick(const QString& window, const QString& control)
{
    clickWith(window, control, Qt::RightButton);
}

void selectRow(const QString& window, const QString& list, int row)
{
    QPointer<QAbstractItemView> view = listControl(window, list);
    const QPoint centre = rowCentre(*view, QStringLiteral("%1.%2").arg(window, list), row);
    bringToFront(view->window());
    checkAlive(view.data(), window);
    // Rows lie on the viewport, and the centre was given in its coordinates; sent to the view
    // itself, the click would be off by the view's frame and headers.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void drag(const QString& fromWindow, const QString& list, int row, const QString& toWindow,
          const QString& toControl)
{
    QPointer<QAbstractItemView> view = listControl(fromWindow, list);
    QPointer<QWidget> target = inputControl(toWindow, toControl);
    const QString targetLabel = QStringLiteral("%1.%2").arg(toWindow, toControl);
    // The names, the drop setting and the row are all checked before the press, so those errors
    // leave no mouse button pressed.
    if (!target->acceptDrops()) {
        throw Error(QStringLiteral("%1 takes no drops").arg(targetLabel));
    }
    const QPoint centre = rowCentre(*view, QStringLiteral("%1.%2").arg(fromWindow, list), row);
    bringToFront(view->window());
    checkAlive(view.data(), fromWindow);
    // The press starts the drag; the release belongs to the drop, as in a real drag.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // Handlers of the press may have closed or hidden the target, so it is checked once more
    // before the drop.
    checkAlive(target, toWindow);
    dropOn(*target, targetLabel);
}

void close(const QString& window)
{
    // The window's close event may refuse, and then the window stays open without an error.
    visibleWindow(window)->close();
}

void resize(const QString& window, float widthTwips, float heightTwips)
{
    QWidget* widget = visibleWindow(window);
    // Qt sizes a window by its inner area; the outer size adds the frame.
    const QMargins frame =
        widget->windowHandle() != nullptr ? widget->windowHandle()->frameMargins() : QMargins();
    // A negative size is applied as 0.
    const int width = widthTwips > 0 ? twipsToPixelsX(widthTwips) : 0;
    const int height = heightTwips > 0 ? twipsToPixelsY(heightTwips) : 0;
    // An outer width of 200 pixels with a frame of 8 on each side gives an inner width of 184. A
    // size smaller than the frame ends at 0 and not below it, and Qt still applies the window's
    // minimum and maximum size.
    widget->resize(std::max(0, width - frame.left() - frame.right()),
                   std::max(0, height - frame.top() - frame.bottom()));
}

// Negative positions are passed on, unlike negative sizes: a window may lie left of or above the
// origin of the screen.
void move(const QString& window, float leftTwips, float topTwips)
{
    // Qt places a window by the outer corner of its frame.
    visibleWindow(window)->move(twipsToPixelsX(leftTwips), twipsToPixelsY(topTwips));
}

// The returned connection lets the caller stop the notices before context is destroyed.
QMetaObject::Connection onNotice(QObject* context, std::function<void(const QString& text)> handler)
{
    return automation_access::onNotice(context, std::move(handler));
}

} // namespace halvenrow::inspection
