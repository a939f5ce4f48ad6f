#include "console_sentence.h"

#include <halvenrow/host_components.h>

#include <cstdio>

namespace halvenrow::host {

namespace {

class ConsoleSentence : public Sentence {
public:
    void Communicate(QString& text, QVariant& /*sender*/) override
    {
        std::printf("Communicate: %s\n", qPrintable(text));
        std::fflush(stdout);
    }
};

} // namespace

void registerConsoleSentence(HostComponents& components)
{
    components.registerFactory(kSentenceComponent, [] { return std::make_unique<ConsoleSentence>(); });
}

} // namespace halvenrow::host
