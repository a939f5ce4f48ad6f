/*
 * Connects the component's scanning notifications to the host. Each notification is emitted as a
 * JSON event and then passed to the scanner with its identifier. registerScanning supplies
 * factories for the object that does this and for a service that answers a component name with one
 * of two class identifiers.
 */
#include "virtual_keyboard.h"

#include "scanner.h"
#include "script_host.h"

#include <halvenrow/host_components.h>
#include <halvenrow/scannable.h>

#include <QJsonObject>

namespace halvenrow::host {

namespace {

class VirtualKeyboard : public VKEventClass {
public:
    VirtualKeyboard(HostEvents& events, Scanner& scanner)
        : m_events(events)
        , m_scanner(scanner)
    {
    }

    // The kind and the items go only into the event; the scanner is given the identifier alone.
    void VKInit(int16_t& kind, QString& items, QString& identifier) override
    {
        emit m_events.occurred(QJsonObject{{QStringLiteral("event"), QStringLiteral("VKInit")},
                                           {QStringLiteral("kind"), kind},
                                           {QStringLiteral("items"), items},
                                           {QStringLiteral("identifier"), identifier}});
        m_scanner.vkInit(identifier);
    }
    void VKRemoveMe(QString& identifier) override
    {
        // The event goes out before the scanner reacts, so a directly connected receiver hears of
        // the notification ahead of whatever the scanner does about it.
        report("VKRemoveMe", identifier);
        m_scanner.vkRemoveMe(identifier);
    }
    void VKPressed(QString& identifier) override
    {
        report("VKPressed", identifier);
        m_scanner.vkPressed(identifier);
    }
    void VKShowScanner(QString& identifier) override
    {
        report("VKShowScanner", identifier);
        m_scanner.vkShowScanner(identifier);
    }
    void VKGoNext(QString& identifier) override
    {
        report("VKGoNext", identifier);
        m_scanner.vkGoNext(identifier);
    }

private:
    // Serves the notifications that carry only an identifier; VKInit builds its own event for its
    // two further fields.
    void report(const char* name, const QString& identifier)
    {
        emit m_events.occurred(QJsonObject{{QStringLiteral("event"), QLatin1String(name)},
                                           {QStringLiteral("identifier"), identifier}});
    }

    HostEvents& m_events;
    Scanner& m_scanner;
};

// The scanner passes the same text back as CLSID, so the class identifier serves.
class ClassIdentifiers : public IdentifierService {
public:
    QString identifierFor(QString& componentName) override
    {
        // The comparison is exact and case-sensitive: any other name, even an empty one, gets
        // kScannableHorClsid.
        return componentName == QLatin1String("Halvenrow.ScannableVer") ? kScannableVerClsid
                                                                        : kScannableHorClsid;
    }
};

} // namespace

void registerScanning(HostComponents& components, HostEvents& events, Scanner& scanner)
{
    // The factory captures references, so events and scanner must outlive it and every
    // VirtualKeyboard it makes.
    components.registerFactory(kVirtualKeyboardComponent, [&events, &scanner] {
        return std::make_unique<VirtualKeyboard>(events, scanner);
    });
    components.registerFactory(kIdentifierServiceClsid,
                               [] { return std::make_unique<ClassIdentifiers>(); });
}

} // namespace halvenrow::host
