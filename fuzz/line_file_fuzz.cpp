// Fuzzes the line-file reader: the input is one file's content.

#include "support/fuzz_checks.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    halvenrow::fuzz::abortOnViolations(halvenrow::fuzz::checkLineFile(input));
    return 0;
}
