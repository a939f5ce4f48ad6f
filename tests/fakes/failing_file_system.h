#pragma once

// The component's own file-system service, except that the nth file written through any of its
// instances fails at Close as a full disk would, leaving the file as it was.

#include <halvenrow/host_components.h>

#include <QStringList>

namespace halvenrow::testing {

struct WriteLog {
    // 1 for the first file closed after registration; 0 never fails.
    int failingWrite = 0;
    int writes = 0;
    // The paths of the files written (or failed), in order.
    QStringList paths;
};

// Registers it under the file-system service's name, replacing the component's own.
void registerFailingFileSystem(HostComponents& components, WriteLog& log);

} // namespace halvenrow::testing
