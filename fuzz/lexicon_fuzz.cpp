// Fuzzes the lexicon read: the input is a whole DBUL.MDB, read through the lexicon reader in its
// child process. libmdb is not instrumented, so coverage guides by the component's side only; a
// crash or hang of the reader must become an Error naming the file, never the end of this process.
// Most inputs are made from the fixtures the way files get damaged: cut short at a page boundary
// or within a page, or with bits flipped where the file describes itself, and the check judges
// whether the reads tell them from the sound fixture.

#include "support/damaged_lexicon.h"
#include "support/fuzz_checks.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using halvenrow::testing::kJetPageSize;

// How far from either end of a page flips fall.
constexpr unsigned kUsedEnd = 1024;

size_t put(const QByteArray& bytes, uint8_t* data, size_t maxSize)
{
    const size_t size = std::min(static_cast<size_t>(bytes.size()), maxSize);
    std::memcpy(data, bytes.constData(), size);
    return size;
}

QByteArray cutShort(const QByteArray& fixture, std::minstd_rand& random)
{
    qsizetype length = static_cast<qsizetype>(random() % static_cast<unsigned>(fixture.size()));
    if (random() % 2 == 0) {
        length -= length % kJetPageSize;
    }
    return fixture.first(length);
}

// A few bits flipped in the pages where the fixture describes itself, on top of those the input
// has flipped already when it is a changed copy of that fixture.
QByteArray flippedWhereItDescribesItself(const QByteArray& fixture, const QByteArray& input,
                                         std::minstd_rand& random)
{
    QByteArray bytes = input.size() == fixture.size() && random() % 2 == 0 ? input : fixture;
    const QList<int> pages = halvenrow::testing::structurePages(fixture);
    for (unsigned flips = 1 + random() % 4; flips > 0; --flips) {
        const int page = pages.at(static_cast<qsizetype>(random() % pages.size()));
        // Definitions fill their pages from the start, rows (the maps among them) from the end;
        // the middle is mostly unused.
        const unsigned within = random() % kUsedEnd;
        const qsizetype at = qsizetype{page} * kJetPageSize +
                             (random() % 2 == 0 ? within : kJetPageSize - 1 - within);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv)
{
    // The child process is watched from the main thread; Qt sees none of the fuzzer's arguments.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    // Never destroyed: the fuzzer ends the process where it likes. Qt keeps the instance.
    new QCoreApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed)
{
    std::minstd_rand random(seed);
    const QList<QByteArray>& fixtures = halvenrow::fuzz::fuzzedLexiconFixtures();
    const QByteArray& fixture = fixtures.at(static_cast<qsizetype>(random() % fixtures.size()));
    if (static_cast<size_t>(fixture.size()) > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    switch (random() % 4) {
    case 0:
        return put(cutShort(fixture, random), data, maxSize);
    case 1:
    case 2: {
        const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        return put(flippedWhereItDescribesItself(fixture, input, random), data, maxSize);
    }
    default:
        return LLVMFuzzerMutate(data, size, maxSize);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    halvenrow::fuzz::abortOnViolations(halvenrow::fuzz::checkLexiconFile(input));
    return 0;
}
