#pragma once

// A full disk, for real: the test runs its own binary again in a child process whose temporary
// folder is a small file system that the child mounts and fills itself. The mount is made in a
// mount namespace of the child's own (a user namespace too where the test is not root), so it
// is gone with the child; a multithreaded test process could not enter one. Where no namespace
// can be had, the child limits the size of the files it writes instead, which fails the writes
// in the same way ("File too large" for "No space left on device").

#include <QString>

#include <optional>

namespace halvenrow::testing {

// Runs the test named childTest ("Suite.Case/Row") of this binary in the child. Nothing when it
// ran and passed; otherwise what it printed.
std::optional<QString> runOnAFullDisk(const QString& childTest);

// Whether this process is such a child, run for the named test.
bool isFullDiskChildFor(const QString& testName);

// In the child: fills its file system, leaving about spareBytes free.
void fillTheDisk(qint64 spareBytes = 0);

// In the child: the reason the system gives for a write that no longer fits.
QString fullDiskReason();

} // namespace halvenrow::testing
