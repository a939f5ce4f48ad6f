#include "bar/it_button_accessible.h"

#include "bar/it_button.h"

#include <QMetaObject>

namespace halvenrow {

namespace {

QAccessibleInterface* accessibleButton(const QString& /*className*/, QObject* object)
{
    if (auto* button = qobject_cast<itButton*>(object)) {
        return new ItButtonAccessible(button);
    }
    return nullptr;
}

} // namespace

ItButtonAccessible::ItButtonAccessible(itButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

itButton* ItButtonAccessible::button() const
{
    return static_cast<itButton*>(widget());
}

QString ItButtonAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    const QString given = widget()->accessibleName();
    return given.isEmpty() ? button()->Text() : given;
}

QAccessible::State ItButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const auto* window = dynamic_cast<const LitButtons*>(parent())) {
        state.selectable = true;
        state.selected = window->isLit(*button());
    }
    return state;
}

QStringList ItButtonAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ItButtonAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // As for the mouse: a button the person cannot see or use does not react.
    itButton* pressed = button();
    if (!pressed->isVisible() || !pressed->isEnabled()) {
        return;
    }
    // From the event loop, as a real click comes: the click may open a modal editor, which must
    // not run inside the assistive technology's call, and may close the window that holds the
    // button (then the queued click is dropped with it).
    QMetaObject::invokeMethod(pressed, &itButton::clicked, Qt::QueuedConnection);
}

void installItButtonAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleButton);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace halvenrow
