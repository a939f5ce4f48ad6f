#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace halvenrow::bench {

using Clock = std::chrono::steady_clock;

// The two texts of the speech benchmarks: a long one that is cut off, and the word that cuts.
enum class Text { Long, Word };

QString textOf(Text text);

// A program the benchmarks start and drive through its standard input.
struct SpeakerKind {
    QString name;
    QString program;
    QStringList arguments;
    // The end of the line the program writes once it can take a press.
    QByteArray readyLine;
    // What its standard input is given for a press of a text; empty for a program that
    // speaks nothing.
    std::function<QByteArray(Text)> pressLine;
};

// The reference host in direct use on the base folder, its first button saying the long text
// and its fifth the word, driven through its automation channel.
SpeakerKind hostSpeaker(const QString& base);
// The benchmark's own minimal espeak-ng and libpulse-simple player.
SpeakerKind yardstickSpeaker();
// A Qt program that shows one window and nothing else.
SpeakerKind oneWindow();
// The same window showing one line of text in the bar's label font.
SpeakerKind textWindow();
// A Qt program that creates the component's bar in the base folder and nothing else.
SpeakerKind barOnly(const QString& base);

// Writes the dialog set of the host speaker into a base folder copied from the sample.
bool writeSpeakerDialogSet(const QString& base);

// One run of a speaker program, ended when the object goes.
class SpeakerProcess {
public:
    SpeakerProcess(SpeakerKind kind, const QByteArray& pulseServer);
    ~SpeakerProcess();
    SpeakerProcess(const SpeakerProcess&) = delete;
    SpeakerProcess& operator=(const SpeakerProcess&) = delete;

    // Starts the program and waits until it is ready; false with the reason in error.
    bool start(QString* error);
    Clock::time_point startedAt() const { return m_startedAt; }
    Clock::time_point readyAt() const { return m_readyAt; }

    // The moment the press went out.
    Clock::time_point press(Text text);

private:
    SpeakerKind m_kind;
    QProcess m_process;
    Clock::time_point m_startedAt;
    Clock::time_point m_readyAt;
};

} // namespace halvenrow::bench
