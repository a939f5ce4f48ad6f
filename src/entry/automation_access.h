#pragma once

// The one seam through which a host's automation reaches inside the loaded component, beside the
// public classes: the windows as they stand, the answers to its questions and its notices. What
// automation does with the windows it does as a person would, through real Qt events; the bar
// controls tell their twips and texts as Qt properties.

#include "units/twip_rect.h"

#include <halvenrow/halvenrow_export.h>

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QObject;

namespace halvenrow {

class Prompts;

namespace automation_access {

// A window object of the component as it stands; nothing here loads it.
struct WindowState {
    QString name;
    // The window's widget while it is loaded; nullptr otherwise.
    QPointer<QWidget> widget;
    bool visible = false;
    // The outer rectangle in twips, as the window holds it; only of a loaded window.
    TwipRect rect;
};

// Every window object created so far, in creation order. Throws Error when no component is
// loaded.
HALVENROW_EXPORT QList<WindowState> windows();

// Answers the component's questions from now on; nullptr gives them back to the screen. Throws
// Error when no component is loaded.
HALVENROW_EXPORT void installPrompts(std::unique_ptr<Prompts> prompts);

// Calls handler with the text of every failure notice the component shows from now on, while
// context lives. Throws Error when no component is loaded.
HALVENROW_EXPORT QMetaObject::Connection onNotice(QObject* context,
                                                  std::function<void(const QString& text)> handler);

// Twips and pixels as the component converts them where it places its windows.
HALVENROW_EXPORT int twipsToPixelsX(float twips);
HALVENROW_EXPORT int twipsToPixelsY(float twips);
HALVENROW_EXPORT float pixelsToTwipsX(int pixels);
HALVENROW_EXPORT float pixelsToTwipsY(int pixels);

} // namespace automation_access

} // namespace halvenrow
