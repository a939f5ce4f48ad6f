#pragma once

// Lets a host's automation see and drive the component's windows as a person would: every
// input is a real Qt event sent to a real control. Nothing here loads a window.

// The answers to the component's modal questions: installHostPrompts.
#include "host_prompts.h"

#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace halvenrow::inspection {

struct WindowInfo {
    QString name;
    bool visible = false;
};

// Every loaded window, in the order the windows were first created.
QList<WindowInfo> loadedWindows();

// The asked properties of a control, or of the window itself when control is "window"; with no
// properties asked, every property that the control has. Known properties: left, top, width,
// height (twips), text, colour, visible, captionLayout, appearance, picture, focus, z (stacking
// index among the window's controls, 0 = backmost), caption, value, count, items, selected (row
// of the selected item, -1 for none), enabled (of a timer: running), interval (timers, ms), and
// of the window only: focused (object name of the control that has the focus, or "").
// Throws Error ("not loaded", "no control …", "unknown property …", "… has no property …").
QJsonObject query(const QString& window, const QString& control, const QStringList& properties);

// Keys such as "F1", "Ctrl+Shift+R", "Escape", "Alt+Ε"; several, separated by spaces, go one
// after the other. Each goes to the window's focused control (or the window), as a press and a
// release, or for releaseKey the release alone. Throws Error for an unknown key, a window that
// is not loaded or not visible; nothing is sent when a key of the list is unknown.
void pressKey(const QString& window, const QString& keys);
void releaseKey(const QString& window, const QString& keys);
// The same on a window of the host's own, which must be visible.
void pressKey(QWidget& window, const QString& keys);
// A real left or right mouse click in the middle of the control.
void click(const QString& window, const QString& control);
// The same on a control, found by its object name, of a window of the host's own.
void click(QWidget& window, const QString& control);
void rightClick(const QString& window, const QString& control);
// A real click on a row of a list.
void selectRow(const QString& window, const QString& list, int row);
// A press on a row of a list, then a drop on a control of another window.
void drag(const QString& fromWindow, const QString& list, int row, const QString& toWindow,
          const QString& toControl);
// As the person closing the window with its close box.
void close(const QString& window);
// As the window system resizing or moving the window (outer size and position, twips).
void resize(const QString& window, float widthTwips, float heightTwips);
void move(const QString& window, float leftTwips, float topTwips);

// Calls handler with the text of every failure notice the component shows from now on, while
// context lives. Throws Error when no component is loaded.
QMetaObject::Connection onNotice(QObject* context,
                                 std::function<void(const QString& text)> handler);

} // namespace halvenrow::inspection
