#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace halvenrow {

struct PictureJob;

// A decode asked for: dropping it (destroying it or assigning another) means its answer is never
// given, and the decode stops at its next read if it is under way.
class PictureRequest {
public:
    PictureRequest() = default;
    ~PictureRequest();
    PictureRequest(PictureRequest&& other) noexcept;
    PictureRequest& operator=(PictureRequest&& other) noexcept;
    PictureRequest(const PictureRequest&) = delete;
    PictureRequest& operator=(const PictureRequest&) = delete;

    // Whether it was made and is neither answered nor dropped.
    bool pending() const;

private:
    friend class PictureDecoder;
    explicit PictureRequest(std::shared_ptr<PictureJob> job);
    void drop();

    std::shared_ptr<PictureJob> m_job;
};

// Decodes pictures on a few threads of its own, so that a bar is shown and answers presses while
// its pictures are still being read; each answer comes back on the user-interface thread.
class PictureDecoder : public QObject {
    Q_OBJECT

public:
    ~PictureDecoder() override;

    // The decoder every button shares, made when the first asks for it. It ends when the last
    // lets it go, which happens on the user-interface thread before the application ends, and
    // then stops its decodes and waits for its threads.
    static std::shared_ptr<PictureDecoder> shared();
    // Whether any decode is queued, under way or waiting to be answered: what tests wait for.
    static bool busy();

    // Decodes the file at the given size; `done` is called on this object's thread with the
    // picture, or a null image when it could not be decoded, unless the request was dropped.
    PictureRequest decode(const QString& nativeFile, QSize size, std::function<void(QImage)> done);

private:
    PictureDecoder();
    void answer(const std::shared_ptr<PictureJob>& job, QImage image);

    int m_pending = 0;
    QThreadPool m_pool;
};

} // namespace halvenrow
