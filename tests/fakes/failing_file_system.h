#pragma once

// The component's own file-system service and INI component, except that the nth file written
// through any of their instances fails as a full disk would, leaving the file as it was.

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

// The same for the component's own INI component: each ProfileSaveItem writes the file once, and
// the nth of them fails as a full disk would, leaving the file as it was.
void registerFailingIniEditor(HostComponents& components, WriteLog& log);

} // namespace halvenrow::testing
