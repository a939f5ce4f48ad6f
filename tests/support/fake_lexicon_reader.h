#pragma once

// Lexicon readers of the tests' own, in place of halvenrow-lexicon-reader: shell scripts in a
// temporary folder that crash, hang or answer wrongly, for the process boundary and the windows
// that read the lexicon through it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

namespace halvenrow {
class ModuleContext;
}

namespace halvenrow::testing {

// The time limit the fakes run under: long enough for a shell to start, short enough that the
// ones that hang do not slow the tests.
constexpr std::chrono::milliseconds kFakeReaderTimeLimit{300};

// A script run as /bin/sh with the reader's arguments; nothing: no program at the path.
class FakeLexiconReader {
public:
    explicit FakeLexiconReader(const std::optional<QByteArray>& script);
    QString path() const { return m_folder.filePath(QStringLiteral("fake-reader")); }
    // A file beside the script, where a script may leave what the test looks at.
    QString besideIt(const QString& name) const { return m_folder.filePath(name); }
    // The loaded component reads through this reader, with kFakeReaderTimeLimit.
    void install(ModuleContext& context) const;

private:
    QTemporaryDir m_folder;
};

struct ReaderFaultCase {
    const char* name;
    std::optional<QByteArray> script;
    // What the message says after the file's name; "%1" stands for the program's path.
    QString complaint;

    // The whole message for the file, read through the reader at that path.
    QString message(const QString& nativeFile, const QString& program) const;
};

void PrintTo(const ReaderFaultCase& c, std::ostream* out);

// A reader that crashes, hangs, exits with a failure, prints garbage, stops in the middle of
// its answer, answers a fault of its own, and one that is missing.
const std::vector<ReaderFaultCase>& readerFaults();

// Whether the process with that id ends (is gone, or dead but not yet reaped) within a few
// seconds: a killed process ends soon after the signal, not at once.
bool processEnds(qint64 pid);

} // namespace halvenrow::testing
