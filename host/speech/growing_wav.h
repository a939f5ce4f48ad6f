#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

namespace halvenrow::host {

// A mono 16-bit PCM WAV file that grows as samples are appended. Its header is rewritten with
// every block, so whoever reads the file at any moment finds a complete WAV.
class GrowingWav {
public:
    // Creates or empties the file; false with the reason in error.
    bool open(const QString& path, int sampleRate, QString* error);
    void append(const int16_t* samples, int count);

private:
    QFile m_file;
    int m_sampleRate = 0;
    quint32 m_dataBytes = 0;
};

} // namespace halvenrow::host
