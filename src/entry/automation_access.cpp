/*
 * Connects the automation functions to the component's internals. Window objects are copied into
 * WindowState values, while prompts and notice handlers are passed on to the module context. The
 * visible flag and rectangle are a snapshot, so a caller has to ask again after a window changes.
 */
#include "automation_access.h"

#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/prompts.h"
#include "window/units.h"
#include "window/window.h"

namespace halvenrow::automation_access {

QList<WindowState> windows()
{
    QList<WindowState> states;
    for (Window* window : windowRegistry().windows()) {
        // A window that is not loaded keeps these values: a null widget and a rectangle of zeros.
        WindowState state{window->name(), nullptr, window->isVisible(), {}};
        if (window->isLoaded()) {
            // Loaded already: neither the widget nor the rectangle loads it.
            state.widget = window->widget();
            state.rect = {window->Left(), window->Top(), window->Width(), window->Height()};
        }
        states.append(state);
    }
    return states;
}

void installPrompts(std::unique_ptr<Prompts> prompts)
{
    moduleContext().setPrompts(std::move(prompts));
}

QMetaObject::Connection onNotice(QObject* context, std::function<void(const QString& text)> handler)
{
    return QObject::connect(
        &moduleContext().notices(), &FailureNotices::reported, context,
        [handler = std::move(handler)](const QString&, const QString& text) { handler(text); });
}

int twipsToPixelsX(float twips)
{
    // The namespace is needed here and in the three functions below: the bare name would find this
    // function itself and recurse without end.
    return halvenrow::twipsToPixelsX(twips);
}

int twipsToPixelsY(float twips)
{
    return halvenrow::twipsToPixelsY(twips);
}

float pixelsToTwipsX(int pixels)
{
    return halvenrow::pixelsToTwipsX(pixels);
}

float pixelsToTwipsY(int pixels)
{
    return halvenrow::pixelsToTwipsY(pixels);
}

} // namespace halvenrow::automation_access
