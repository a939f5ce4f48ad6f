#pragma once

#include <QIODevice>

#include <atomic>

namespace halvenrow {

// A random-access file read through a flag that stops it: a decode that nobody waits for any
// more ends at its next read instead of holding a thread to the end. Once stopped, the file ends
// where it is: a reader that takes a failed read before the end for a pause, as the XML reader
// of vector pictures does, would otherwise ask again forever.
class CancellableDevice : public QIODevice {
public:
    // Both must outlive the device.
    CancellableDevice(QIODevice& source, const std::atomic<bool>& cancelled);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    bool stopped() const { return m_cancelled.load(std::memory_order_relaxed); }

    QIODevice& m_source;
    const std::atomic<bool>& m_cancelled;
};

} // namespace halvenrow
