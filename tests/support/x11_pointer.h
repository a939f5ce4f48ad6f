#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace halvenrow::testing {

// The pointer of a real X server, moved and pressed through its test extension with xdotool, as
// a person's mouse would: Qt gets each event from the server, finds what lies under the pointer
// and, for a drag, runs the window system's own drag and drop.
//
// The steps are played from a timer, one after another, each once the condition of the one
// before holds. A drag runs an event loop of its own until the button is released; the test's
// code waits outside it, but timers fire inside it, so the steps go on during the drag.
class PointerScript : public QObject {
public:
    // Whether xdotool can be run.
    static bool available();

    // xdotool's arguments for one step ("mousemove", "10", "20", "mousedown", "1"), then what
    // must hold before the next step runs.
    PointerScript& run(QStringList xdotool, QString awaited, std::function<bool()> holds);

    // Plays the steps; returns when the last condition holds, a step failed or a condition did not
    // come true within the time each has. A failed script lets go of the button, so no drag is
    // left running.
    void play(int timeoutPerStepMs = 5000);

    // Empty when every step ran and every condition came true; otherwise what did not.
    QString failure() const { return m_failure; }

private:
    struct Step {
        QStringList xdotool;
        QString awaited;
        std::function<bool()> holds;
    };

    void tick();
    bool runXdotool(const QStringList& arguments);

    QList<Step> m_steps;
    qsizetype m_next = 0;
    bool m_waiting = false;
    qint64 m_waitingSince = 0;
    int m_timeoutPerStepMs = 0;
    bool m_done = false;
    QString m_failure;
};

} // namespace halvenrow::testing
