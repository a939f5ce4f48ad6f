#include "window/failure_notices.h"

#include "window/module_context.h"

#include <halvenrow/error.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace halvenrow {

namespace {

struct KindSentence {
    const char* kind;
    const char16_t* sentence;
};

// What the person or the carer reads first: what did not happen, in Greek. The technical
// message follows on the next line for whoever mends it.
constexpr KindSentence kSentences[] = {
    {"press", u"Το κείμενο του κουμπιού δεν στάλθηκε."},
    {"key", u"Η εντολή του πλήκτρου δεν εκτελέστηκε."},
    {"run", u"Η επιλογή του πίνακα δεν ολοκληρώθηκε."},
    {"close", u"Το κλείσιμο του παραθύρου δεν ολοκληρώθηκε."},
    {"resize", u"Το μέγεθος και η θέση του πίνακα δεν αποθηκεύτηκαν."},
    {"return", u"Ο πίνακας δεν άνοιξε ξανά."},
    {"virtual keyboard", u"Το εικονικό πληκτρολόγιο δεν ειδοποιήθηκε."},
    {"picture", u"Η εικόνα της έννοιας δεν εμφανίστηκε."},
    {"save", u"Η αποθήκευση δεν ολοκληρώθηκε."},
    {"edit", u"Το κείμενο του κουμπιού δεν άλλαξε."},
    {"editor", u"Το κείμενο του επεξεργαστή δεν καταχωρίστηκε."},
    {"colour", u"Το χρώμα του κουμπιού δεν άλλαξε."},
    {"drop", u"Η εικόνα δεν τοποθετήθηκε στο κουμπί."},
    {"language", u"Η επιλογή γλώσσας δεν ολοκληρώθηκε."},
};
constexpr char16_t kAnyOtherKind[] = u"Η ενέργεια δεν ολοκληρώθηκε.";

QString sentenceFor(const QString& kind)
{
    for (const KindSentence& each : kSentences) {
        if (kind == QLatin1String(each.kind)) {
            return QString::fromUtf16(each.sentence);
        }
    }
    return QString::fromUtf16(kAnyOtherKind);
}

QWidget* makeNotice(const QString& message)
{
    // A tooltip-type window is never activated, whatever the window system does with hints: the
    // focused control of the bar keeps the keys of its switch user.
    auto* notice =
        new QWidget(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    notice->setObjectName(QStringLiteral("FailureNotice"));
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowTitle(QStringLiteral("Korvane: Σφάλμα"));
    auto* layout = new QHBoxLayout(notice);
    auto* text = new QLabel(message, notice);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("message"));
    auto* close = new QPushButton(QStringLiteral("Εντάξει"), notice);
    close->setFocusPolicy(Qt::NoFocus);
    QObject::connect(close, &QPushButton::clicked, notice, &QWidget::close);
    layout->addWidget(text, 1);
    layout->addWidget(close);
    notice->resize(420, notice->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        notice->move(area.right() - notice->width() - 16, area.top() + 16);
    }
    return notice;
}

// Closed notices may wait for their deletion a while; they count as dismissed at once.
bool isOpen(const QPointer<QWidget>& notice)
{
    return notice != nullptr && notice->isVisible();
}

} // namespace

FailureNotices::FailureNotices() = default;

FailureNotices::~FailureNotices()
{
    for (const QPointer<QWidget>& notice : std::as_const(m_open)) {
        delete notice.data();
    }
}

QString noticeText(const QString& kind, const QString& detail)
{
    const QString sentence = sentenceFor(kind);
    return detail.isEmpty() ? sentence : sentence + u'\n' + detail;
}

void FailureNotices::report(const QString& kind, const QString& detail)
{
    if (isOpen(m_open.value(kind))) {
        return;
    }
    const QString message = noticeText(kind, detail);
    QWidget* notice = makeNotice(message);
    notice->setProperty("message", message);
    m_open.insert(kind, notice);
    notice->show();
    emit reported(kind, message);
}

QStringList FailureNotices::openKinds() const
{
    QStringList kinds;
    for (auto it = m_open.cbegin(); it != m_open.cend(); ++it) {
        if (isOpen(it.value())) {
            kinds.append(it.key());
        }
    }
    kinds.sort();
    return kinds;
}

QString FailureNotices::messageOf(const QString& kind) const
{
    const QPointer<QWidget> notice = m_open.value(kind);
    return isOpen(notice) ? notice->property("message").toString() : QString();
}

void FailureNotices::dismiss(const QString& kind)
{
    const QPointer<QWidget> notice = m_open.take(kind);
    if (notice != nullptr) {
        notice->close();
    }
}

bool runHandler(const QString& kind, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Error& error) {
        moduleContext().notices().report(kind, error.message());
    } catch (const std::exception& error) {
        moduleContext().notices().report(kind, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Qt cannot carry an exception out of an event handler: it would end the process, and
        // with it the person's only way to ask for help.
        moduleContext().notices().report(
            kind, QStringLiteral("An unexpected failure stopped the action (%1).").arg(kind));
    }
    return false;
}

} // namespace halvenrow
