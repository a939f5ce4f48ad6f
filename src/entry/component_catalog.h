#pragma once

// The one place that lists what the component provides: its own host components, its windows
// and its public classes.

namespace halvenrow {

class HostComponents;
class WindowRegistry;

// The INI component and the file-system service, which the component brings itself.
void registerOwnHostComponents(HostComponents& components);
// A factory for every window class, under the window's name.
void registerWindows(WindowRegistry& windows);

} // namespace halvenrow
