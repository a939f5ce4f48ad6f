#!/usr/bin/python3
"""End to end over a real accessibility bus: an assistive technology finds the bar's buttons by
name and presses them, and reads the scanning bar as the person sees it. The reference host runs
on a copy of the sample, driven by its automation channel; what it prints tells what the host
received.

Run inside a D-Bus session of its own under a virtual X server, with the system's Python (it
needs python3-pyatspi):
    run-under-xvfb dbus-run-session -- /usr/bin/python3 atspi_host_test.py <halvenrow-host> <sample>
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

from gi.repository import Gio, GLib

WAIT_S = 20
PUBLISHER = "{187BEF5A-1E7B-4F82-9952-55B48E45D23A}"
CAPTION = "Korvane: Πινακάς Επίγουσας Ανάγκης"
NEXT_BUTTON = "Επόμενο"
FOCUS_HOLDER = "Επιλογή ομάδας"

pyatspi = None  # imported once the accessibility bus runs: importing it looks for the bus


def pump(seconds=0.0):
    """Lets the accessibility events due arrive, for at least the given time."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_until(condition, what):
    end = time.monotonic() + WAIT_S
    while time.monotonic() < end:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError("waited %d s in vain for %s" % (WAIT_S, what))


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %s\n  actual   %s" % (
            what, json.dumps(expected, ensure_ascii=False), json.dumps(actual, ensure_ascii=False)))


class AccessibilityBus:
    """The bus an assistive technology and the host meet on, started and stopped by the test."""

    def __init__(self):
        self.process = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                         "--launch-immediately"], start_new_session=True)
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def owned():
            reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "NameHasOwner",
                                      GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                      Gio.DBusCallFlags.NONE, -1, None)
            if self.process.poll() is not None:
                raise AssertionError("at-spi-bus-launcher ended with %d" % self.process.returncode)
            return reply.unpack()[0]
        wait_until(owned, "the accessibility bus")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()


class SelectionEvents:
    """The object:state-changed:selected events, as (name, value), in the order they came."""

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self._record, "object:state-changed:selected")

    def _record(self, event):
        self.events.append((event.source.name, event.detail1))

    def take(self):
        events, self.events = self.events, []
        return events


class Host:
    """The reference host on a fresh copy of the sample, reading its script from our pipe."""

    def __init__(self, binary, sample, work, mode):
        base = os.path.join(tempfile.mkdtemp(prefix="run-", dir=work), "base")
        shutil.copytree(sample, base)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen(
            [binary, "--base", base, "--no-speech", "--mode", mode, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        self.lines = queue.Queue()
        self.seen = []
        self.stderr = []
        threading.Thread(target=self._read, args=(self.process.stdout, self.lines),
                         daemon=True).start()
        errors = queue.Queue()
        threading.Thread(target=self._read, args=(self.process.stderr, errors), daemon=True).start()
        self._errors = errors

    @staticmethod
    def _read(stream, lines):
        for line in stream:
            lines.put(line.decode("utf-8", "replace"))

    def send(self, line):
        self.process.stdin.write((line + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def wait_for(self, predicate, what):
        """The first printed object, from the start, that matches; objects are kept."""
        def found():
            while True:
                try:
                    self.seen.append(json.loads(self.lines.get_nowait()))
                except queue.Empty:
                    break
            return next((o for o in self.seen if predicate(o)), None)
        return wait_until(found, what)

    def query(self, window, control, prop):
        self.send("query %s %s %s" % (window, control, prop))
        answer = self.wait_for(lambda o: o.get("window") == window and o.get("control") == control
                               and prop in o, "%s %s %s" % (window, control, prop))
        self.seen.remove(answer)
        return answer[prop]

    def events(self, name):
        return [o for o in self.seen if o.get("event") == name]

    def stop(self):
        try:
            self.send("quit")
            self.process.stdin.close()
            self.process.wait(timeout=WAIT_S)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        while not self._errors.empty():
            self.stderr.append(self._errors.get())

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()
        if exception[0] is not None:
            sys.stderr.write("the host said:\n" + "".join(self.stderr))


def window_named(caption, with_buttons):
    """The host's window of that caption whose push buttons have these names, found afresh."""
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "halvenrow":
                continue
            for window in app:
                if window is None or window.name != caption:
                    continue
                window.clear_cache()
                names = [child.name for child in window if child is not None]
                if all(name in names for name in with_buttons):
                    return window
        return None
    return wait_until(found, "a window %r with the buttons %s" % (caption, with_buttons))


def child_named(window, name):
    return next(child for child in window if child.name == name)


def press(accessible):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in names:
        raise AssertionError("%r offers %s, no Press" % (accessible.name, names))
    actions.doAction(names.index("Press"))


def button_texts(host, window, count=10):
    return [host.query(window, "itButton%d" % k, "text") for k in range(1, count + 1)]


def use_mode_buttons_are_pressed_by_name(binary, sample, work):
    with Host(binary, sample, work, "direct") as host:
        texts = button_texts(host, "DialogHorA")
        bar = window_named(CAPTION, texts)
        for child in bar:
            if child.name in texts:
                expect_equal(child.getRoleName(), "push button", "the role of %r" % child.name)
                actions = child.queryAction()
                expect_equal([actions.getName(i) for i in range(actions.nActions)][0], "Press",
                             "the first action of %r" % child.name)
        press(child_named(bar, texts[3]))
        host.wait_for(lambda o: o.get("event") == "Communicate", "the pressed text")
        expect_equal(host.events("Communicate"),
                     [{"event": "Communicate", "text": texts[3], "sender": PUBLISHER}],
                     "what the host received")


def construction_press_opens_the_editor(binary, sample, work):
    with Host(binary, sample, work, "direct") as host:
        host.send("key DialogHorA Ctrl+C")
        texts = button_texts(host, "DialogHorC")
        bar = window_named(CAPTION, texts)
        host.send('answer text "Θέλω νερό"')
        press(child_named(bar, texts[0]))
        editor = host.wait_for(lambda o: o.get("event") == "dialog", "the editor")
        expect_equal(editor.get("kind"), "editor", "what the press opened")
        expect_equal(host.query("DialogHorC", "itButton1", "text"), "Θέλω νερό",
                     "the text the editor gave")
        window_named(CAPTION, ["Θέλω νερό"])
        expect_equal(host.events("Communicate"), [], "texts sent while constructing")


def scanning_bar_reads_as_the_person_sees_it(binary, sample, work):
    selections = SelectionEvents()
    with Host(binary, sample, work, "scan-hor") as host:
        identifier = host.wait_for(lambda o: o.get("event") == "VKInit",
                                   "the bar's registration")["identifier"]
        texts = button_texts(host, "DialogHorS")
        bar = window_named(CAPTION, texts)
        expect_equal([(child.getRoleName(), child.name) for child in bar],
                     [("push button", text) for text in texts + [NEXT_BUTTON, FOCUS_HOLDER]],
                     "the scanning bar's children in screen order")

        def selected():
            return [child.name for child in bar
                    if child.getState().contains(pyatspi.STATE_SELECTED)]

        host.send("scanner SetColor 0 65535 0")
        for k in (3, 5, 5, 6):
            host.send("scanner Timer %d %s 0" % (k, identifier))
        wait_until(lambda: selected() == [texts[5]], "button 6 alone selected")
        wait_until(lambda: (texts[5], 1) in selections.events, "the event of button 6")
        expect_equal(selections.take(),
                     [(texts[2], 1), (texts[2], 0), (texts[4], 1), (texts[4], 0), (texts[5], 1)],
                     "the selection events, none for button 5 lit again")

        host.send("scanner Timer 1 %s 1" % identifier)
        wait_until(lambda: selected() == texts, "the group of pictures selected")

        press(child_named(bar, texts[5]))
        host.wait_for(lambda o: o.get("event") == "Communicate", "the pressed text")
        expect_equal([o["event"] for o in host.seen if o.get("event") in ("VKPressed",
                                                                          "Communicate")],
                     ["VKPressed", "Communicate"], "what the press told the host")
        expect_equal(host.events("Communicate")[0]["text"], texts[5], "the pressed text")


def main():
    global pyatspi
    binary, sample = sys.argv[1], sys.argv[2]
    tests = [use_mode_buttons_are_pressed_by_name, construction_press_opens_the_editor,
             scanning_bar_reads_as_the_person_sees_it]
    failed = 0
    with tempfile.TemporaryDirectory(prefix="halvenrow-atspi-") as work:
        # The bus's socket and Qt's runtime files stay in this test's own folder.
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        # Only the bus of this session: an address given from outside would lead elsewhere.
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        bus = AccessibilityBus()
        try:
            import pyatspi as imported
            pyatspi = imported
            for test in tests:
                try:
                    test(binary, sample, work)
                    print("ok", test.__name__)
                except (AssertionError, StopIteration, subprocess.TimeoutExpired) as failure:
                    failed += 1
                    print("FAILED", test.__name__, repr(failure), sep="\n")
        finally:
            bus.stop()
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
