#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace halvenrow {

// What a notice of this kind says: a Greek sentence naming what did not happen, then, on a line of
// its own, the failure's technical detail (when there is one).
QString noticeText(const QString& kind, const QString& detail);

// Failures that reach a window's event handler are shown here: a notice that takes no focus and
// blocks nothing, since a modal box would stop a switch user who cannot dismiss it. One notice
// per kind of failure until it is dismissed, so a failing timer cannot flood the screen.
class FailureNotices : public QObject {
    Q_OBJECT

public:
    FailureNotices();
    ~FailureNotices() override;

    void report(const QString& kind, const QString& detail);
    // Notices shown and not yet dismissed, by kind.
    QStringList openKinds() const;
    // The text the notice of this kind shows (noticeText), or nothing when none is open.
    QString messageOf(const QString& kind) const;
    void dismiss(const QString& kind);

signals:
    // With the text the notice shows.
    void reported(const QString& kind, const QString& message);

private:
    // The last notice of each kind; a closed one counts as dismissed until it is replaced.
    QHash<QString, QPointer<QWidget>> m_open;
};

// Runs an event handler and catches whatever it throws at the handler's edge, reporting it
// under kind. Returns false when the handler failed.
bool runHandler(const QString& kind, const std::function<void()>& handler);

} // namespace halvenrow
