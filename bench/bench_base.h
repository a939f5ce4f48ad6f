#pragma once

#include "host_prompts.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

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

// The component's questions answered No or Cancel and its messages counted instead of shown: a
// modal box would stop the run with nobody to answer it.
class CountingPrompts : public HostPrompts {
public:
    explicit CountingPrompts(int& messages)
        : m_messages(messages)
    {
    }
    bool answerYesNo(const QString& /*text*/, const QString& /*title*/) override { return false; }
    std::optional<int32_t> chooseColour() override { return std::nullopt; }
    void acknowledge(const QString& /*text*/, const QString& /*title*/) override { ++m_messages; }
    std::optional<QString> editText(const QString& /*caption*/) override { return std::nullopt; }

private:
    int& m_messages;
};

} // namespace halvenrow::bench
