/*
 * Wraps a source device and checks a shared flag at every read and size query.
 */
#include "controls/cancellable_device.h"

namespace halvenrow {

CancellableDevice::CancellableDevice(QIODevice& source, const std::atomic<bool>& cancelled)
    : m_source(source)
    , m_cancelled(cancelled)
{
    // Unbuffered, so that each read reaches readData and its flag check.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 CancellableDevice::size() const
{
    return stopped() ? pos() : m_source.size();
}

bool CancellableDevice::seek(qint64 position)
{
    // Moves both positions together, since reads continue from the source's own.
    return QIODevice::seek(position) && m_source.seek(position);
}

qint64 CancellableDevice::readData(char* data, qint64 maxSize)
{
    return stopped() ? -1 : m_source.read(data, maxSize);
}

qint64 CancellableDevice::writeData(const char* /*data*/, qint64 /*maxSize*/)
{
    return -1;
}

} // namespace halvenrow
