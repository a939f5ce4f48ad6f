/*
 * Puts shell scripts in the place of the lexicon reader and builds the message that a read through
 * them should end in. The script is written into the object's own temporary folder and install()
 * points a ModuleContext at it, so the fake must outlive the reads made through that context.
 * processEnds() stands apart: it polls /proc until a process has gone or a deadline passes.
 */
#include "support/fake_lexicon_reader.h"

#include "window/module_context.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace halvenrow::testing {

FakeLexiconReader::FakeLexiconReader(const std::optional<QByteArray>& script)
{
    // path() then names a file that does not exist, which the "IsMissing" case needs.
    if (!script) {
        return;
    }
    QFile file(path());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n" + *script + '\n') > 0 &&
                file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        << path().toStdString();
}

void FakeLexiconReader::install(ModuleContext& context) const
{
    context.setLexiconReader(path());
    context.setLexiconTimeLimit(kFakeReaderTimeLimit);
}

QString ReaderFaultCase::message(const QString& nativeFile, const QString& program) const
{
    // QString::arg() warns about a text without a place marker, so a complaint without %1 is used
    // as it is.
    const QString what =
        complaint.contains(QLatin1String("%1")) ? complaint.arg(program) : complaint;
    return QStringLiteral("The lexicon \"%1\" %2").arg(QDir::toNativeSeparators(nativeFile), what);
}

void PrintTo(const ReaderFaultCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<ReaderFaultCase>& readerFaults()
{
    // The 0.3 seconds of the "Hangs" complaint are kFakeReaderTimeLimit written out, so the two
    // change together. Its exec runs sleep in the shell's own process, so killing that process
    // leaves no sleeper behind.
    static const std::vector<ReaderFaultCase> faults = {
        {"Crashes", QByteArray("ulimit -c 0\nkill -SEGV $$"),
         "cannot be read: the program that reads it stopped unexpectedly, perhaps because the "
         "file is damaged."},
        {"Hangs", QByteArray("exec sleep 30"),
         "cannot be read: the program that reads it did not answer within 0.3 seconds, perhaps "
         "because the file is damaged."},
        {"ExitsWithAFailure",
         QByteArray("printf 'halvenrow-lexicon 1 %s\\nend\\t0\\n' \"$1\"\nexit 3"),
         "cannot be read: the program that reads it stopped unexpectedly, perhaps because the "
         "file is damaged."},
        {"PrintsGarbage", QByteArray("printf '\\377\\376garbage\\n'"),
         "cannot be read: the answer of the program that reads it cannot be understood."},
        {"StopsInTheMiddle",
         QByteArray("printf 'halvenrow-lexicon 1 %s\\n' \"$1\"\n"
                    "if [ \"$1\" = languages ]; then printf 'Language\\t1\\tA\\tVIS\\n'\n"
                    "else printf 'NatLangRep\\t101\\t4\\tx\\n'; fi"),
         "cannot be read: the answer of the program that reads it cannot be understood."},
        {"AnswersAFault",
         QByteArray("printf 'halvenrow-lexicon 1 %s\\nerror\\tis locked by a test\\nend\\t0\\n' "
                    "\"$1\""),
         "is locked by a test."},
        {"IsMissing", std::nullopt,
         "cannot be read: the program that reads it cannot be started. It was looked for at "
         "\"%1\"."},
    };
    return faults;
}

namespace {

bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "pid (name) state …": the state follows the last parenthesis.
    const QByteArray line = stat.readAll();
    // In "42 (sh) Z 1" the last parenthesis is at 6, so the state is the character at 8. A line
    // too short for this gives '?', which counts as running.
    const qsizetype close = line.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
    return state != 'Z' && state != 'X';
}

} // namespace

bool processEnds(qint64 pid)
{
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    while (processRuns(pid)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

} // namespace halvenrow::testing
