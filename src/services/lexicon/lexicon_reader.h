#pragma once

// The lexicon reader (halvenrow-lexicon-reader) run on one file in a child process: every read of
// the lexicon goes through it, because libmdb, which it links, trusts the pages it reads and may
// crash or hang on a damaged file.

#include "lexicon/lexicon_rows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

namespace halvenrow {

class ReadableFile;

// How long one read may take before the reader is killed.
constexpr std::chrono::milliseconds kLexiconTimeLimit{10'000};
// Far more than the answer for any lexicon: a reader that writes more is not answering.
constexpr qint64 kLexiconAnswerLimit = qint64{256} << 20;

// What keeps the file at that path from being handed to the reader ("does not exist",
// "cannot be read: it is not a file"), or nothing for a regular file or a link to one. Looks at
// the path without opening it: opening a FIFO blocks until something writes to it.
std::optional<QString> notReadableAsLexicon(const QString& nativeFile);

class LexiconReader {
public:
    // The loaded component's choice of program and time limit; without a component, or where it
    // chose none, the reader installed with the component and the limit above.
    static LexiconReader current();
    // halvenrow-lexicon-reader where it is installed (and built) relative to the file that holds
    // this code: the component's library, or the program it is linked into.
    static QString installedWithThisCode();

    LexiconReader(QString program, std::chrono::milliseconds timeLimit,
                  qint64 answerLimit = kLexiconAnswerLimit);

    // The table "Language" in stored order, and the rows the picture window needs for one symbol
    // language (lexicon.h). Throw Error naming the file for what the reader found wrong with it,
    // as answer() does, when its answer cannot be understood, and at once, without starting the
    // reader, for what notReadableAsLexicon() finds.
    QList<LanguageRow> languages(const QString& nativeFile) const;
    PictureTables pictures(const QString& nativeFile, int16_t visLangId) const;

    // The reader's whole standard output for these arguments once it exited normally with 0.
    // Throws Error naming the file when it cannot be started, crashes, exits otherwise, has not
    // finished within the time limit (it is killed with what it started, and reaped) or writes
    // more than the answer limit. Never waits longer than the time limit and a moment to reap.
    // The reader is told this process's id, and dies with it. A file handed over stays open in
    // the reader, under the name "/dev/fd/<descriptor>".
    QByteArray answer(const QStringList& arguments, const QString& nativeFile,
                      const ReadableFile* handedOver = nullptr) const;

    const QString& program() const { return m_program; }

private:
    QString m_program;
    std::chrono::milliseconds m_timeLimit;
    qint64 m_answerLimit;
};

} // namespace halvenrow
