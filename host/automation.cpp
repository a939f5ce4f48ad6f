#include "automation.h"

#include "script_answers.h"
#include "script_host.h"

#include "host_prompts.h"
#include "inspection.h"
#include <halvenrow/error.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace halvenrow::host {

namespace {

constexpr int kUnreadableSource = 2;

// --- Output: one compact JSON object a line, flushed at once so a reader sees it as it happens.

void writeObject(const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void writeError(const QString& command, const QString& reason)
{
    writeObject({{QStringLiteral("event"), QStringLiteral("error")},
                 {QStringLiteral("command"), command},
                 {QStringLiteral("reason"), reason}});
}

// --- Input.

// A process started with its standard input closed finds another file at descriptor 0 once Qt
// has opened its own (an event descriptor, which must never be read from here).
bool isStandardInput(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return false;
    }
    const auto type = status.st_mode & S_IFMT;
    return type == S_IFREG || type == S_IFIFO || type == S_IFCHR || type == S_IFSOCK;
}

// The lines of the script as they become available: a file is read whole at once, standard
// input as it arrives, without ever blocking the event loop that the component runs on.
class ScriptInput {
public:
    // Called when a line arrived or the input ended.
    explicit ScriptInput(std::function<void()> changed)
        : m_changed(std::move(changed))
    {
    }

    // False, with the reason, when the source cannot be read.
    bool open(const QString& source, QString* error);
    bool hasLine() const { return !m_lines.isEmpty(); }
    QString takeLine() { return m_lines.takeFirst(); }
    // No line is left and none will come.
    bool atEnd() const { return m_ended && m_lines.isEmpty(); }

private:
    void append(const QByteArray& bytes);
    void addLine(QByteArray bytes);
    void end();
    void readStandardInput();

    std::function<void()> m_changed;
    QByteArray m_partial;
    QStringList m_lines;
    bool m_first = true;
    bool m_ended = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

bool ScriptInput::open(const QString& source, QString* error)
{
    if (source == QLatin1String("-")) {
        if (!isStandardInput(STDIN_FILENO)) {
            end(); // no standard input at all: an empty script
            return true;
        }
        m_notifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readStandardInput(); });
        return true;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the script %1: %2").arg(source, file.errorString());
        return false;
    }
    append(file.readAll());
    end();
    return true;
}

void ScriptInput::readStandardInput()
{
    std::array<char, 4096> buffer{};
    const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count > 0) {
        append(QByteArray(buffer.data(), static_cast<qsizetype>(count)));
        m_changed();
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    end(); // the end of the input, or input that cannot be read any further
}

void ScriptInput::append(const QByteArray& bytes)
{
    m_partial += bytes;
    qsizetype newline = 0;
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        addLine(m_partial.left(newline));
        m_partial.remove(0, newline + 1);
    }
}

void ScriptInput::addLine(QByteArray bytes)
{
    if (bytes.endsWith('\r')) {
        bytes.chop(1);
    }
    QString line = QString::fromUtf8(bytes);
    if (std::exchange(m_first, false) && line.startsWith(QChar(0xfeff))) {
        line.remove(0, 1); // a byte-order mark that an editor put at the start
    }
    m_lines.append(line);
}

void ScriptInput::end()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
    }
    if (!m_partial.isEmpty()) {
        addLine(std::exchange(m_partial, QByteArray()));
    }
    m_ended = true;
    m_changed();
}

// --- Words and numbers of a command.

// Splits at blanks; a word in double quotes may hold blanks, and \" and \\ inside quotes stand
// for " and \.
QStringList splitWords(const QString& text)
{
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (text.at(i) != u'"') {
            while (i < text.size() && !text.at(i).isSpace()) {
                word += text.at(i++);
            }
            words.append(word);
            continue;
        }
        ++i;
        bool closed = false;
        while (i < text.size()) {
            const QChar c = text.at(i++);
            if (c == u'"') {
                closed = true;
                break;
            }
            if (c == u'\\' && i < text.size() && (text.at(i) == u'"' || text.at(i) == u'\\')) {
                word += text.at(i++);
            } else {
                word += c;
            }
        }
        if (!closed) {
            throw Error(QStringLiteral("a quoted word has no closing quote"));
        }
        words.append(word);
    }
    return words;
}

// The text of a command that takes the rest of its line: as written, or, in double quotes,
// what the quotes hold (so that blanks at its edges or an empty text can be given).
QString restText(const QString& rest)
{
    if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"')) {
        const QStringList words = splitWords(rest);
        if (words.size() == 1) {
            return words.first();
        }
    }
    return rest;
}

long long integerArgument(const QString& word, long long lowest, long long highest,
                          const QString& what)
{
    bool ok = false;
    const long long value = word.toLongLong(&ok);
    if (!ok) {
        throw Error(QStringLiteral("%1 is not a whole number: %2").arg(what, word));
    }
    if (value < lowest || value > highest) {
        throw Error(QStringLiteral("%1 is out of range (%2 … %3): %4")
                        .arg(what)
                        .arg(lowest)
                        .arg(highest)
                        .arg(word));
    }
    return value;
}

int16_t int16Argument(const QString& word, const QString& what)
{
    return static_cast<int16_t>(integerArgument(word, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max(), what));
}

int32_t int32Argument(const QString& word, const QString& what)
{
    return static_cast<int32_t>(integerArgument(word, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max(), what));
}

int countArgument(const QString& word, const QString& what)
{
    return static_cast<int>(integerArgument(word, 0, std::numeric_limits<int>::max(), what));
}

float twipsArgument(const QString& word, const QString& what)
{
    bool ok = false;
    const float value = word.toFloat(&ok);
    if (!ok) {
        throw Error(QStringLiteral("%1 is not a number of twips: %2").arg(what, word));
    }
    return value;
}

// --- The host's own windows.

// Every text the window shows, in the order its controls were made: labels, buttons, each entry
// of a list, spin boxes, and the accessible name of any other control that has one.
QJsonArray shownTexts(const QWidget& window)
{
    QJsonArray texts;
    const auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty()) {
            texts.append(text);
        }
    };
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            add(label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            add(button->text());
        } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            for (int i = 0; i < list->count(); ++i) {
                add(list->itemText(i));
            }
        } else if (const auto* spinBox = qobject_cast<const QAbstractSpinBox*>(control)) {
            add(spinBox->text());
        } else {
            add(control->accessibleName());
        }
    }
    return texts;
}

// --- The commands.

// Runs the script's commands one at a time on its own event loop.
class ScriptRunner {
public:
    explicit ScriptRunner(ScriptHost& host)
        : m_host(host)
        , m_input([this] { schedule(); })
    {
    }

    int run(const QString& source);
    // The answers queued for the component's next questions.
    const std::shared_ptr<AnswerQueue>& answers() const { return m_answers; }

private:
    using Handler = void (ScriptRunner::*)(const QStringList& words, const QString& rest);
    struct Command {
        const char* name;
        const char* arguments; // as the usage shows them
        int fewest;            // words after the name; -1: the rest of the line as one text
        int most;              // -1: no limit
        Handler handler;
    };
    static const std::array<Command, 16> kCommands;

    void schedule();
    void step();
    void execute(const QString& line);
    void finish(int status);
    // The host's own window of that name on the screen, or nullptr.
    QWidget* hostWindow(const QString& name) const;

    void configure(const QStringList& words, const QString& rest);
    void scanner(const QStringList& words, const QString& rest);
    void key(const QStringList& words, const QString& rest);
    void keyUp(const QStringList& words, const QString& rest);
    void click(const QStringList& words, const QString& rest);
    void rightClick(const QStringList& words, const QString& rest);
    void select(const QStringList& words, const QString& rest);
    void drag(const QStringList& words, const QString& rest);
    void close(const QStringList& words, const QString& rest);
    void resize(const QStringList& words, const QString& rest);
    void move(const QStringList& words, const QString& rest);
    void answer(const QStringList& words, const QString& rest);
    void wait(const QStringList& words, const QString& rest);
    void query(const QStringList& words, const QString& rest);
    void quit(const QStringList& words, const QString& rest);
    void help(const QStringList& words, const QString& rest);

    ScriptHost& m_host;
    std::shared_ptr<AnswerQueue> m_answers = std::make_shared<AnswerQueue>();
    ScriptInput m_input;
    QObject m_timers; // owns the timers of this run, which end with it
    QEventLoop m_loop;
    bool m_scheduled = false;
    bool m_running = false;
    bool m_waiting = false;
    bool m_finished = false;
    int m_status = 0;
};

const std::array<ScriptRunner::Command, 16> ScriptRunner::kCommands{{
    {"configure", "<text>", -1, -1, &ScriptRunner::configure},
    {"scanner", "SetColor|Timer|NextVK|CloseVK|HideVK|auto|switch|calibrate …", 1, 4,
     &ScriptRunner::scanner},
    {"key", "<window> <keys>", 2, -1, &ScriptRunner::key},
    {"keyup", "<window> <keys>", 2, -1, &ScriptRunner::keyUp},
    {"click", "<window> <control>", 2, 2, &ScriptRunner::click},
    {"rclick", "<window> <control>", 2, 2, &ScriptRunner::rightClick},
    {"select", "<window> <list> <row>", 3, 3, &ScriptRunner::select},
    {"drag", "<window> <list> <row> <window> <control>", 5, 5, &ScriptRunner::drag},
    {"close", "<window>", 1, 1, &ScriptRunner::close},
    {"resize", "<window> <width> <height>", 3, 3, &ScriptRunner::resize},
    {"move", "<window> <left> <top>", 3, 3, &ScriptRunner::move},
    {"answer", "yes|no|ok|cancel|colour <n>|text \"…\"", 0, -1, &ScriptRunner::answer},
    {"wait", "<ms>", 1, 1, &ScriptRunner::wait},
    {"query", "windows | host | <window> <control>|window [<property> …]", 1, -1,
     &ScriptRunner::query},
    {"quit", "[<status>]", 0, 1, &ScriptRunner::quit},
    {"help", "", 0, 0, &ScriptRunner::help},
}};

int ScriptRunner::run(const QString& source)
{
    QString error;
    if (!m_input.open(source, &error)) {
        std::fprintf(stderr, "halvenrow-host: %s\n", qPrintable(error));
        m_host.quit(kUnreadableSource);
        return kUnreadableSource;
    }
    schedule();
    const int loopStatus = m_loop.exec();
    if (!m_finished) {
        return loopStatus; // the application ended the loop: it is quitting with its own status
    }
    m_host.quit(m_status);
    return m_status;
}

// The next command runs from the event loop, so that whatever the last one started (deferred
// deletions, timers that are due, window-system events) is handled first.
void ScriptRunner::schedule()
{
    if (m_scheduled || m_waiting || m_finished) {
        return;
    }
    m_scheduled = true;
    QTimer::singleShot(0, &m_timers, [this] { step(); });
}

void ScriptRunner::step()
{
    m_scheduled = false;
    // A command that waits for the window system runs the event loop; the next command must
    // not start inside it.
    if (m_running || m_waiting || m_finished) {
        return;
    }
    if (!m_input.hasLine()) {
        if (m_input.atEnd()) {
            finish(0);
        }
        return; // the input calls again when the next line arrives
    }
    m_running = true;
    execute(m_input.takeLine());
    m_running = false;
    schedule();
}

void ScriptRunner::finish(int status)
{
    m_finished = true;
    m_status = status;
    m_loop.exit();
}

void ScriptRunner::execute(const QString& line)
{
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(u'#')) {
        return;
    }
    qsizetype nameEnd = 0;
    while (nameEnd < text.size() && !text.at(nameEnd).isSpace()) {
        ++nameEnd;
    }
    const QString name = text.left(nameEnd);
    const QString rest = text.mid(nameEnd).trimmed();
    try {
        const auto command =
            std::find_if(kCommands.begin(), kCommands.end(),
                         [&name](const Command& each) { return name == QLatin1String(each.name); });
        if (command == kCommands.end()) {
            throw Error(QStringLiteral("unknown command %1 (help lists the commands)").arg(name));
        }
        QStringList words;
        if (command->fewest >= 0) {
            words = splitWords(rest);
            const auto count = words.size();
            if (count < command->fewest || (command->most >= 0 && count > command->most)) {
                throw Error(
                    QStringLiteral("usage: %1 %2")
                        .arg(QLatin1String(command->name), QString::fromUtf8(command->arguments))
                        .trimmed());
            }
        }
        (this->*(command->handler))(words, rest);
    } catch (const Error& error) {
        writeError(text, error.message());
    } catch (const std::exception& error) {
        writeError(text, QString::fromUtf8(error.what()));
    }
}

void ScriptRunner::configure(const QStringList& /*words*/, const QString& rest)
{
    m_host.configure(restText(rest));
}

QWidget* ScriptRunner::hostWindow(const QString& name) const
{
    for (QWidget* window : m_host.shownWindows()) {
        if (window->objectName() == name) {
            return window;
        }
    }
    return nullptr;
}

void ScriptRunner::scanner(const QStringList& words, const QString& rest)
{
    const QString& call = words.first();
    const QStringList arguments = words.mid(1);
    const auto expect = [&](qsizetype count, const char* usage) {
        if (arguments.size() != count) {
            throw Error(QStringLiteral("usage: scanner %1 %2")
                            .arg(call, QString::fromUtf8(usage))
                            .trimmed());
        }
    };
    // "self" stands for the identifier of the host's scannable component; the host resolves it.
    if (call == QLatin1String("SetColor")) {
        expect(3, "<bgColor> <fgColor> <mode>");
        m_host.scannerSetColor(int32Argument(arguments.at(0), QStringLiteral("bgColor")),
                               int32Argument(arguments.at(1), QStringLiteral("fgColor")),
                               int16Argument(arguments.at(2), QStringLiteral("mode")));
    } else if (call == QLatin1String("Timer")) {
        expect(3, "<id> <clsid|self> <nType>");
        m_host.scannerTimer(int16Argument(arguments.at(0), QStringLiteral("id")), arguments.at(1),
                            int16Argument(arguments.at(2), QStringLiteral("nType")));
    } else if (call == QLatin1String("NextVK")) {
        expect(1, "<clsid|self>");
        m_host.scannerNextVK(arguments.at(0));
    } else if (call == QLatin1String("CloseVK")) {
        expect(0, "");
        m_host.scannerCloseVK();
    } else if (call == QLatin1String("HideVK")) {
        expect(0, "");
        m_host.scannerHideVK();
    } else if (call == QLatin1String("auto")) {
        expect(1, "on|off");
        if (arguments.at(0) != QLatin1String("on") && arguments.at(0) != QLatin1String("off")) {
            throw Error(QStringLiteral("usage: scanner auto on|off"));
        }
        m_host.setAutomaticScanning(arguments.at(0) == QLatin1String("on"));
    } else if (call == QLatin1String("switch")) {
        expect(1, "<hold ms>");
        const int hold = countArgument(arguments.at(0), QStringLiteral("hold"));
        m_host.pressSwitch(true);
        // Held while the event loop runs, as a person holds it; the next command waits.
        m_waiting = true;
        QTimer::singleShot(hold, Qt::PreciseTimer, &m_timers,
                           [this, line = QStringLiteral("scanner ") + rest] {
                               try {
                                   m_host.pressSwitch(false);
                               } catch (const Error& error) {
                                   writeError(line, error.message());
                               }
                               m_waiting = false;
                               schedule();
                           });
    } else if (call == QLatin1String("calibrate")) {
        expect(0, "");
        m_host.calibrate();
    } else {
        throw Error(QStringLiteral("unknown scanner call %1 (SetColor, Timer, NextVK, CloseVK, "
                                   "HideVK, auto, switch or calibrate)")
                        .arg(call));
    }
}

void ScriptRunner::key(const QStringList& words, const QString& /*rest*/)
{
    const QString keys = words.mid(1).join(u' ');
    if (QWidget* own = hostWindow(words.first())) {
        inspection::pressKey(*own, keys);
    } else {
        inspection::pressKey(words.first(), keys);
    }
}

void ScriptRunner::keyUp(const QStringList& words, const QString& /*rest*/)
{
    inspection::releaseKey(words.first(), words.mid(1).join(u' '));
}

void ScriptRunner::click(const QStringList& words, const QString& /*rest*/)
{
    if (QWidget* own = hostWindow(words.at(0))) {
        inspection::click(*own, words.at(1));
    } else {
        inspection::click(words.at(0), words.at(1));
    }
}

void ScriptRunner::rightClick(const QStringList& words, const QString& /*rest*/)
{
    inspection::rightClick(words.at(0), words.at(1));
}

void ScriptRunner::select(const QStringList& words, const QString& /*rest*/)
{
    inspection::selectRow(words.at(0), words.at(1),
                          countArgument(words.at(2), QStringLiteral("row")));
}

void ScriptRunner::drag(const QStringList& words, const QString& /*rest*/)
{
    inspection::drag(words.at(0), words.at(1), countArgument(words.at(2), QStringLiteral("row")),
                     words.at(3), words.at(4));
}

void ScriptRunner::close(const QStringList& words, const QString& /*rest*/)
{
    inspection::close(words.first());
}

void ScriptRunner::resize(const QStringList& words, const QString& /*rest*/)
{
    inspection::resize(words.at(0), twipsArgument(words.at(1), QStringLiteral("width")),
                       twipsArgument(words.at(2), QStringLiteral("height")));
}

void ScriptRunner::move(const QStringList& words, const QString& /*rest*/)
{
    inspection::move(words.at(0), twipsArgument(words.at(1), QStringLiteral("left")),
                     twipsArgument(words.at(2), QStringLiteral("top")));
}

void ScriptRunner::answer(const QStringList& /*words*/, const QString& rest)
{
    m_answers->push_back(ScriptAnswer::parse(rest));
}

void ScriptRunner::wait(const QStringList& words, const QString& /*rest*/)
{
    const int ms = countArgument(words.first(), QStringLiteral("ms"));
    m_waiting = true;
    QTimer::singleShot(ms, Qt::PreciseTimer, &m_timers, [this] {
        m_waiting = false;
        schedule();
    });
}

void ScriptRunner::query(const QStringList& words, const QString& /*rest*/)
{
    if (words.first() == QLatin1String("host")) {
        if (words.size() != 1) {
            throw Error(QStringLiteral("usage: query host"));
        }
        QJsonArray windows;
        for (const QWidget* window : m_host.shownWindows()) {
            windows.append(QJsonObject{{QStringLiteral("name"), window->objectName()},
                                       {QStringLiteral("caption"), window->windowTitle()},
                                       {QStringLiteral("texts"), shownTexts(*window)}});
        }
        writeObject({{QStringLiteral("host"), windows}});
        return;
    }
    if (words.first() == QLatin1String("windows")) {
        if (words.size() != 1) {
            throw Error(QStringLiteral("usage: query windows"));
        }
        QJsonArray windows;
        for (const inspection::WindowInfo& window : inspection::loadedWindows()) {
            windows.append(QJsonObject{{QStringLiteral("name"), window.name},
                                       {QStringLiteral("visible"), window.visible}});
        }
        writeObject({{QStringLiteral("windows"), windows}});
        return;
    }
    if (words.size() < 2) {
        throw Error(QStringLiteral("usage: query <window> <control>|window [<property> …]"));
    }
    QJsonObject answer = inspection::query(words.at(0), words.at(1), words.mid(2));
    answer.insert(QStringLiteral("window"), words.at(0));
    answer.insert(QStringLiteral("control"), words.at(1));
    writeObject(answer);
}

void ScriptRunner::quit(const QStringList& words, const QString& /*rest*/)
{
    finish(words.isEmpty() ? 0
                           : static_cast<int>(
                                 integerArgument(words.first(), 0, 255, QStringLiteral("status"))));
}

void ScriptRunner::help(const QStringList& /*words*/, const QString& /*rest*/)
{
    QJsonArray commands;
    for (const Command& command : kCommands) {
        commands.append(QStringLiteral("%1 %2")
                            .arg(QLatin1String(command.name), QString::fromUtf8(command.arguments))
                            .trimmed());
    }
    writeObject({{QStringLiteral("commands"), commands}});
}

} // namespace

int runScript(ScriptHost& host, const QString& source)
{
    // Tied to the host's events object, not to this run: what the host and the component do
    // while the host shuts down after the script is reported as well.
    QObject::connect(&host.events(), &HostEvents::occurred, &host.events(), &writeObject);
    try {
        inspection::onNotice(&host.events(), [](const QString& text) {
            writeObject({{QStringLiteral("event"), QStringLiteral("message")},
                         {QStringLiteral("text"), text}});
        });
    } catch (const Error& error) {
        writeError(QString(), error.message());
    }
    ScriptRunner runner(host);
    try {
        // No box waits on a screen nobody looks at: the script answers every question.
        installHostPrompts(std::make_unique<ScriptAnswers>(runner.answers(), &writeObject));
    } catch (const Error& error) {
        writeError(QString(), error.message());
    }
    return runner.run(source);
}

} // namespace halvenrow::host
