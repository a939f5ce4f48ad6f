#include "controls/it_button_accessible.h"

#include "controls/it_button.h"

#include <QApplication>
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

// As for the mouse: a button the person cannot see or use, or one behind a modal window (an
// editor opened by the last press), does not react.
bool canBePressed(const itButton& button)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return button.isVisible() && button.isEnabled() &&
           (modal == nullptr || modal == button.window());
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
    // From the event loop, as a real click comes: the click may open a modal editor, which must
    // not run inside the assistive technology's call, and may close the window that holds the
    // button (the queued click is then dropped with it).
    itButton* pressed = button();
    if (canBePressed(*pressed)) {
        QMetaObject::invokeMethod(
            pressed,
            [pressed] {
                if (canBePressed(*pressed)) {
                    emit pressed->clicked();
                }
            },
            Qt::QueuedConnection);
    }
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
