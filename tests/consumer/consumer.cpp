// A host of its own for the installed component, using nothing but the public headers: it
// starts the bar on a copy of the sample, clicks the first button and checks that its sentence
// component received the button's text from the publisher.
//
//     halvenrow-consumer BASE
//
// BASE is a writable copy of the installed sample; the bar writes its settings there.

#include <halvenrow/activate.h>
#include <halvenrow/component.h>
#include <halvenrow/error.h>
#include <halvenrow/publisher.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The sample's first button.
const QString kFirstButtonText = QStringLiteral("Νερό");
// Limits one call of waitFor; run waits twice in a row, so a failure can take up to about ten
// seconds to show.
constexpr int kPatienceMs = 5000;

struct Received {
    QString text;
    QString sender;
};

// Appends to a list owned by run, because the factory gives the component itself away. The list
// must outlive every instance.
class RecordingSentence : public halvenrow::Sentence {
public:
    explicit RecordingSentence(QList<Received>& received)
        : m_received(received)
    {
    }

    void Communicate(QString& text, QVariant& sender) override
    {
        m_received.append({text, sender.toString()});
    }

private:
    QList<Received>& m_received;
};

// Tests the condition before the deadline, so a condition that already holds returns at once, and
// one met during the last round of events still counts. Handling events here is what lets the bar
// work while run waits.
bool waitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(kPatienceMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Hidden widgets are passed over, so a button that exists but is not yet on screen keeps the
// caller waiting.
QWidget* shownWidget(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

void click(QWidget* widget)
{
    const QPointF inside = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The release carries NoButton as its button state, since Qt reports the buttons still held
    // after the event; the press above reports the left one as held.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

int fail(const QString& what)
{
    std::fprintf(stderr, "halvenrow-consumer: %s\n", qPrintable(what));
    return 1;
}

int run(const QString& base)
{
    // The component reads and writes the base directory as the current folder, as under the
    // real host.
    if (!QDir::setCurrent(base)) {
        return fail(QStringLiteral("cannot use the base directory %1").arg(base));
    }
    // Declared before the module and the activated object, so it is destroyed after both.
    QList<Received> received;
    halvenrow::Module module;
    // The factory is registered before createObject runs, so it is in place when the bar starts.
    module.hostComponents().registerFactory(halvenrow::kSentenceComponent, [&received] {
        return std::make_unique<RecordingSentence>(received);
    });

    // Declared outside the try block to keep the activated object alive through the click and the
    // checks.
    std::unique_ptr<halvenrow::ComponentObject> activate;
    try {
        activate = halvenrow::createObject(QStringLiteral("Halvenrow.Activate"));
    } catch (const halvenrow::Error& error) {
        return fail(QStringLiteral("Activate failed: %1").arg(error.message()));
    }
    if (dynamic_cast<halvenrow::Activate*>(activate.get()) == nullptr) {
        return fail(QStringLiteral("Halvenrow.Activate is no Activate"));
    }

    QWidget* button = nullptr;
    if (!waitFor([&] { return (button = shownWidget(QStringLiteral("itButton1"))) != nullptr; })) {
        return fail(QStringLiteral("no itButton1 was shown"));
    }
    click(button);
    if (!waitFor([&] { return !received.isEmpty(); })) {
        return fail(QStringLiteral("the click on itButton1 sent no text"));
    }
    const Received& first = received.first();
    // Exactly one text must have arrived by now: a click delivered twice fails even if its first
    // text is right.
    if (received.size() != 1 || first.text != kFirstButtonText ||
        first.sender != halvenrow::kPublisherClsid) {
        return fail(QStringLiteral("the sentence component received \"%1\" from %2 (%3 texts), "
                                   "not \"%4\" from the publisher")
                        .arg(first.text, first.sender)
                        .arg(received.size())
                        .arg(kFirstButtonText));
    }
    std::printf("halvenrow-consumer: itButton1 sent \"%s\" from the publisher\n",
                qPrintable(first.text));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication constructor, which picks the platform plugin. A value set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // Checked after QApplication has taken its own options out of argc: "-platform minimal BASE"
    // leaves a count of 2 and passes.
    if (argc != 2) {
        std::fprintf(stderr, "usage: halvenrow-consumer BASE\n");
        return 2;
    }
    return run(QString::fromLocal8Bit(argv[1]));
}
