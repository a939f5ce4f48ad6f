/*
 * Plays speech into a private PulseAudio daemon and judges it by what a recorder of the sink's
 * monitor picked up. A test usually notes the current sample count, makes the voice speak, waits
 * for sound after that mark and compares the recording with the same text synthesized directly.
 * Positions are sample indices from the start of the current recording, so they lose their meaning
 * when the server is restarted. Other tests send the text to a WAV file or take the server away
 * and follow the ready, available and unavailable signals.
 */
#include "speech/espeak_voice.h"
#include "speech/speech.h"
#include "support/heard_speech.h"
#include "support/monitor_recording.h"
#include "support/pulse_daemon.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace halvenrow::host {
namespace {

using testing::MonitorRecording;
using testing::PulseDaemon;
namespace heard = testing::heard;

// Sample counts serve as time here: kRate is one second, so kRate / 5 is 200 ms and kRate / 20 is
// 50 ms.
constexpr int kRate = EspeakVoice::kSampleRate;
// An upper bound for a wait, not a fixed delay: qWaitFor returns as soon as its condition holds.
constexpr int kPatienceMs = 10000;

const QString kLongText = QStringLiteral("Θέλω να πάω στην τουαλέτα. Πονάει το κεφάλι μου. "
                                         "Κρυώνω, φέρε μου μια κουβέρτα.");
const QString kWord = QStringLiteral("Βοήθεια");

// Makes the reference audio that recordings are compared with, joining the blocks the voice hands
// to the callback. If the voice cannot be loaded the result is empty, so tests that depend on its
// length assert first that it is not.
heard::Samples synthesized(const QString& text, VoiceStyle style = kMessageVoice)
{
    heard::Samples samples;
    QString error;
    if (EspeakVoice::load(&error)) {
        EspeakVoice::synthesize(text.toUtf8(), style, [&](const int16_t* block, int count) {
            samples.insert(samples.end(), block, block + count);
            return true;
        });
    }
    return samples;
}

// What the voice said about itself, counted on the test's thread.
struct SpeechReports {
    explicit SpeechReports(Speech& speech)
    {
        // With context as the receiver, a signal emitted on another thread is queued to the thread
        // that made this object. Such a count changes only while events are processed, which
        // qWaitFor and qWait do. The connections end when context is destroyed.
        QObject::connect(&speech, &Speech::ready, &context, [this] { ++ready; });
        QObject::connect(&speech, &Speech::available, &context, [this] { ++available; });
        QObject::connect(&speech, &Speech::unavailable, &context, [this](const QString& why) {
            ++unavailable;
            reason = why;
        });
    }

    QObject context;
    int ready = 0;
    int available = 0;
    int unavailable = 0;
    QString reason;
};

// The host's voice through a PulseAudio daemon of the test's own, its sink held at low
// latency by a recorder of its monitor.
class HostSpeech : public ::testing::Test {
protected:
    void SetUp() override { startServer(); }

    // The order matters: the address exists once the daemon runs, and the recorder needs a running
    // server to record from. A test can call this again after stopServer; emplace then ends the
    // old server setting before it makes the new one.
    void startServer()
    {
        QString error;
        ASSERT_TRUE(m_daemon.start(&error)) << error.toStdString();
        m_server.emplace(m_daemon.address());
        m_recording = std::make_unique<MonitorRecording>(QStringLiteral("null.monitor"), kRate, 2);
        ASSERT_TRUE(m_recording->waitUntilRecording(&error)) << error.toStdString();
    }

    void stopServer()
    {
        // The daemon is killed while the recorder is still attached, so the server vanishes from
        // under its clients. m_server stays set until the next startServer replaces it.
        m_daemon.kill();
        m_recording.reset();
    }

    // The first audible sample from the given one on, waiting for it to come.
    std::optional<std::int64_t> heardFrom(std::int64_t from)
    {
        std::optional<std::int64_t> first;
        (void)QTest::qWaitFor(
            [&] {
                // Each poll takes the recording from its beginning, so the index found counts from
                // sample 0 and can be compared with sampleCount. After the patience runs out the
                // result is empty.
                const heard::Samples samples = m_recording->samplesFrom(0);
                first = heard::firstAudible(samples, from, std::int64_t(samples.size()));
                return first.has_value();
            },
            kPatienceMs);
        return first;
    }

    // Everything recorded once the given span of samples from now on is in.
    heard::Samples recordedAfter(std::int64_t samples)
    {
        // The mark is taken at the call, so the span counts from now and not from an earlier cut.
        // On a timeout the caller gets what has been recorded so far.
        const std::int64_t until = m_recording->sampleCount() + samples;
        (void)QTest::qWaitFor([&] { return m_recording->sampleCount() > until; }, kPatienceMs);
        return m_recording->samplesFrom(0);
    }

    // Members are destroyed in reverse order: the recorder goes first, then the server setting,
    // and the daemon last.
    PulseDaemon m_daemon;
    std::optional<testing::PulseServerForProcess> m_server;
    std::unique_ptr<MonitorRecording> m_recording;
};

TEST_F(HostSpeech, aSecondTextCutsOffTheFirstAtOnceAndIsHeardWhole)
{
    const heard::Samples word = synthesized(kWord);
    ASSERT_FALSE(word.empty());
    Speech speech;
    SpeechReports reports(speech);
    speech.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.ready == 1; }, kPatienceMs));

    // The mark is taken before speaking; taken afterwards, it could already lie behind the first
    // sound.
    const std::int64_t longFrom = m_recording->sampleCount();
    speech.speak(kLongText);
    ASSERT_TRUE(heardFrom(longFrom)) << "the long text was not heard";
    // Lets the long text get well under way, so that the next call interrupts running speech and
    // not its first moments.
    QTest::qWait(300);
    const std::int64_t cutAt = m_recording->sampleCount();
    speech.speak(kWord);
    // Leaves room for the whole word plus one second, so a late start or a remainder of the long
    // text would be in the recording too.
    const heard::Samples recorded = recordedAfter(std::int64_t(word.size()) + kRate);

    const std::optional<heard::Cut> cut = heard::findCut(recorded, cutAt, word, kRate);
    ASSERT_TRUE(cut) << "nothing was heard after the cut";
    EXPECT_GT(cut->likeness, 0.8) << "what followed the cut does not sound like the word";
    // Generous bounds, for a busy machine and sanitizers; the benchmark measures the time.
    EXPECT_LT(cut->oldSilent - cutAt, kRate / 5) << "the long text went on after the cut";
    EXPECT_LT(cut->newHeard - cutAt, kRate / 2) << "the word came late";
    // The long text would go on for seconds: all that sounds after the cut is the word.
    const std::optional<std::int64_t> lastSound =
        heard::lastAudible(recorded, cutAt, std::int64_t(recorded.size()));
    ASSERT_TRUE(lastSound);
    // Measured from the first sound of the word, the last sound may come at most the word's own
    // length plus 50 ms later.
    EXPECT_LT(*lastSound - cut->newHeard, std::int64_t(word.size()) + kRate / 20);
    EXPECT_EQ(reports.unavailable, 0) << reports.reason.toStdString();
}

TEST_F(HostSpeech, aTextSpokenBeforeTheVoiceIsReadyIsHeardWhenItIs)
{
    Speech speech;
    SpeechReports reports(speech);
    // Marked before start, since the word may sound as soon as the voice is ready.
    const std::int64_t from = m_recording->sampleCount();
    speech.start();
    speech.speak(kWord);
    EXPECT_TRUE(heardFrom(from)) << "the word was not heard";
    EXPECT_EQ(reports.ready, 1);
}

// The loudness of the samples: their root mean square.
double loudness(const heard::Samples& samples, std::int64_t from, std::int64_t to)
{
    double sum = 0;
    for (std::int64_t i = from; i < to; ++i) {
        sum += double(samples[size_t(i)]) * samples[size_t(i)];
    }
    // An empty range gives 0 instead of a division by zero. The indices are not checked, so the
    // range must lie within the samples.
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The sound that starts after the given sample, up to its last audible sample before a
// quarter of a second of silence.
struct Heard {
    std::int64_t first = 0;
    std::int64_t last = 0;
    double loudness = 0;
};

TEST_F(HostSpeech, theCueVoiceIsFasterAndQuieterThanTheMessageVoice)
{
    Speech speech;
    SpeechReports reports(speech);
    speech.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.ready == 1; }, kPatienceMs));
    const QString text = QStringLiteral("Θέλω να πάω στην τουαλέτα");

    // Marks the position, calls say and follows the sound until it has ended. It checks with
    // EXPECT because the ASSERT macros return without a value, which a lambda returning Heard
    // cannot do.
    const auto hear = [&](const std::function<void()>& say) {
        const std::int64_t from = m_recording->sampleCount();
        say();
        Heard sound;
        const std::optional<std::int64_t> first = heardFrom(from);
        EXPECT_TRUE(first) << "nothing was heard";
        // Without any sound the span starts at the mark, so the measuring below still has a valid
        // index after the failed check.
        sound.first = first.value_or(from);
        heard::Samples recorded;
        std::optional<std::int64_t> last;
        // Until a quarter of a second of silence follows the sound: then it has ended.
        (void)QTest::qWaitFor(
            [&] {
                recorded = m_recording->samplesFrom(0);
                last = heard::lastAudible(recorded, sound.first, std::int64_t(recorded.size()));
                // Polls until more than kRate / 4 samples lie behind the last audible one. A pause
                // of that length inside the text would count as its end, so a text used here must
                // not have one.
                return last && std::int64_t(recorded.size()) - *last > kRate / 4;
            },
            kPatienceMs);
        sound.last = last.value_or(sound.first);
        // The last sample belongs to the sound while loudness stops before its end index, hence
        // the 1.
        sound.loudness = loudness(recorded, sound.first, sound.last + 1);
        return sound;
    };
    const Heard message = hear([&] { speech.speak(text); });
    // After the message has been heard the cue is spoken, not dropped.
    const Heard cue = hear([&] { speech.cue(text); });

    // The limits are ratios, so they do not depend on the text: a message of 2 s asks for a cue
    // shorter than 1.6 s. The lower loudness limit below keeps a nearly silent cue from passing as
    // a quiet one.
    EXPECT_LT(double(cue.last - cue.first), 0.8 * double(message.last - message.first));
    EXPECT_LT(cue.loudness, 0.6 * message.loudness);
    EXPECT_GT(cue.loudness, 0.2 * message.loudness) << "the cue is hardly heard";
}

// What comes after a text that is being spoken: whether it is cut off, and by what.
struct CutCase {
    const char* name;
    bool firstIsCue;
    std::function<void(Speech&)> then;
    // Selects the checks in the test: likeness to the cutter, silence soon after the cut, or the
    // first text heard to its end.
    enum { CutByWord, CutToSilence, NotCut } outcome;
    // The voice in which the reference of the cutter is synthesized. It has to match what the
    // action uses, so the case that cuts in with speak sets kMessageVoice.
    VoiceStyle wordStyle = kCueVoice;
};

// What cuts in: a few words, since one word in the fast cue voice is too short for the shape of
// its loudness to be told from another's with certainty.
const QString kCutter = QStringLiteral("Πονάει το κεφάλι μου");

const CutCase kCutCases[] = {
    {"theNextCueCutsOffACue", true, [](Speech& s) { s.cue(kCutter); }, CutCase::CutByWord},
    {"aPressCutsOffACue", true, [](Speech& s) { s.cutCue(); }, CutCase::CutToSilence},
    {"aMessageCutsOffACue", true, [](Speech& s) { s.speak(kCutter); }, CutCase::CutByWord,
     kMessageVoice},
    {"aCueNeverCutsOffAMessage", false, [](Speech& s) { s.cue(kCutter); }, CutCase::NotCut},
    {"aPressLeavesAMessageAlone", false, [](Speech& s) { s.cutCue(); }, CutCase::NotCut},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CutCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostSpeechCut : public HostSpeech, public ::testing::WithParamInterface<CutCase> {};

INSTANTIATE_TEST_SUITE_P(HostSpeech, HostSpeechCut, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HostSpeechCut, whileATextIsSpoken)
{
    const CutCase& c = GetParam();
    // The reference needs the style the text is really spoken in, since the cue voice is faster
    // and its samples would not line up with a message.
    const VoiceStyle firstStyle = c.firstIsCue ? kCueVoice : kMessageVoice;
    const heard::Samples first = synthesized(kLongText, firstStyle);
    const heard::Samples word = synthesized(kCutter, c.wordStyle);
    ASSERT_FALSE(first.empty());
    Speech speech;
    SpeechReports reports(speech);
    speech.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.ready == 1; }, kPatienceMs));

    const std::int64_t from = m_recording->sampleCount();
    if (c.firstIsCue) {
        speech.cue(kLongText);
    } else {
        speech.speak(kLongText);
    }
    const std::optional<std::int64_t> firstHeard = heardFrom(from);
    ASSERT_TRUE(firstHeard) << "the long text was not heard";
    QTest::qWait(300);
    const std::int64_t cutAt = m_recording->sampleCount();
    c.then(speech);

    switch (c.outcome) {
    case CutCase::CutByWord: {
        const heard::Samples recorded = recordedAfter(std::int64_t(word.size()) + kRate);
        const std::optional<heard::Cut> cut = heard::findCut(recorded, cutAt, word, kRate);
        ASSERT_TRUE(cut) << "nothing was heard after the cut";
        EXPECT_GT(cut->likeness, 0.8) << "what followed the cut does not sound like the word";
        EXPECT_LT(cut->oldSilent - cutAt, kRate / 5) << "the long text went on after the cut";
        break;
    }
    case CutCase::CutToSilence: {
        const heard::Samples recorded = recordedAfter(kRate);
        const std::optional<std::int64_t> last =
            heard::lastAudible(recorded, cutAt, std::int64_t(recorded.size()));
        // When nothing is audible after the cut the distance is 0, which passes; otherwise the
        // sound may run on for less than 200 ms.
        EXPECT_LT(last.value_or(cutAt) - cutAt, kRate / 5) << "the long text went on";
        break;
    }
    case CutCase::NotCut: {
        // The whole text is heard, and nothing after it.
        const std::int64_t length = std::int64_t(first.size());
        // Waits for what is left of the text plus one second. With the first sound at 1000, a
        // length of 100000 and the cut at 10000, that is 91000 samples and kRate more.
        const heard::Samples recorded = recordedAfter(*firstHeard + length - cutAt + kRate);
        // The synthesized text may begin with silence. Skipping it puts both signals at their
        // first audible sample, from where they can be compared.
        const std::optional<std::int64_t> synthesizedFirst = heard::firstAudible(first, 0, length);
        ASSERT_TRUE(synthesizedFirst);
        const std::int64_t audibleLength = length - *synthesizedFirst;
        EXPECT_GT(
            heard::likeness(recorded, *firstHeard, first, *synthesizedFirst, audibleLength, kRate),
            0.8)
            << "what was heard is not the whole long text";
        const std::optional<std::int64_t> last =
            heard::lastAudible(recorded, *firstHeard, std::int64_t(recorded.size()));
        ASSERT_TRUE(last);
        // audibleLength still includes silence at the end of the synthesized text, which the last
        // audible sample does not, so the lower bound allows half a second. The upper bound is
        // tighter, at 100 ms, because the cue must not follow.
        EXPECT_GT(*last - *firstHeard, audibleLength - kRate / 2) << "the text was cut off";
        EXPECT_LT(*last - *firstHeard, audibleLength + kRate / 10) << "something followed it";
        break;
    }
    }
    EXPECT_EQ(reports.unavailable, 0) << reports.reason.toStdString();
}

// The host starts its voice once the bar is painted; a press before that is heard all the same.
TEST_F(HostSpeech, aTextSpokenBeforeTheVoiceStartsIsHeardOnceItHas)
{
    Speech speech;
    const std::int64_t from = m_recording->sampleCount();
    speech.speak(kWord);
    speech.start();
    EXPECT_TRUE(heardFrom(from)) << "the word was not heard";
}

TEST_F(HostSpeech, aTextSpokenBeforeTheVoiceStartsGoesToTheWavFile)
{
    const heard::Samples word = synthesized(kWord);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("speech.wav"));
    Speech speech;
    // The path is set before speak and start, so the waiting text has its destination when the
    // voice begins.
    speech.setWavFile(path);
    speech.speak(kWord);
    speech.start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo(path).size() >= 44 + qsizetype(word.size()) * 2 - 200; },
        kPatienceMs))
        << "the file holds " << QFileInfo(path).size() << " bytes";
}

TEST_F(HostSpeech, aServerThatGoesAwayIsReportedOnceAndSpeechComesBackWithIt)
{
    Speech speech;
    SpeechReports reports(speech);
    speech.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.ready == 1; }, kPatienceMs));

    stopServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.unavailable == 1; }, kPatienceMs));
    EXPECT_TRUE(reports.reason.contains(QLatin1String("sound server")))
        << reports.reason.toStdString();
    // Spoken while no server runs: the failure must not be reported a second time because of a
    // text.
    speech.speak(kWord);
    // Connections are tried again every second meanwhile; each failure is no new report.
    QTest::qWait(2500);
    EXPECT_EQ(reports.unavailable, 1);

    // An ASSERT inside startServer leaves that function only; this macro makes its failure end the
    // test too.
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.available == 1; }, kPatienceMs));
    // The restarted server has a new recorder with its own count, so the position is taken afresh.
    const std::int64_t from = m_recording->sampleCount();
    speech.speak(kWord);
    EXPECT_TRUE(heardFrom(from)) << "the word was not heard on the server that came back";
    EXPECT_EQ(reports.unavailable, 1);
}

TEST_F(HostSpeech, noServerIsReportedWithItsReasonAndEndsAtOnce)
{
    // Made after the fixture's server setting and destroyed before it, so it is the one in force
    // during this test. Nothing listens at this path.
    const testing::PulseServerForProcess nowhere("unix:/nonexistent/halvenrow/native");
    auto speech = std::make_unique<Speech>();
    SpeechReports reports(*speech);
    speech->start();
    speech->speak(kWord);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.unavailable == 1; }, kPatienceMs));
    EXPECT_TRUE(reports.reason.startsWith(QLatin1String("the sound server cannot be reached")))
        << reports.reason.toStdString();
    QElapsedTimer ending;
    ending.start();
    // Ends the voice with a text still unspoken and no server to take it; the destructor must
    // return within a second instead of waiting for a connection.
    speech.reset();
    EXPECT_LT(ending.elapsed(), 1000);
}

TEST_F(HostSpeech, aWavFileGetsTheTextInsteadOfTheServer)
{
    const heard::Samples word = synthesized(kWord);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("speech.wav"));
    Speech speech;
    SpeechReports reports(speech);
    speech.setWavFile(path);
    const std::int64_t from = m_recording->sampleCount();
    speech.start();
    speech.speak(kWord);

    // Synthesis runs far ahead of playback: the whole word is soon in the file.
    QByteArray wav;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Opened and read anew at each poll, since the file may be absent or only partly
            // written at first.
            QFile file(path);
            wav = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return wav.size() >= 44 + qsizetype(word.size()) * 2 - 200;
        },
        kPatienceMs));
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(kRate));
    // Bytes 24 to 27 of the header hold the sample rate and bytes 40 to 43 the size of the data.
    // The Speech object is still alive here, so the size must be right before the voice ends.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));
    heard::Samples written(size_t(wav.size() - 44) / 2);
    qFromLittleEndian<int16_t>(wav.constData() + 44, qsizetype(written.size()), written.data());
    EXPECT_GT(heard::likeness(written, 0, word, 0, std::int64_t(word.size()), kRate), 0.9);
    // Starts at the mark taken before speaking, so silence here means that the word did not reach
    // the server.
    const heard::Samples server = m_recording->samplesFrom(from);
    EXPECT_FALSE(heard::firstAudible(server, 0, std::int64_t(server.size())))
        << "the sound server got the text too";
}

// A WAV path that cannot take a file is reported, and neither blocks nor keeps the voice from
// ending: a FIFO would wait for a reader.
TEST_F(HostSpeech, aWavPathThatTakesNoFileIsReported)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Three ways to fail: a FIFO without a reader, a folder in place of a file, and a file in a
    // folder that does not exist.
    const QString paths[] = {fifo, folder.path(), folder.filePath(QStringLiteral("no/such.wav"))};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        auto speech = std::make_unique<Speech>();
        SpeechReports reports(*speech);
        speech->setWavFile(path);
        speech->start();
        speech->speak(kWord);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.unavailable == 1; }, kPatienceMs));
        EXPECT_TRUE(reports.reason.startsWith(QLatin1String("cannot write the WAV file")))
            << reports.reason.toStdString();
        // The voice must not have announced itself ready before it reported the path.
        EXPECT_EQ(reports.ready, 0);
        speech.reset();
    }
}

} // namespace
} // namespace halvenrow::host
