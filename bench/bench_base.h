#pragma once

#include <QString>
#include <QTemporaryDir>

namespace halvenrow::bench {

// A copy of the shipped sample in a temporary directory of its own.
class SampleBase {
public:
    SampleBase();

    QString path() const { return m_base.path(); }
    // Whether every file of the sample was copied.
    bool ready() const { return m_ready; }

private:
    QTemporaryDir m_base;
    bool m_ready;
};

// A copy of the sample with settings that start the horizontal bar with its labels, which is
// the process's current directory while it lives, as a host starts the component in its base.
class CurrentSampleBase {
public:
    CurrentSampleBase();
    ~CurrentSampleBase();
    CurrentSampleBase(const CurrentSampleBase&) = delete;
    CurrentSampleBase& operator=(const CurrentSampleBase&) = delete;

    bool ready() const { return m_ready; }

private:
    QString m_previousDirectory;
    SampleBase m_sample;
    bool m_ready = false;
};

} // namespace halvenrow::bench
