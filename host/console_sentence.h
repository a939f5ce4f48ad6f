#pragma once

namespace halvenrow {
class HostComponents;
}

namespace halvenrow::host {

// "Interface.Sentence" that prints every text it receives.
void registerConsoleSentence(HostComponents& components);
// A virtual-keyboard component that prints every notification, and an identifier service that
// hands each scannable component its class identifier.
void registerConsoleScanning(HostComponents& components);

} // namespace halvenrow::host
