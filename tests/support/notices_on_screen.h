#pragma once

#include <QList>

class QWidget;

namespace halvenrow::testing {

// The failure notices on screen, whoever owns them.
QList<QWidget*> visibleNotices();

} // namespace halvenrow::testing
