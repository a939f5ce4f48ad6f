#pragma once

namespace halvenrow {
class HostComponents;
}

namespace halvenrow::host {

// "Interface.Sentence" that prints every text it receives.
void registerConsoleSentence(HostComponents& components);

} // namespace halvenrow::host
