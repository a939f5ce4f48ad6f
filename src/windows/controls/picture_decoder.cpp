#include "controls/picture_decoder.h"

#include "controls/picture_reader.h"

#include <QThread>

#include <algorithm>
#include <atomic>

namespace halvenrow {

namespace {

// Few enough that decoding a bar of huge pictures keeps little memory and leaves the processor to
// the person's presses; each decode of a picture much larger than its button is about as long as
// its pixels are many.
constexpr int kMostThreads = 2;

// Only the user-interface thread reads or sets it.
std::weak_ptr<PictureDecoder> g_decoder;

} // namespace

struct PictureJob {
    QString file;
    QSize size;
    // Set on the user-interface thread, read by the decoding one.
    std::atomic<bool> dropped{false};
    // Used on the user-interface thread only.
    std::function<void(QImage)> done;
};

PictureRequest::PictureRequest(std::shared_ptr<PictureJob> job)
    : m_job(std::move(job))
{
}

PictureRequest::~PictureRequest()
{
    drop();
}

PictureRequest::PictureRequest(PictureRequest&& other) noexcept
    : m_job(std::move(other.m_job))
{
}

PictureRequest& PictureRequest::operator=(PictureRequest&& other) noexcept
{
    if (this != &other) {
        drop();
        m_job = std::move(other.m_job);
    }
    return *this;
}

bool PictureRequest::pending() const
{
    return m_job != nullptr && m_job->done != nullptr;
}

void PictureRequest::drop()
{
    if (m_job != nullptr) {
        m_job->dropped.store(true, std::memory_order_relaxed);
        m_job->done = nullptr;
        m_job.reset();
    }
}

PictureDecoder::PictureDecoder()
{
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, kMostThreads));
}

PictureDecoder::~PictureDecoder()
{
    // Whatever is still running reads through a flag that every dropped request has set; the
    // answers it posts are discarded with this object.
    m_pool.clear();
    m_pool.waitForDone();
}

std::shared_ptr<PictureDecoder> PictureDecoder::shared()
{
    std::shared_ptr<PictureDecoder> decoder = g_decoder.lock();
    if (decoder == nullptr) {
        decoder.reset(new PictureDecoder);
        g_decoder = decoder;
    }
    return decoder;
}

bool PictureDecoder::busy()
{
    const std::shared_ptr<PictureDecoder> decoder = g_decoder.lock();
    return decoder != nullptr && decoder->m_pending > 0;
}

PictureRequest PictureDecoder::decode(const QString& nativeFile, QSize size,
                                      std::function<void(QImage)> done)
{
    auto job = std::make_shared<PictureJob>();
    job->file = nativeFile;
    job->size = size;
    job->done = std::move(done);
    ++m_pending;
    m_pool.start([this, job] {
        QImage image;
        if (!job->dropped.load(std::memory_order_relaxed)) {
            image = decodePicture(job->file, job->size, job->dropped);
        }
        QMetaObject::invokeMethod(
            this,
            [this, job, image = std::move(image)]() mutable { answer(job, std::move(image)); },
            Qt::QueuedConnection);
    });
    return PictureRequest(job);
}

void PictureDecoder::answer(const std::shared_ptr<PictureJob>& job, QImage image)
{
    --m_pending;
    // Taken out first: the answer may drop or replace the request it answers.
    const std::function<void(QImage)> done = std::move(job->done);
    job->done = nullptr;
    if (done != nullptr && !job->dropped.load(std::memory_order_relaxed)) {
        done(std::move(image));
    }
}

} // namespace halvenrow
