// halvenrow-lexicon-reader: reads the tables of one lexicon file and writes them on its standard
// output as one answer (construction/lexicon_answer.h), then exits with 0. What it finds wrong
// with the file is part of the answer. The component runs it in a child process with a time
// limit, so that libmdb crashing or hanging on a damaged file cannot take the bar with it, and
// the reader ends when the component's process ends.
//
//     halvenrow-lexicon-reader languages FILE
//     halvenrow-lexicon-reader pictures FILE VISLANGID

#include "lexicon/lexicon_answer.h"
#include "lexicon_file.h"

#include <QByteArray>
#include <QFile>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVENROW_READER_UNDER_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HALVENROW_READER_UNDER_ASAN
#endif

namespace {

// The component kills a reader that takes longer than its time limit, and a reader dies with
// the component's process; this ends one that spins all the same.
constexpr rlim_t kProcessorSeconds = 120;

// Killed when the process that started it ends, so that a reader blocked or spinning on a
// damaged file never outlives the component. The component passes its process id: a reader
// whose component ended before the request above took effect has been handed to another
// parent, and ends at once.
bool bindToParent()
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        return false;
    }
    const char* parent = std::getenv(halvenrow::kLexiconParentVariable);
    return parent == nullptr || QByteArray(parent).toLongLong() == ::getppid();
}

// Variables of libmdb that would make it look for the file elsewhere, write debugging output
// or hand text over in another encoding than the UTF-8 of the answer.
void ignoreLibraryVariables()
{
    for (const char* variable : {"MDBOPTS", "MDBICONV", "MDBPATH"}) {
        ::unsetenv(variable);
    }
}

void limitResources()
{
    const rlimit processor{kProcessorSeconds, kProcessorSeconds};
    setrlimit(RLIMIT_CPU, &processor);
    // A crash on a damaged file leaves no core file in the current folder.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
#ifndef HALVENROW_READER_UNDER_ASAN
    // Address space enough for the largest lexicon many times over, so that a damaged file that
    // makes libmdb allocate without end fails here instead of exhausting the machine's memory.
    // Not under AddressSanitizer, which reserves terabytes of it for its shadow memory.
    constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
    const rlimit addressSpace{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &addressSpace);
#endif
}

std::optional<int16_t> symbolLanguage(const char* text)
{
    const QByteArray digits(text);
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

int usage()
{
    std::fputs("usage: halvenrow-lexicon-reader languages FILE\n"
               "       halvenrow-lexicon-reader pictures FILE VISLANGID\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace halvenrow;
    if (!bindToParent()) {
        return 3; // nobody is waiting for the answer
    }
    limitResources();
    ignoreLibraryVariables();
    const bool languages = argc == 3 && std::strcmp(argv[1], "languages") == 0;
    const bool pictures = argc == 4 && std::strcmp(argv[1], "pictures") == 0;
    const std::optional<int16_t> visLangId = pictures ? symbolLanguage(argv[3]) : std::nullopt;
    if (!languages && !visLangId) {
        return usage();
    }
    const QString file = QFile::decodeName(argv[2]);

    QByteArray answer;
    try {
        answer = languages ? writeLanguagesAnswer(reader::readLanguageRows(file))
                           : writePicturesAnswer(reader::readPictureRows(file, *visLangId));
    } catch (const reader::Fault& fault) {
        answer = writeFaultAnswer(languages ? AnswerKind::Languages : AnswerKind::Pictures,
                                  fault.complaint());
    }
    const bool written = std::fwrite(answer.constData(), 1, static_cast<std::size_t>(answer.size()),
                                     stdout) == static_cast<std::size_t>(answer.size()) &&
                         std::fflush(stdout) == 0;
    return written ? 0 : 1;
}
