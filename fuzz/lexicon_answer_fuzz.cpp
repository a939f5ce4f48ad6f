// Fuzzes the component's side of the lexicon reader: the input is the reader's answer, parsed as
// the language and picture windows parse it and built into their rows and concept index.

#include "support/fuzz_checks.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    halvenrow::fuzz::abortOnViolations(halvenrow::fuzz::checkLexiconAnswer(input));
    return 0;
}
