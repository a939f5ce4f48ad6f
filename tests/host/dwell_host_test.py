#!/usr/bin/env python3
"""End to end: the built host's dwell selection under a real window system, with DwellTime in
the base directory's settings. The test moves the X server's pointer with xdotool onto the bar's
buttons and reads the host's events from its automation channel: a rest presses the button
under the pointer once, never before the dwell time, and again only after the pointer left it.
Run under tests/x11/run-under-xvfb.

Usage: dwell_host_test.py <halvenrow-host> <sample directory>
"""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

DWELL_MS = 500
PUBLISHER = "{187BEF5A-1E7B-4F82-9952-55B48E45D23A}"
TIMEOUT_S = 10
OFF_THE_BAR = (5, 5)


def xdotool(*arguments):
    return subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True,
                          stdout=subprocess.PIPE, timeout=10).stdout.decode()


class Host:
    def __init__(self, host, sample, work):
        base = os.path.join(work, "base")
        shutil.copytree(sample, base)
        with open(os.path.join(base, "Settings.ini"), "ab") as f:
            f.write(b"DwellTime=%d\r\n" % DWELL_MS)
        self.process = subprocess.Popen(
            [host, "--base", base, "--no-speech", "--script", "-"], stdin=subprocess.PIPE,
            stdout=subprocess.PIPE)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put((time.monotonic(), json.loads(line.decode("utf-8"))))
        self.lines.put((time.monotonic(), None))

    def send(self, command):
        self.process.stdin.write((command + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def next_line(self, what, timeout=TIMEOUT_S):
        """The next line and the moment it arrived."""
        try:
            at, line = self.lines.get(timeout=timeout)
        except queue.Empty:
            line = None
        if line is None:
            raise AssertionError("never %s; the host printed %s" % (what, self.seen))
        self.seen.append(line)
        return at, line

    def ask(self, command):
        self.send(command)
        return self.next_line("an answer to " + command)[1]


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %s\n  actual   %s" % (
            what, json.dumps(expected, ensure_ascii=False), json.dumps(actual, ensure_ascii=False)))


def communicate(text):
    return {"event": "Communicate", "text": text, "sender": PUBLISHER}


def main():
    host_program, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    xdotool("mousemove", *OFF_THE_BAR)
    with tempfile.TemporaryDirectory(prefix="halvenrow-dwell-") as work:
        host = Host(host_program, sample, work)
        try:
            deadline = time.monotonic() + TIMEOUT_S
            while not host.ask("query DialogHorA window visible").get("visible"):
                if time.monotonic() > deadline:
                    raise AssertionError("the bar never showed")
                time.sleep(0.1)
            # The bar's place on the screen in pixels, and its buttons' in its own twips.
            window = xdotool("search", "--sync", "--onlyvisible", "--name", "Korvane").split()[0]
            # Above the host's own window, wherever the window manager put that.
            xdotool("windowraise", window)
            geometry = dict(line.strip().split(": ", 1) for line in
                            xdotool("getwindowgeometry", window).splitlines()[1:])
            left, top = (int(n) for n in geometry["Position"].split()[0].split(","))
            width_px = int(geometry["Geometry"].split("x")[0])
            width_twips = host.ask("query DialogHorA window width")["width"]

            def centre(k):
                b = host.ask("query DialogHorA itButton%d left top width height" % k)
                scale = width_px / width_twips
                return (left + round((b["left"] + b["width"] / 2) * scale),
                        top + round((b["top"] + b["height"] / 2) * scale))

            def rest_on(k):
                """The pointer onto button k; the press that follows, and how long it took."""
                point = centre(k)
                moved = time.monotonic()
                xdotool("mousemove", *point)
                at, line = host.next_line("a press of itButton%d" % k)
                return line, at - moved

            texts = [host.ask("query DialogHorA itButton%d text" % k)["text"] for k in (2, 4)]
            pressed, after_s = rest_on(4)
            expect_equal(pressed, communicate(texts[1]), "the press of a rest on itButton4")
            if after_s < DWELL_MS / 1000:
                raise AssertionError("pressed %.0f ms after the pointer came, before the dwell "
                                     "time" % (after_s * 1000))

            # Resting on: nothing more until the pointer has left.
            x, y = centre(4)
            xdotool("mousemove", x + 4, y - 4)
            time.sleep(3 * DWELL_MS / 1000)
            expect_equal(host.ask("query DialogHorA window visible"),
                         {"window": "DialogHorA", "control": "window", "visible": True},
                         "no second press while the pointer stays (the next line)")

            xdotool("mousemove", *OFF_THE_BAR)
            pressed, after_s = rest_on(2)
            expect_equal(pressed, communicate(texts[0]), "the press of a rest on itButton2")
            xdotool("mousemove", *OFF_THE_BAR)
            pressed, after_s = rest_on(4)
            expect_equal(pressed, communicate(texts[1]), "the press of itButton4 after leaving it")
            host.send("quit")
            host.process.stdin.close()
            expect_equal(host.process.wait(timeout=30), 0, "the exit status")
        finally:
            if host.process.poll() is None:
                host.process.kill()
                host.process.wait()
    print("ok dwell selection in the built host")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, subprocess.SubprocessError) as failure:
        print("FAILED dwell selection in the built host", failure, sep="\n")
        sys.exit(1)
