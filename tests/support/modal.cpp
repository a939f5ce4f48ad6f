/*
 * Acts on a modal window from a timer callback that runs inside the window's own event loop,
 * because the code that opened the window does not return before it closes.
 */
#include "support/modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace halvenrow::testing {

void whenModal(std::function<void(QWidget& modal)> actions)
{
    // Queued, not run here: call whenModal() before the code that opens the window.
    QTimer::singleShot(0, [actions = std::move(actions)] {
        // Guarded, since the actions or close() may delete the window.
        QPointer<QWidget> modal;
        const bool shown = QTest::qWaitFor(
            [&] {
                modal = QApplication::activeModalWidget();
                return modal != nullptr && modal->isVisible();
            },
            5000);
        if (!shown) {
            ADD_FAILURE() << "no modal window was shown";
            return;
        }
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        actions(*modal);
        if (modal != nullptr && modal->isVisible()) {
            ADD_FAILURE() << "the modal window " << modal->windowTitle().toStdString()
                          << " stayed open";
            modal->close();
            if (modal != nullptr) {
                modal->hide(); // a box that refuses to close still ends its loop
            }
        }
    });
}

} // namespace halvenrow::testing
