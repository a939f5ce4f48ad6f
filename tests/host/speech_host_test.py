#!/usr/bin/env python3
"""End to end: the built host speaks through a PulseAudio daemon that this test starts, whose
null sink's monitor parec records; the bar goes on when the daemon goes away, the host says so
once, and speech comes back with the daemon.

Usage: speech_host_test.py <halvenrow-host> <sample directory>
"""

import os
import queue
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from host_tests import run_tests

RATE = 22050
PATIENCE_S = 15
AUDIBLE = 64


class Daemon:
    """A PulseAudio daemon of the test's own, with a null sink, at a socket in folder."""

    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "native")
        self.process = None

    def address(self):
        return "unix:" + self.socket

    def start(self):
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        if os.path.exists(self.socket):
            os.remove(self.socket)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        env.pop("PULSE_SERVER", None)
        log = open(os.path.join(self.folder, "daemon.log"), "ab")
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
             "--load=module-null-sink sink_name=null rate=%d" % RATE,
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket],
            env=env, stdout=log, stderr=log)
        deadline = time.monotonic() + PATIENCE_S
        while time.monotonic() < deadline:
            probe = socket.socket(socket.AF_UNIX)
            try:
                probe.connect(self.socket)
                return
            except OSError:
                time.sleep(0.01)
            finally:
                probe.close()
        raise AssertionError("pulseaudio did not take clients")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Monitor:
    """parec recording the null sink's monitor to a file, in 2 ms fragments."""

    def __init__(self, daemon, path):
        self.path = path
        self.process = subprocess.Popen(
            ["parec", "--raw", "-d", "null.monitor", "--rate=%d" % RATE, "--channels=1",
             "--format=s16le", "--latency-msec=2", "--file-format=raw"],
            env=dict(os.environ, PULSE_SERVER=daemon.address()),
            stdout=open(path, "wb"), stderr=subprocess.DEVNULL)

    def heard(self):
        """Whether anything audible was recorded so far."""
        with open(self.path, "rb") as f:
            data = f.read()
        samples = memoryview(data[:len(data) // 2 * 2]).cast("h")
        return any(abs(sample) > AUDIBLE for sample in samples)

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Host:
    """The host in direct use, driven through its automation channel on standard input."""

    def __init__(self, host, sample, work, server):
        base = os.path.join(tempfile.mkdtemp(prefix="run-", dir=work), "base")
        shutil.copytree(sample, base)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", PULSE_SERVER=server)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen([host, "--base", base, "--script", "-"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env)
        self.stdout = self._reader(self.process.stdout)
        self.stderr = self._reader(self.process.stderr)
        self.said = []

    @staticmethod
    def _reader(stream):
        lines = queue.Queue()

        def read():
            for line in stream:
                lines.put(line.decode("utf-8", "replace").rstrip("\n"))

        threading.Thread(target=read, daemon=True).start()
        return lines

    def send(self, command):
        self.process.stdin.write((command + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def wait_for(self, lines, fragment, what):
        """Waits for a line holding fragment; every line read goes to self.said."""
        deadline = time.monotonic() + PATIENCE_S
        while time.monotonic() < deadline:
            try:
                line = lines.get(timeout=0.1)
            except queue.Empty:
                continue
            self.said.append(line)
            if fragment in line:
                return
        raise AssertionError("%s did not come; the host said:\n%s" % (what, "\n".join(self.said)))

    def end(self):
        self.process.stdin.close()
        status = self.process.wait(timeout=PATIENCE_S)
        while not self.stderr.empty():
            self.said.append(self.stderr.get())
        return status


def wait_until(condition, what):
    deadline = time.monotonic() + PATIENCE_S
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(what + " did not happen")


def speech_goes_with_the_server_and_comes_back(host, sample, work):
    daemon = Daemon(tempfile.mkdtemp(prefix="pulse-", dir=work))
    daemon.start()
    monitor = Monitor(daemon, os.path.join(work, "first.raw"))
    bar = Host(host, sample, work, daemon.address())
    try:
        bar.wait_for(bar.stderr, "DialogHorA painted", "the bar")
        bar.send("click DialogHorA itButton5")
        wait_until(monitor.heard, "the first press being heard")
        monitor.stop()

        daemon.kill()
        bar.wait_for(bar.stderr, "No speech: the sound server went away", "the report")
        bar.send("click DialogHorA itButton1")
        bar.wait_for(bar.stdout, '"text":"Νερό"', "a press while the server is gone")

        daemon.start()
        bar.wait_for(bar.stderr, "speech is heard again", "speech coming back")
        monitor = Monitor(daemon, os.path.join(work, "second.raw"))
        time.sleep(0.3)
        bar.send("click DialogHorA itButton5")
        wait_until(monitor.heard, "a press after the server came back being heard")
    finally:
        status = bar.end()
        monitor.stop()
        daemon.kill()
    reports = [line for line in bar.said if "No speech" in line]
    if len(reports) != 1:
        raise AssertionError("one report expected, the host said:\n" + "\n".join(bar.said))
    if status != 0:
        raise AssertionError("exit status %d" % status)


def no_server_is_reported_once_and_the_bar_works(host, sample, work):
    bar = Host(host, sample, work, "unix:" + os.path.join(work, "nothing", "native"))
    try:
        # The sound server is looked for once the bar is up.
        bar.wait_for(bar.stderr, "DialogHorA painted", "the bar")
        bar.wait_for(bar.stderr, "No speech: the sound server cannot be reached", "the report")
        bar.send("click DialogHorA itButton1")
        bar.wait_for(bar.stdout, '"text":"Νερό"', "the press")
        # Connections are tried again every second meanwhile.
        bar.send("wait 2500")
    finally:
        status = bar.end()
    reports = [line for line in bar.said if "No speech" in line]
    if len(reports) != 1 or status != 0:
        raise AssertionError("one report and status 0 expected, got %d:\n%s" % (
            status, "\n".join(bar.said)))


def main():
    host, sample = sys.argv[1], sys.argv[2]
    tests = [speech_goes_with_the_server_and_comes_back,
             no_server_is_reported_once_and_the_bar_works]
    return run_tests(tests, host, sample, prefix="halvenrow-speech-")


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
