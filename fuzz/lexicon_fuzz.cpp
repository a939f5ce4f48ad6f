// Fuzzes the lexicon read: the input is a whole DBUL.MDB, read through the lexicon reader in its
// child process. libmdb is not instrumented, so coverage guides by the component's side only; a
// crash or hang of the reader must become an Error naming the file, never the end of this process.

#include "support/fuzz_checks.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv)
{
    // The child process is watched from the main thread; Qt sees none of the fuzzer's arguments.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    // Never destroyed: the fuzzer ends the process where it likes. Qt keeps the instance.
    new QCoreApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    halvenrow::fuzz::abortOnViolations(halvenrow::fuzz::checkLexiconFile(input));
    return 0;
}
