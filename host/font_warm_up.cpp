#include "font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace halvenrow::host {

FontLoading::FontLoading()
    : m_thread(&FontLoading::load, this)
{
}

FontLoading::~FontLoading()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void FontLoading::load()
{
    FcInit();
    std::unique_lock lock(m_mutex);
    m_configurationLoaded = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_fillAsked || m_ending; });
    if (!m_fillAsked) {
        return;
    }
    lock.unlock();
    QFontDatabase::families();
    lock.lock();
    m_filled = true;
    m_changed.notify_all();
}

void FontLoading::wait() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_configurationLoaded && (!m_fillAsked || m_filled); });
}

void FontLoading::askToFill()
{
    {
        const std::lock_guard lock(m_mutex);
        m_fillAsked = true;
    }
    m_changed.notify_all();
}

void FontLoading::waitUntilFilled() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_filled; });
}

FontDatabaseFilling::FontDatabaseFilling(FontLoading& loading)
    : m_loading(loading)
{
    m_loading.askToFill();
}

FontDatabaseFilling::~FontDatabaseFilling()
{
    m_loading.waitUntilFilled();
}

} // namespace halvenrow::host
