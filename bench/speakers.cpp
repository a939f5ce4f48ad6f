/*
 * Describes the programs the benchmarks start and runs one as a child process with its input and
 * output piped. Each factory function fills a SpeakerKind with the command line, the ready line
 * and, for programs that speak, a function turning a text into an input line. SpeakerProcess takes
 * such a description: start() launches it and reads output until the ready line appears, and
 * press() then writes to its standard input. For the host, the dialog set has to be written into
 * the base folder before the start, since its presses name buttons and not texts.
 */
#include "speakers.h"

#include "codec/cp1253.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace halvenrow::bench {

namespace {

constexpr int kReadyPatienceMs = 20000;

const QString kLabelFile = QStringLiteral("Dialog Sets/Halven/Urgent.set.lab");

} // namespace

QString textOf(Text text)
{
    return text == Text::Long
               ? QStringLiteral("Θέλω να πάω στην τουαλέτα. Πονάει το κεφάλι μου. Κρυώνω, "
                                "φέρε μου μια κουβέρτα. Διψάω, θέλω ένα ποτήρι νερό.")
               : QStringLiteral("Βοήθεια");
}

SpeakerKind hostSpeaker(const QString& base)
{
    return {QStringLiteral("host"),
            QStringLiteral(HALVENROW_HOST),
            {QStringLiteral("--base"), base, QStringLiteral("--mode"), QStringLiteral("direct"),
             QStringLiteral("--script"), QStringLiteral("-")},
            "DialogHorA painted",
            [](Text text) -> QByteArray {
                // The buttons match the label order in writeSpeakerDialogSet: label 1 is the long
                // text and label 5 the word, so both places must change together.
                return text == Text::Long ? "click DialogHorA itButton1\n"
                                          : "click DialogHorA itButton5\n";
            }};
}

SpeakerKind yardstickSpeaker()
{
    return {QStringLiteral("yardstick"),
            QStringLiteral(HALVENROW_SPEECH_YARDSTICK),
            {},
            "ready",
            [](Text text) { return textOf(text).toUtf8() + '\n'; }};
}

SpeakerKind oneWindow()
{
    return {QStringLiteral("one window"),
            QStringLiteral(HALVENROW_ONE_WINDOW),
            {},
            "window painted",
            nullptr};
}

SpeakerKind textWindow()
{
    return {QStringLiteral("text window"),
            QStringLiteral(HALVENROW_ONE_WINDOW),
            {textOf(Text::Word)},
            "window painted",
            nullptr};
}

SpeakerKind barOnly(const QString& base)
{
    return {QStringLiteral("bar only"),
            QStringLiteral(HALVENROW_BAR_ONLY),
            {base},
            "DialogHorA painted",
            nullptr};
}

bool writeSpeakerDialogSet(const QString& base)
{
    // One label per line, encoded as Windows-1253. The file's folder must already exist under the
    // base, because QFile creates no directories; opening then fails and the result is false.
    QStringList labels{
        textOf(Text::Long),          QStringLiteral("Φαγητό"), QStringLiteral("Τουαλέτα"),
        QStringLiteral("Πονάω"),     textOf(Text::Word),       QStringLiteral("Ναι"),
        QStringLiteral("Όχι"),       QStringLiteral("Κρυώνω"), QStringLiteral("Ζεσταίνομαι"),
        QStringLiteral("Κουράστηκα")};
    QFile file(QDir(base).filePath(kLabelFile));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(
               cp1253::encode(labels.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).bytes) >
               0;
}

SpeakerProcess::SpeakerProcess(SpeakerKind kind, const QByteArray& pulseServer)
    : m_kind(std::move(kind))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(pulseServer));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_process.setProcessEnvironment(environment);
    // With both streams merged, the ready line is found on either one, and error messages end up
    // in the text that start() reports on failure.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

SpeakerProcess::~SpeakerProcess()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    // End of input comes first as the request to quit; a program still running after 10 seconds is
    // killed and waited for.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool SpeakerProcess::start(QString* error)
{
    // Taken before the launch, so that readyAt() minus startedAt() includes creating the process.
    m_startedAt = Clock::now();
    m_process.start(m_kind.program, m_kind.arguments);
    if (!m_process.waitForStarted()) {
        *error = m_kind.program + QStringLiteral(": ") + m_process.errorString();
        return false;
    }
    QByteArray output;
    const QDeadlineTimer deadline(kReadyPatienceMs);
    while (!deadline.hasExpired()) {
        // Buffered lines are used up before waiting again, since waitForReadyRead() returns only
        // for new data.
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            output += line + '\n';
            if (line.endsWith(m_kind.readyLine)) {
                m_readyAt = Clock::now();
                return true;
            }
        }
        if (!m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            break;
        }
    }
    *error = QStringLiteral("%1 did not get ready: %2")
                 .arg(m_kind.name, QString::fromLocal8Bit(output.right(2000)));
    return false;
}

// Needs a kind with a pressLine; calling an empty std::function throws.
Clock::time_point SpeakerProcess::press(Text text)
{
    m_process.readAll(); // what it said meanwhile, so that its output never fills up
    const Clock::time_point at = Clock::now();
    m_process.write(m_kind.pressLine(text));
    // Pushes the buffered line into the pipe now, as no event loop runs here to do it.
    m_process.waitForBytesWritten();
    return at;
}

} // namespace halvenrow::bench
