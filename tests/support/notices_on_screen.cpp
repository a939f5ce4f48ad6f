/*
 * Picks the failure notices out of the application's top-level widgets by object name, leaving out
 * the hidden ones.
 */
#include "support/notices_on_screen.h"

#include <QApplication>
#include <QWidget>

namespace halvenrow::testing {

QList<QWidget*> visibleNotices()
{
    QList<QWidget*> notices;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("FailureNotice") && widget->isVisible()) {
            notices.append(widget);
        }
    }
    return notices;
}

} // namespace halvenrow::testing
