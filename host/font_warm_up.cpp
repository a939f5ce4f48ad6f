#include "font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace halvenrow::host {

FontconfigLoading::FontconfigLoading()
    : m_done(m_loaded.get_future().share())
    , m_thread([this] {
        FcInit();
        m_loaded.set_value();
    })
{
}

FontconfigLoading::~FontconfigLoading()
{
    m_thread.join();
}

void FontconfigLoading::wait() const
{
    m_done.wait();
}

FontDatabaseFilling::FontDatabaseFilling(const FontconfigLoading& fontconfig)
    : m_thread([&fontconfig] {
        // Asked meanwhile, fontconfig would load its configuration a second time for Qt.
        fontconfig.wait();
        QFontDatabase::families();
    })
{
}

FontDatabaseFilling::~FontDatabaseFilling()
{
    m_thread.join();
}

} // namespace halvenrow::host
