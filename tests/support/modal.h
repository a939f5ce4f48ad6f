#pragma once

#include <QWidget>

#include <functional>

namespace halvenrow::testing {

// Runs actions on the modal window that the code under test is about to show, from inside its
// modal loop, as a person at the screen would. A window the actions leave open is closed, and
// the test fails, so a test never hangs on a modal loop.
void whenModal(std::function<void(QWidget& modal)> actions);

} // namespace halvenrow::testing
