#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace halvenrow::host {

// The bar's labels wait for the fonts, which an empty window never loads and any window with words
// does: fontconfig's configuration, then Qt's font database read from it. One thread of their own
// makes both ready while the application and the bar are built, the database as soon as the
// configuration is loaded: handing it to a second thread only added the time that thread takes to
// be woken.

// Loads fontconfig's configuration from the start of the program, since it needs no application,
// then fills Qt's font database once a FontDatabaseFilling asks for it.
class FontLoading {
public:
    FontLoading();
    ~FontLoading();
    FontLoading(const FontLoading&) = delete;
    FontLoading& operator=(const FontLoading&) = delete;

    // Until the configuration is loaded, and the database filled once asked for. Whoever asks Qt
    // for fonts waits for it first, since fontconfig asked meanwhile loads its configuration a
    // second time, on the asking thread.
    void wait() const;

private:
    friend class FontDatabaseFilling;

    void load();
    void askToFill();
    void waitUntilFilled() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_configurationLoaded = false;
    bool m_fillAsked = false;
    bool m_filled = false;
    bool m_ending = false;
    std::thread m_thread;
};

// Asks for Qt's font database to be filled, which needs the application: made after it and gone
// before it, waiting for the filling to end.
class FontDatabaseFilling {
public:
    explicit FontDatabaseFilling(FontLoading& loading);
    ~FontDatabaseFilling();
    FontDatabaseFilling(const FontDatabaseFilling&) = delete;
    FontDatabaseFilling& operator=(const FontDatabaseFilling&) = delete;

private:
    FontLoading& m_loading;
};

} // namespace halvenrow::host
