#!/usr/bin/env python3
"""End to end: the built host's scanner with real timers, driven through the automation channel
as a person would drive it, each setting of the scanner's section against the same script
without it: the cues in automatic and directed scanning, the first item's extra time, the rounds
over the items, the acceptance time of a held switch and the pause after a press; and a change in
the scanner's panel that the settings file cannot take.

The host reports its steps, cues and the switch with the scanner's clock ("ms"); the test reacts
to those reports, so that a loaded machine delays the script with the host instead of making a
press miss its step.

Usage: scanner_host_test.py <halvenrow-host> <sample directory>
"""

import concurrent.futures
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from host_tests import read_only, run_tests

PATIENCE_S = 30
GROUP_CUE = "Μηνύματα"
NEXT_CUE = "Επόμενο"
NOT_STORED = "Settings cannot be stored"

BARS = {"scan-hor": "DialogHorS", "scan-ver": "DialogVerS"}


class Host:
    """The host in a scanning mode on a fresh copy of the sample, its scanner's keys written to
    Settings.ini (None: no Settings.ini but a FIFO in its place), driven on standard input."""

    def __init__(self, host, sample, work, scanner, mode="scan-hor", general=None,
                 read_only_base=False):
        self.base = os.path.join(tempfile.mkdtemp(prefix="run-", dir=work), "base")
        shutil.copytree(sample, self.base)
        self.settings = os.path.join(self.base, "Settings.ini")
        os.remove(self.settings)
        if scanner is None:
            os.mkfifo(self.settings)
        else:
            lines = ["[General]"] + ["%s=%s" % item for item in (general or {}).items()]
            lines += ["[Scanner]"] + ["%s=%s" % item for item in scanner.items()]
            with open(self.settings, "w", encoding="ascii", newline="") as f:
                f.write("\r\n".join(lines) + "\r\n")
        self.bar = BARS[mode]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="en_US.UTF-8")
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            env.pop(variable, None)
        command = [host, "--base", self.base, "--no-speech", "--mode", mode, "--script", "-"]
        if read_only_base:
            command = read_only(command, self.base)
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env)
        self.lines = []
        self._stdout = queue.Queue()
        self._stderr = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=lambda: self._stderr.extend(
            line.decode("utf-8", "replace") for line in self.process.stderr), daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            text = line.decode("utf-8")
            try:
                self._stdout.put(json.loads(text))
            except ValueError:
                self._stdout.put(AssertionError("a line that is not JSON: %r" % text))
        self._stdout.put(None)

    def send(self, *commands):
        for command in commands:
            self.process.stdin.write((command + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def wait_for(self, condition, what):
        """Reads the host's lines until one meets the condition, and returns it."""
        deadline = time.monotonic() + PATIENCE_S
        while time.monotonic() < deadline:
            try:
                line = self._stdout.get(timeout=0.1)
            except queue.Empty:
                continue
            if isinstance(line, Exception):
                raise line
            if line is None:
                break
            self.lines.append(line)
            if condition(line):
                return line
        raise AssertionError("%s did not come; the host said:\n%s\n%s" % (
            what, "\n".join(json.dumps(line, ensure_ascii=False) for line in self.lines),
            "".join(self._stderr)))

    def wait_for_step(self, level, step_id=None):
        return self.wait_for(lambda line: line.get("event") == "step" and line["level"] == level
                             and step_id in (None, line["id"]),
                             "the step %s %s" % (level, step_id))

    def answer(self, command):
        """The answer of a query, which has no "event" key."""
        self.send(command)
        return self.wait_for(lambda line: "event" not in line, "the answer to " + command)

    def labels(self):
        return [self.answer("query %s itButton%d text" % (self.bar, k))["text"]
                for k in range(1, 11)]

    def end(self):
        """Quits; returns the exit status. Every line the host wrote is in self.lines."""
        self.send("quit")
        self.process.stdin.close()
        status = self.process.wait(timeout=PATIENCE_S)
        while True:
            line = self._stdout.get(timeout=PATIENCE_S)
            if line is None:
                return status
            if isinstance(line, Exception):
                raise line
            self.lines.append(line)

    def stderr(self):
        return "".join(self._stderr)

    def events(self, name):
        return [line for line in self.lines if line.get("event") == name]


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %s\n  actual   %s" % (
            what, json.dumps(expected, ensure_ascii=False), json.dumps(actual, ensure_ascii=False)))


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def run_pair(function, with_setting, without):
    """Runs function(scanner keys) once with the setting and once without, side by side."""
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        return list(pool.map(function, [with_setting, without]))


def started(host, sample, work, scanner, **options):
    bar = Host(host, sample, work, scanner, **options)
    bar.send("scanner auto on")
    return bar


def enter_items(bar):
    """From the whole bar into its items: two presses, each once its step is lit."""
    bar.wait_for_step("bar")
    bar.send("key %s Space" % bar.bar)
    bar.wait_for_step("group")
    bar.send("key %s Space" % bar.bar)
    return bar.wait_for_step("item", 1)


def steps_after(lines, first):
    """The steps from the given line on, as (level, id, ms)."""
    index = lines.index(first)
    return [(line["level"], line["id"], line["ms"]) for line in lines[index:]
            if line.get("event") == "step"]


# --- Auditory scanning.

def cues_in_automatic_scanning(host, sample, work):
    # The labels hidden: the person may not read them, and the cues still name every button.
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, ScanInterval=400))
        labels = bar.labels()
        bar.send("configure Not Show Label")
        enter_items(bar)
        bar.wait_for_step("bar")
        # Once more, to a selection of the third button.
        bar.send("key DialogHorS Space")
        bar.wait_for_step("group")
        bar.send("key DialogHorS Space")
        bar.wait_for_step("item", 3)
        bar.send("key DialogHorS Space")
        bar.wait_for(lambda line: line.get("event") == "Communicate", "the message")
        bar.wait_for_step("bar")
        window = bar.answer("query host")["host"][0]["texts"]
        status = bar.end()
        return bar, labels, window, status

    (cued, labels, window, status), (silent, _, _, silent_status) = run_pair(
        run, {"AuditoryCues": 1}, {})
    spoken = [line["text"] for line in cued.events("cue")]
    expect_equal(spoken, [GROUP_CUE] + labels + [GROUP_CUE] + labels[:3],
                 "the cues: the group, each item as it is lit, again up to the selected one\n"
                 + cued.stderr())
    # Each cue follows the step that lit its group or item, in the same moment.
    for cue in cued.events("cue"):
        step = cued.lines[cued.lines.index(cue) - 1]
        expect(step.get("event") == "step" and step["level"] in ("group", "item")
               and cue["ms"] - step["ms"] < 50, "the cue %s right after its step" % cue)
    expect_equal([line["text"] for line in cued.events("Communicate")], [labels[2]],
                 "the one message, the selected button's: no cue is a message")
    expect(not any(label in text for label in labels[:2] + labels[3:] for text in window),
           "no cue reaches the host's window: %s" % window)
    expect_equal(silent.events("cue"), [], "no cue without AuditoryCues")
    expect_equal([line["text"] for line in silent.events("Communicate")], [labels[2]],
                 "the same message without cues")
    expect_equal((status, silent_status), (0, 0), "the exit statuses")


def cues_in_directed_scanning(host, sample, work):
    # The bar's own direction: along the horizontal bar's row, down the vertical bar's column.
    runs = [(mode, forward, back, cues) for mode, forward, back in
            (("scan-hor", "Right", "Left"), ("scan-ver", "Down", "Up")) for cues in (1, 0)]

    def run(mode, forward, back, cues):
        bar = started(host, sample, work, {"DirectedScanning": 1, "AuditoryCues": cues},
                      mode=mode)
        bar.wait_for(lambda line: line.get("event") == "VKInit", "the bar's registration")
        labels = bar.labels()
        window = bar.bar
        # Nothing lit: the switch lights the first button. Then two on, three back (past the
        # first to the next button), the switch hands the scanning on, one on and the switch
        # selects.
        bar.send("key %s Space" % window, "key %s %s" % (window, forward),
                 "key %s %s" % (window, forward), *["key %s %s" % (window, back)] * 3,
                 "key %s Space" % window)
        bar.wait_for_step("next")
        bar.send("key %s %s" % (window, forward), "key %s Space" % window)
        bar.wait_for(lambda line: line.get("event") == "Communicate", "the message")
        status = bar.end()
        return bar, labels, status

    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        results = list(pool.map(lambda r: run(*r), runs))
    for (mode, _, _, cues), (bar, labels, status) in zip(runs, results):
        what = "%s, %s" % (mode, "with cues" if cues else "without")
        expected = [labels[0], labels[1], labels[2], labels[1], labels[0], NEXT_CUE, NEXT_CUE,
                    labels[0]] if cues else []
        expect_equal([line["text"] for line in bar.events("cue")], expected,
                     "the cues of directed scanning, %s\n%s" % (what, bar.stderr()))
        expect_equal([line["text"] for line in bar.events("Communicate")], [labels[0]],
                     "the one message, %s" % what)
        expect_equal(status, 0, "the exit status, " + what)


# --- Scan timing.

def first_item_delay(host, sample, work):
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, ScanInterval=500))
        first = enter_items(bar)
        bar.wait_for_step("item", 4)
        status = bar.end()
        return steps_after(bar.lines, first), status

    (delayed, status), (plain, plain_status) = run_pair(run, {"FirstItemDelay": 700}, {})
    gaps = lambda steps: [b[2] - a[2] for a, b in zip(steps, steps[1:4])]
    expect_equal([step[:2] for step in delayed[:4]], [("item", k) for k in range(1, 5)],
                 "the items in order")
    with_delay, without = gaps(delayed), gaps(plain)
    expect(with_delay[0] >= 1195 and all(gap < with_delay[0] - 400 for gap in with_delay[1:]),
           "the first item lit for the interval and the delay, the next ones for the interval: "
           "%s ms" % with_delay)
    expect(all(495 <= gap < 1000 for gap in without),
           "without the delay every item is lit for the interval: %s ms" % without)
    expect_equal((status, plain_status), (0, 0), "the exit statuses")


def scan_rounds(host, sample, work):
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, ScanInterval=200))
        first = enter_items(bar)
        back = bar.wait_for_step("bar")
        status = bar.end()
        steps = steps_after(bar.lines, first)
        return [step[:2] for step in steps[:steps.index((back["level"], back["id"], back["ms"]))
                                           + 1]], status

    (two, status), (one, one_status) = run_pair(run, {"ScanRounds": 2}, {})
    items = [("item", k) for k in range(1, 11)]
    expect_equal(two, items * 2 + [("bar", 0)], "two rounds over the items, then the bar")
    expect_equal(one, items + [("bar", 0)], "one round over the items, then the bar")
    expect_equal((status, one_status), (0, 0), "the exit statuses")


def acceptance_time(host, sample, work):
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, ScanInterval=3000))
        bar.wait_for_step("bar")
        # Too short for the acceptance time, then long enough: the group is entered once the
        # switch has been held long enough, before it is released.
        bar.send("scanner switch 100", "wait 300", "scanner switch 900")
        bar.wait_for(lambda line: line.get("event") == "switch" and line["state"] == "up"
                     and len(bar.events("switch")) == 4, "the second press's release")
        status = bar.end()
        return bar, status

    (held, status), (plain, plain_status) = run_pair(run, {"AcceptanceTime": 500}, {})
    switches = held.events("switch")
    presses = held.events("press")
    expect_equal(len(presses), 1, "only the long press counts: %s" % held.lines)
    down, up = switches[2]["ms"], switches[3]["ms"]
    expect(down + 495 <= presses[0]["ms"] < up,
           "the press counts once held for the acceptance time (%d ms after it went down), "
           "before its release (%d ms)" % (presses[0]["ms"] - down, up - down))
    entered = held.lines[held.lines.index(presses[0]) + 1]
    expect_equal((entered.get("event"), entered.get("level")), ("step", "group"),
                 "what the press does at that moment")
    expect_equal([press["ms"] for press in plain.events("press")],
                 [plain.events("switch")[0]["ms"], plain.events("switch")[2]["ms"]],
                 "without the acceptance time each press counts as it goes down")
    expect_equal((status, plain_status), (0, 0), "the exit statuses")


def acceptance_time_selects_what_was_lit_as_the_press_began(host, sample, work):
    bar = started(host, sample, work, {"ScanInterval": 1000, "AcceptanceTime": 700})
    labels = bar.labels()
    bar.wait_for_step("bar")
    bar.send("scanner switch 800")
    bar.wait_for_step("group")
    bar.send("scanner switch 800")
    bar.wait_for_step("item", 2)
    # Down half way through the second item, held on while the third is lit.
    bar.send("wait 500", "scanner switch 900")
    message = bar.wait_for(lambda line: line.get("event") == "Communicate", "the message")
    status = bar.end()
    expect_equal(message["text"], labels[1], "the message of the button lit as the press began")
    third = [line for line in bar.events("step") if line["level"] == "item" and line["id"] == 3]
    expect(third and bar.lines.index(third[0]) < bar.lines.index(bar.events("press")[-1]),
           "the third item was lit while the switch was held: %s" % bar.lines)
    expect_equal(status, 0, "the exit status")


def acceptance_time_in_directed_scanning(host, sample, work):
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, DirectedScanning=1, AuditoryCues=1))
        bar.wait_for(lambda line: line.get("event") == "VKInit", "the bar's registration")
        bar.send("scanner switch 100", "scanner switch 700", "wait 100")
        bar.wait_for(lambda line: line.get("event") == "switch" and line["state"] == "up"
                     and len(bar.events("switch")) == 4, "the second press's release")
        status = bar.end()
        return bar, status

    (held, status), (plain, plain_status) = run_pair(run, {"AcceptanceTime": 400}, {})
    switches = held.events("switch")
    expect_equal([press["ms"] - switches[2]["ms"] >= 395 and press["ms"] < switches[3]["ms"]
                  for press in held.events("press")], [True],
                 "the long press alone counts, held for the acceptance time: %s" % held.lines)
    expect_equal(len(held.events("cue")), 1, "it lit the first button")
    expect_equal(len(plain.events("press")), 2, "without the acceptance time both count")
    expect_equal((status, plain_status), (0, 0), "the exit statuses")


def post_selection_pause(host, sample, work):
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, ScanInterval=3000))
        bar.wait_for_step("bar")
        # A tremor's second press soon after the first, then a press after the pause.
        bar.send("key DialogHorS Space", "wait 200", "key DialogHorS Space", "wait 900",
                 "key DialogHorS Space", "wait 100")
        bar.wait_for(lambda line: len(bar.events("switch")) == 6, "the three presses")
        status = bar.end()
        return bar, status

    (paused, status), (plain, plain_status) = run_pair(run, {"PostSelectionPause": 700}, {})
    levels = lambda bar: [(line["event"], line.get("level")) for line in bar.lines
                          if line.get("event") in ("press", "step", "Communicate")]
    expect_equal(levels(paused)[1:], [("press", None), ("step", "group"), ("press", None),
                                      ("step", "item")],
                 "the second press ignored: the third enters the items\n" + paused.stderr())
    expect_equal(levels(plain)[1:], [("press", None), ("step", "group"), ("press", None),
                                     ("step", "item"), ("press", None), ("Communicate", None),
                                     ("step", "bar")],
                 "without the pause the second press enters the items, the third selects")
    expect_equal((status, plain_status), (0, 0), "the exit statuses")


def post_selection_pause_in_directed_scanning(host, sample, work):
    def run(scanner):
        bar = started(host, sample, work, dict(scanner, DirectedScanning=1, AuditoryCues=1))
        bar.wait_for(lambda line: line.get("event") == "VKInit", "the bar's registration")
        labels = bar.labels()
        bar.send("key DialogHorS Space", "key DialogHorS Right", "wait 900",
                 "key DialogHorS Right", "wait 100")
        bar.wait_for(lambda line: len(bar.events("switch")) == 6, "the three keys")
        status = bar.end()
        return bar, labels, status

    (paused, labels, status), (plain, _, plain_status) = run_pair(
        run, {"PostSelectionPause": 700}, {})
    expect_equal([line["text"] for line in paused.events("cue")], labels[:2],
                 "the first button lit, the quick move ignored, the later one made")
    expect_equal([line["text"] for line in plain.events("cue")], labels[:3],
                 "without the pause every key moves")
    expect_equal((status, plain_status), (0, 0), "the exit statuses")


# --- The panel.

def panel_changes_apply_and_are_stored(host, sample, work):
    # The cues turned on in the panel by a click on their box, the interval by the arrow key.
    bar = started(host, sample, work, {"ScanInterval": 400})
    bar.wait_for_step("bar")
    bar.send("key DialogHorS F12", "wait 200", "click ScannerPanel AuditoryCues",
             "click ScannerPanel ScanInterval", "key ScannerPanel Up")
    # Each change starts the scan anew; the steps after the last one tell its interval.
    bar.answer("help")
    first = bar.wait_for_step("bar")
    second = bar.wait_for_step("bar")
    bar.send("key DialogHorS Space")
    cue = bar.wait_for(lambda line: line.get("event") == "cue", "a cue")
    status = bar.end()
    expect_equal(cue["text"], GROUP_CUE, "the group's cue, once the panel turned cues on")
    expect(second["ms"] - first["ms"] >= 495, "the interval from the panel: %d ms" %
           (second["ms"] - first["ms"]))
    with open(bar.settings, encoding="ascii", newline="") as f:
        stored = f.read()
    expect("AuditoryCues=1\r\n" in stored and "ScanInterval=500\r\n" in stored,
           "the panel's changes in Settings.ini:\n" + stored)
    expect_equal(status, 0, "the exit status")


def a_panel_change_that_cannot_be_stored_applies_for_the_session(host, sample, work):
    # A FIFO in the place of Settings.ini (nothing is stored from the start), and a read-only
    # base whose Settings.ini already says the mode of use (nothing needs storing until the
    # panel's change). The host goes on, with the change, and says so in its window.
    runs = [("a FIFO", dict(scanner=None), 2),
            ("a read-only base", dict(scanner={"ScanInterval": 400},
                                      general={"SupportsScanning": 1}, read_only_base=True), 1)]

    def run(options):
        bar = started(host, sample, work, **options)
        bar.wait_for_step("bar")
        bar.send("key DialogHorS F12", "wait 200", "click ScannerPanel ScanInterval",
                 "key ScannerPanel Up")
        bar.answer("help")
        first = bar.wait_for_step("bar")
        second = bar.wait_for_step("bar")
        window = bar.answer("query host")["host"]
        status = bar.end()
        return bar, second["ms"] - first["ms"], window, status

    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        results = list(pool.map(lambda r: run(r[1]), runs))
    for (what, options, reports), (bar, gap, window, status) in zip(runs, results):
        interval = 1300 if options["scanner"] is None else 500
        expect(gap >= interval - 5, "%s: the interval from the panel applies: %d ms, not %d" % (
            what, gap, interval))
        expect_equal(window[1]["texts"][0], "%d ms" % interval, what + ": the panel's interval")
        # Before, the failure went out through the panel's key handler, which a real key from
        # the window system does not survive; the script's key command would report it.
        expect_equal(bar.events("error"), [], what + ": the key in the panel went through")
        told = [text for text in window[0]["texts"] if text.startswith(NOT_STORED + ": ")]
        expect_equal(len(told), 1, "%s: told in the host's window: %s" % (what, window[0]))
        expect_equal(bar.stderr().count(NOT_STORED), reports,
                     "%s: told on the terminal at each failure\n%s" % (what, bar.stderr()))
        expect_equal(status, 0, what + ": the exit status, after the change")


def main():
    host, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    tests = [cues_in_automatic_scanning, cues_in_directed_scanning, first_item_delay, scan_rounds,
             acceptance_time, acceptance_time_selects_what_was_lit_as_the_press_began,
             acceptance_time_in_directed_scanning, post_selection_pause,
             post_selection_pause_in_directed_scanning, panel_changes_apply_and_are_stored,
             a_panel_change_that_cannot_be_stored_applies_for_the_session]
    return run_tests(tests, host, sample, prefix="halvenrow-scanner-")


if __name__ == "__main__":
    sys.exit(main())
