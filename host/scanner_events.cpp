/*
 * Connects the scanner's signals to two outputs that know nothing of each other: JSON objects
 * emitted through HostEvents, and calls on Speech. Each function only makes connections and
 * returns; the work happens later, whenever the scanner emits. The receiving object is the context
 * of its connections, so they end when either side is destroyed and the references held in the
 * lambdas are not used after that.
 */
#include "scanner_events.h"

#include "scanner.h"
#include "script_host.h"
#include "speech/speech.h"

#include <QJsonObject>

namespace halvenrow::host {

namespace {

// Gives the "level" field of a step. With no default label, a compiler can warn when a new level
// has no word here; a value outside the enumeration gives a null string.
QString levelName(ScanLevel level)
{
    switch (level) {
    case ScanLevel::WholeBar:
        return QStringLiteral("bar");
    case ScanLevel::Group:
        return QStringLiteral("group");
    case ScanLevel::Item:
        return QStringLiteral("item");
    }
    return {};
}

QString keyName(SwitchKey key)
{
    switch (key) {
    case SwitchKey::Select:
        return QStringLiteral("select");
    case SwitchKey::Up:
        return QStringLiteral("up");
    case SwitchKey::Right:
        return QStringLiteral("right");
    case SwitchKey::Down:
        return QStringLiteral("down");
    case SwitchKey::Left:
        return QStringLiteral("left");
    }
    return {};
}

} // namespace

void reportScanner(Scanner& scanner, HostEvents& events)
{
    // Every connection keeps its own copy of this lambda, which holds just the two references, so
    // it outlives this function. The insertions replace a field of the same name, so an event must
    // not call a field of its own "event" or "ms".
    const auto report = [&scanner, &events](const QString& name, QJsonObject fields) {
        fields.insert(QStringLiteral("event"), name);
        fields.insert(QStringLiteral("ms"), static_cast<qint64>(scanner.now()));
        emit events.occurred(fields);
    };
    QObject::connect(&scanner, &Scanner::stepped, &events,
                     [report](ScanLevel level, int id, const QString& identifier) {
                         report(QStringLiteral("step"),
                                {{QStringLiteral("level"), levelName(level)},
                                 {QStringLiteral("id"), id},
                                 {QStringLiteral("identifier"), identifier}});
                     });
    // Reported as a step as well, told apart by the level "next", which levelName never gives. The
    // signal carries no id, so a constant is sent.
    QObject::connect(&scanner, &Scanner::handedOn, &events, [report](const QString& identifier) {
        report(QStringLiteral("step"), {{QStringLiteral("level"), QStringLiteral("next")},
                                        {QStringLiteral("id"), 11},
                                        {QStringLiteral("identifier"), identifier}});
    });
    QObject::connect(&scanner, &Scanner::cued, &events, [report](const QString& text) {
        report(QStringLiteral("cue"), {{QStringLiteral("text"), text}});
    });
    QObject::connect(
        &scanner, &Scanner::switched, &events, [report](SwitchKey key, SwitchEdge edge) {
            report(QStringLiteral("switch"),
                   {{QStringLiteral("key"), keyName(key)},
                    {QStringLiteral("state"),
                     edge == SwitchEdge::Down ? QStringLiteral("down") : QStringLiteral("up")}});
        });
    QObject::connect(&scanner, &Scanner::pressCounted, &events, [report](SwitchKey key) {
        report(QStringLiteral("press"), {{QStringLiteral("key"), keyName(key)}});
    });
}

void voiceCues(Scanner& scanner, Speech& speech)
{
    // A step's own cue survives because it is signalled after the step; emitted the other way
    // round, it would be cut off at once.
    QObject::connect(&scanner, &Scanner::stepped, &speech, [&speech] { speech.cutCue(); });
    QObject::connect(&scanner, &Scanner::handedOn, &speech, [&speech] { speech.cutCue(); });
    QObject::connect(&scanner, &Scanner::pressCounted, &speech, [&speech] { speech.cutCue(); });
    QObject::connect(&scanner, &Scanner::cued, &speech,
                     [&speech](const QString& text) { speech.cue(text); });
}

} // namespace halvenrow::host
