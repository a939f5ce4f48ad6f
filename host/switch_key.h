#pragma once

namespace halvenrow::host {

// What the person's keys mean to the scanner.
enum class SwitchKey { Select, Up, Right, Down, Left };

// A switch going down or coming up again.
enum class SwitchEdge { Down, Up };

} // namespace halvenrow::host
