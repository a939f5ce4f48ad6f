/*
 * Services that the component can obtain from the host's registry. Each registration stores a
 * factory lambda under a component name or identifier, and each call of that factory makes a new
 * object. The sentence and keyboard objects keep no state: they turn each call into one line on
 * standard output.
 */
#include "console_sentence.h"

#include <halvenrow/host_components.h>
#include <halvenrow/scannable.h>

#include <cstdio>

namespace halvenrow::host {

namespace {

class ConsoleSentence : public Sentence {
public:
    void Communicate(QString& text, QVariant& /*sender*/) override
    {
        std::printf("Communicate: %s\n", qPrintable(text));
        // Flushed line by line, because standard output on a pipe is fully buffered and a reader
        // would otherwise see the text late.
        std::fflush(stdout);
    }
};

class ConsoleVirtualKeyboard : public VKEventClass {
public:
    void VKInit(int16_t& kind, QString& items, QString& identifier) override
    {
        // The two strings go in through one arg call, so a "%3" inside items is printed as it
        // stands. Kind 2, items a,b and identifier x give: 2 "a,b" x.
        print("VKInit", QStringLiteral("%1 \"%2\" %3").arg(kind).arg(items, identifier));
    }
    void VKRemoveMe(QString& identifier) override { print("VKRemoveMe", identifier); }
    void VKPressed(QString& identifier) override { print("VKPressed", identifier); }
    void VKShowScanner(QString& identifier) override { print("VKShowScanner", identifier); }
    void VKGoNext(QString& identifier) override { print("VKGoNext", identifier); }

private:
    static void print(const char* method, const QString& arguments)
    {
        std::printf("%s: %s\n", method, qPrintable(arguments));
        std::fflush(stdout);
    }
};

class ClassIdentifiers : public IdentifierService {
public:
    QString identifierFor(QString& componentName) override
    {
        // Every other name, an empty one included, gets kScannableHorClsid.
        return componentName == QLatin1String("Halvenrow.ScannableVer") ? kScannableVerClsid
                                                                         : kScannableHorClsid;
    }
};

} // namespace

void registerConsoleScanning(HostComponents& components)
{
    components.registerFactory(kVirtualKeyboardComponent,
                               [] { return std::make_unique<ConsoleVirtualKeyboard>(); });
    components.registerFactory(kIdentifierServiceClsid,
                               [] { return std::make_unique<ClassIdentifiers>(); });
}

void registerConsoleSentence(HostComponents& components)
{
    components.registerFactory(kSentenceComponent, [] { return std::make_unique<ConsoleSentence>(); });
}

} // namespace halvenrow::host
