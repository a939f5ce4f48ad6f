#pragma once

namespace halvenrow {
class HostComponents;
}

namespace halvenrow::host {

class HostEvents;
class Scanner;

// Registers the host's scanning components: "VKEventClass.clsVKEventClass", whose every
// notification is reported as an event and handed to the scanner, and the identifier service,
// which gives each scannable component its class identifier.
void registerScanning(HostComponents& components, HostEvents& events, Scanner& scanner);

} // namespace halvenrow::host
