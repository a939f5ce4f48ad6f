#include "labels/font_wait.h"

#include <halvenrow/fonts.h>

#include <utility>

namespace halvenrow {

namespace {

// Holds nothing of Qt's, so it may outlive the application.
std::function<void()>& pendingWait()
{
    static std::function<void()> wait;
    return wait;
}

} // namespace

void setFontWait(std::function<void()> wait)
{
    pendingWait() = std::move(wait);
}

void waitForFonts()
{
    if (const std::function<void()> wait = std::exchange(pendingWait(), nullptr)) {
        wait();
    }
}

} // namespace halvenrow
