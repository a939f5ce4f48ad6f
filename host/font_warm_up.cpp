#include "font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace halvenrow::host {

namespace {

// Some kernels, in virtual machines that pack threads onto few processors, queue a new thread on
// the processor of the thread that made it, where it waits until that one is preempted. The
// loading is the longest part of the start-up and must not wait behind the user-interface thread:
// it is kept off that thread's processor, when there is another.
void keepOffThisProcessor(std::thread& thread)
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof processors, &processors) != 0 ||
        !CPU_ISSET(here, &processors) || CPU_COUNT(&processors) < 2) {
        return;
    }
    CPU_CLR(here, &processors);
    pthread_setaffinity_np(thread.native_handle(), sizeof processors, &processors);
}

} // namespace

FontLoading::FontLoading()
    : m_thread(&FontLoading::load, this)
{
    keepOffThisProcessor(m_thread);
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
