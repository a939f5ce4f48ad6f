/*
 * Shows failures in small windows that do not block the program, keyed by kind. runHandler turns
 * an exception into a report; report builds the window and enters it in m_open, and the window's
 * destruction takes the entry out again. The message travels as a property of the window, where
 * messageOf finds it.
 */
#include "common/failure_notices.h"

#include "common/module_context.h"

#include <halvenrow/error.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace halvenrow {

namespace {

QWidget* makeNotice(const QString& message)
{
    // A notice stays above other windows but takes no keyboard focus, so typing goes on where it
    // was.
    auto* notice = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint |
                                            Qt::WindowDoesNotAcceptFocus);
    notice->setObjectName(QStringLiteral("FailureNotice"));
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing has to destroy the notice, because its destroyed signal is what frees the kind for a
    // new report.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowTitle(QStringLiteral("Korvane: Σφάλμα"));
    auto* layout = new QHBoxLayout(notice);
    auto* text = new QLabel(message, notice);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("message"));
    auto* close = new QPushButton(QStringLiteral("OK"), notice);
    close->setFocusPolicy(Qt::NoFocus);
    QObject::connect(close, &QPushButton::clicked, notice, &QWidget::close);
    layout->addWidget(text, 1);
    layout->addWidget(close);
    notice->resize(420, notice->sizeHint().height());
    // Top right corner, 16 pixels in: on an area from 0 to 1919 a notice 420 wide starts at x =
    // 1483. Without a screen it is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        notice->move(area.right() - notice->width() - 16, area.top() + 16);
    }
    return notice;
}

} // namespace

FailureNotices::FailureNotices() = default;

FailureNotices::~FailureNotices()
{
    for (const QPointer<QWidget>& notice : std::as_const(m_open)) {
        delete notice.data();
    }
}

void FailureNotices::report(const QString& kind, const QString& message)
{
    const QPointer<QWidget> open = m_open.value(kind);
    // While a notice of this kind is open, a further report is dropped: the first message stays
    // and reported is not emitted.
    if (open != nullptr) {
        return;
    }
    QWidget* notice = makeNotice(message);
    notice->setProperty("message", message);
    m_open.insert(kind, notice);
    connect(notice, &QObject::destroyed, this, [this, kind] { m_open.remove(kind); });
    notice->show();
    emit reported(kind, message);
}

QStringList FailureNotices::openKinds() const
{
    QStringList kinds;
    for (auto it = m_open.cbegin(); it != m_open.cend(); ++it) {
        if (it.value() != nullptr) {
            kinds.append(it.key());
        }
    }
    kinds.sort();
    return kinds;
}

QString FailureNotices::messageOf(const QString& kind) const
{
    const QPointer<QWidget> notice = m_open.value(kind);
    return notice != nullptr ? notice->property("message").toString() : QString();
}

void FailureNotices::dismiss(const QString& kind)
{
    const QPointer<QWidget> notice = m_open.value(kind);
    if (notice != nullptr) {
        notice->close();
    }
}

// Returns false once a failure has been reported. Exceptions not derived from Error or
// std::exception pass through, and reporting needs a loaded context, since moduleContext() throws
// without one.
bool runHandler(const QString& kind, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Error& error) {
        moduleContext().notices().report(kind, error.message());
    } catch (const std::exception& error) {
        moduleContext().notices().report(kind, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace halvenrow
