#include "growing_wav.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtEndian>

namespace halvenrow::host {

namespace {

constexpr int kWavHeaderBytes = 44;

template <typename T> QByteArray littleEndian(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

QByteArray wavHeader(int sampleRate, quint32 dataBytes)
{
    const auto frameBytes = quint16(sizeof(int16_t));
    const QByteArray header =
        "RIFF" + littleEndian<quint32>(kWavHeaderBytes - 8 + dataBytes) + "WAVE" +
        // format: PCM, mono, frames a second, bytes a second, bytes a frame, bits a sample
        "fmt " + littleEndian<quint32>(16) + littleEndian<quint16>(1) + littleEndian<quint16>(1) +
        littleEndian<quint32>(quint32(sampleRate)) +
        littleEndian<quint32>(quint32(sampleRate) * frameBytes) + littleEndian(frameBytes) +
        littleEndian<quint16>(16) + "data" + littleEndian(dataBytes);
    Q_ASSERT(header.size() == kWavHeaderBytes);
    return header;
}

} // namespace

bool GrowingWav::open(const QString& path, int sampleRate, QString* error)
{
    m_file.close();
    m_file.setFileName(path);
    m_sampleRate = sampleRate;
    m_dataBytes = 0;
    // Opening a FIFO would wait for a reader, and a device is nothing to overwrite.
    if (const QFileInfo existing(path); existing.exists() && !existing.isFile()) {
        *error = QStringLiteral("cannot write the WAV file %1: it is not a regular file").arg(path);
        return false;
    }
    // Unbuffered: every write reaches the file at once, and a full disk fails the write itself.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        m_file.write(wavHeader(sampleRate, 0)) != kWavHeaderBytes || !m_file.flush()) {
        *error = QStringLiteral("cannot write the WAV file %1: %2").arg(path, m_file.errorString());
        m_file.close();
        return false;
    }
    return true;
}

void GrowingWav::append(const int16_t* samples, int count)
{
    if (!m_file.isOpen() || count <= 0) {
        return;
    }
    QByteArray block(qsizetype(count) * qsizetype(sizeof(int16_t)), Qt::Uninitialized);
    qToLittleEndian<int16_t>(samples, count, block.data());
    const quint32 dataBytes = m_dataBytes + quint32(block.size());
    if (m_file.write(block) != block.size() || !m_file.seek(0) ||
        m_file.write(wavHeader(m_sampleRate, dataBytes)) != kWavHeaderBytes ||
        !m_file.seek(kWavHeaderBytes + qint64(dataBytes)) || !m_file.flush()) {
        // The file keeps what was written before; speaking goes on without it.
        qWarning("halvenrow-host: writing the WAV file %s failed, it ends here: %s",
                 qPrintable(m_file.fileName()), qPrintable(m_file.errorString()));
        m_file.close();
        return;
    }
    m_dataBytes = dataBytes;
}

} // namespace halvenrow::host
