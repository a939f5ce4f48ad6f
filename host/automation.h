#pragma once

// The host's automation channel: commands in, one JSON object a line out. The protocol is
// described in docs/automation.md.

#include <QString>

namespace halvenrow::host {

class ScriptHost;

// Runs the commands of source (a file, or "-" for standard input, read as it arrives) one at a
// time, each to its end, on a local event loop, so the component's events and timers go on
// between them. Every event of the host and every failure notice of the component is printed
// as it happens, also after the script, for as long as the host lives. At the end of the input
// or at "quit" it asks host.quit(status) and returns status: 0, the number "quit" gave, or 2
// when the source cannot be read. Call it once the host has created the component's objects,
// from inside the application's event loop or instead of it.
int runScript(ScriptHost& host, const QString& source);

} // namespace halvenrow::host
