"""What the end-to-end scripts of the built host share: a base directory made read-only, and
running a list of tests, each in the same work folder, reporting each and failing if any did."""

import os
import subprocess
import tempfile


def read_only(command, base):
    """The command in a mount namespace of its own where the base directory is read-only (a user
    namespace too when the test is not root: root writes through any file's permissions)."""
    namespace = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        namespace.insert(1, "--map-root-user")
    mount = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"'
    return namespace + ["sh", "-c", mount, "sh", base] + command


def run_tests(tests, host, sample, prefix):
    """Runs test(host, sample, work) for each test; returns the exit status."""
    failed = 0
    with tempfile.TemporaryDirectory(prefix=prefix) as work:
        for test in tests:
            try:
                test(host, sample, work)
                print("ok", test.__name__)
            except (AssertionError, OSError, subprocess.TimeoutExpired) as failure:
                failed += 1
                print("FAILED", test.__name__, failure, sep="\n")
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    return 1 if failed else 0
