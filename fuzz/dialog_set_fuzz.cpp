// Fuzzes dialog-set loading from a folder of fuzzed set, label, colour and settings files.

#include "support/fuzz_checks.h"

#include <QApplication>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv)
{
    // The buttons are widgets. Qt sees none of the fuzzer's own arguments.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    // Never destroyed: the fuzzer ends the process where it likes. Qt keeps the instance.
    new QApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    halvenrow::fuzz::abortOnViolations(halvenrow::fuzz::checkDialogSet(input));
    return 0;
}
