#!/usr/bin/env python3
"""End to end: the built host's calibration of the scan interval, driven by switch alone.

The host runs a script from standard input; the test reads the host's events as they come and
presses the switch (Space on the scanning bar) in answer to each target, as a person would: a
press before the first target, targets answered after a pause of the test's own, a target left
to be missed, then Repeat, Accept (which stores the interval) and, in a second calibration,
Cancel. In English and in Greek, at once.

Usage: calibration_host_test.py <halvenrow-host> <sample directory>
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

TARGETS = 3
INTERVAL_MS = 600
# Longer than a loaded machine's delay between the host lighting a target and the test's press.
PAUSE_S = 0.4
# The longest wait for a target, the time a lit target waits before it is missed, and margin.
EVENT_TIMEOUT_S = 3 + 6.5 + 5
SWITCH = "key DialogHorS Space"

TEXTS = {
    "en": {
        "caption": "Calibrate the interval",
        "waiting": ["Press the switch as soon as the circle lights up.", "Target 1 of 3",
                    "Too early: 0    Missed: 0", "Accept", "Repeat", "Cancel"],
        "choosing": "Press the switch when your choice is lit.",
        "result": "Mean reaction time: %d ms\nProposed interval: %d ms (now %d ms)",
        "counts": "Too early: %d    Missed: %d",
    },
    "el": {
        "caption": "Βαθμονόμηση του διαστήματος",
        "waiting": ["Πατήστε τον διακόπτη μόλις ανάψει ο κύκλος.", "Στόχος 1 από 3",
                    "Πρόωρα πατήματα: 0    Χαμένοι στόχοι: 0", "Αποδοχή", "Επανάληψη",
                    "Ακύρωση"],
        "choosing": "Πατήστε τον διακόπτη όταν φωτιστεί η επιλογή σας.",
        "result": "Μέσος χρόνος αντίδρασης: %d ms\nΠροτεινόμενο διάστημα: %d ms (τώρα %d ms)",
        "counts": "Πρόωρα πατήματα: %d    Χαμένοι στόχοι: %d",
    },
}
LOCALES = {"en": {"LANG": "en_US.UTF-8"}, "el": {}}


class Host:
    """The host on a fresh copy of the sample, its script written as the test goes."""

    def __init__(self, host, sample, work, locale):
        self.base = os.path.join(tempfile.mkdtemp(prefix="run-", dir=work), "base")
        shutil.copytree(sample, self.base)
        with open(self.settings_file(), "ab") as f:
            f.write(b"ScanInterval=%d\r\nCalibrationTrials=%d\r\n" % (INTERVAL_MS, TARGETS))
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANG",
                         "LANGUAGE"):
            env.pop(variable, None)
        env.update(locale)
        self.process = subprocess.Popen(
            [host, "--base", self.base, "--no-speech", "--mode", "scan-hor", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        self.lines = queue.Queue()
        self.seen = []
        self.stderr = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_stderr, daemon=True).start()

    def settings_file(self):
        return os.path.join(self.base, "Settings.ini")

    def stored(self, key):
        with open(self.settings_file(), "rb") as f:
            for line in f.read().decode("cp1253").split("\r\n"):
                if line.startswith(key + "="):
                    return line[len(key) + 1:]
        return None

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(json.loads(line.decode("utf-8")))
        self.lines.put(None)

    def _read_stderr(self):
        for line in self.process.stderr:
            self.stderr.append(line.decode("utf-8", "replace"))

    def send(self, command):
        self.process.stdin.write((command + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def next_line(self, wanted, what, timeout=EVENT_TIMEOUT_S):
        """The next line that wanted() accepts; the lines before it are kept in seen."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                line = self.lines.get(timeout=max(left, 0.01))
            except queue.Empty:
                line = None
            if line is None:
                raise AssertionError("never %s; the host printed:\n%s\n%s" % (
                    what, "\n".join(json.dumps(l, ensure_ascii=False) for l in self.seen),
                    "".join(self.stderr)))
            self.seen.append(line)
            if wanted(line):
                return line

    def calibration(self, what, **fields):
        def wanted(line):
            return line.get("event") == "calibration" and line.get("what") == what and all(
                line.get(key) == value for key, value in fields.items())
        return self.next_line(wanted, "the calibration's %s %s" % (what, fields or ""))

    def host_windows(self):
        self.send("query host")
        return {window["name"]: window
                for window in self.next_line(lambda line: "host" in line, "the host's windows")[
                    "host"]}

    def quit(self):
        self.send("quit")
        self.process.stdin.close()
        self.process.wait(timeout=30)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %s\n  actual   %s" % (
            what, json.dumps(expected, ensure_ascii=False), json.dumps(actual, ensure_ascii=False)))


def answer_targets(host, first=1):
    """Answers targets first … TARGETS, each after the test's pause; their reaction times."""
    reactions = []
    for target in range(first, TARGETS + 1):
        host.calibration("target", target=target, targets=TARGETS)
        time.sleep(PAUSE_S)
        host.send(SWITCH)
        reactions.append(host.calibration("answered", target=target)["reaction"])
    return reactions


def proposal_of(reactions):
    mean = int(sum(reactions) / len(reactions) + 0.5)
    return mean, min(max(int(mean / 0.65 + 0.5), 200), 10000)


def choose(host, choice):
    """Waits for the choice to be lit and presses the switch."""
    host.calibration("lit", choice=choice)
    host.send(SWITCH)


def calibrate_by_switch(executable, sample, work, language):
    texts = TEXTS[language]
    host = Host(executable, sample, work, LOCALES[language])
    try:
        # The scanner scans the bar; the calibration rests it and takes the switch.
        host.send("scanner auto on")
        host.next_line(lambda line: line.get("event") == "VKInit", "the bar's VKInit")
        # The scanner's panel, open, would store its interval back: the calibration closes it.
        host.send("key DialogHorS F12")
        host.next_line(lambda line: line.get("event") == "VKShowScanner", "VKShowScanner")
        host.send("scanner calibrate")
        host.calibration("opened", targets=TARGETS, interval=INTERVAL_MS)
        windows = host.host_windows()
        expect_equal(sorted(windows), ["Calibration", "HalvenrowHost"],
                     "the host's windows while the calibration is open")
        window = windows["Calibration"]
        expect_equal((window["caption"], window["texts"]), (texts["caption"], texts["waiting"]),
                     "the calibration window before the first target")

        # Too early: counted, not averaged in.
        host.send(SWITCH)
        host.calibration("early", early=1)
        host.calibration("target", target=1, targets=TARGETS)
        time.sleep(PAUSE_S)
        host.send(SWITCH)
        reactions = [host.calibration("answered", target=1)["reaction"]]
        # The second target is left to be missed.
        host.calibration("target", target=2, targets=TARGETS)
        host.calibration("missed", target=2)
        reactions += answer_targets(host, first=3)
        mean, proposal = proposal_of(reactions)
        expect_equal(host.calibration("proposal"),
                     {"event": "calibration", "what": "proposal", "interval": proposal,
                      "mean": mean, "answered": 2, "early": 1, "missed": 1},
                     "the proposal of the first calibration")
        if min(reactions) < PAUSE_S * 1000:
            raise AssertionError("a reaction shorter than the test's pause: %s" % reactions)
        window = host.host_windows()["Calibration"]
        for text in (texts["choosing"], texts["result"] % (mean, proposal, INTERVAL_MS),
                     texts["counts"] % (1, 1)):
            if text not in window["texts"]:
                raise AssertionError("the window does not say %r: %s" % (text, window["texts"]))

        # Nothing is lit for an interval, then Accept, then Repeat.
        choose(host, "Repeat")
        host.calibration("repeated")
        lit = [line.get("choice") for line in host.seen if line.get("what") == "lit"]
        expect_equal(lit, ["Accept", "Repeat"], "the choices lit before Repeat")
        reactions = answer_targets(host)
        mean, proposal = proposal_of(reactions)
        expect_equal(host.calibration("proposal")["interval"], proposal, "the second proposal")
        choose(host, "Accept")
        host.calibration("accepted", interval=proposal, stored=True)
        expect_equal(host.stored("ScanInterval"), str(proposal), "the stored interval")
        if "Calibration" in host.host_windows():
            raise AssertionError("the calibration window stayed open after Accept")

        # The scanner goes on with the stored interval: its panel shows it, and three presses
        # select the first button again.
        host.send("key DialogHorS F12")
        host.next_line(lambda line: line.get("event") == "VKShowScanner", "VKShowScanner")
        panel = host.host_windows()["ScannerPanel"]
        expect_equal(panel["texts"][0], "%d ms" % proposal, "the interval in the scanner's panel")
        for _ in range(3):
            host.send(SWITCH)
        host.next_line(lambda line: line.get("event") == "Communicate", "a selection")
        expect_equal([line.get("event") for line in host.seen
                      if line.get("event") in ("VKPressed", "Communicate")],
                     ["VKPressed", "Communicate"],
                     "what reached the bar: only the presses after the calibration")

        # A second calibration, from the panel's button, cancelled: the interval stays.
        host.send("click ScannerPanel Calibrate")
        host.calibration("opened", targets=TARGETS, interval=proposal)
        answer_targets(host)
        host.calibration("proposal")
        choose(host, "Cancel")
        host.calibration("cancelled")
        expect_equal(host.stored("ScanInterval"), str(proposal), "the interval after Cancel")
    finally:
        if host.process.poll() is None:
            try:
                host.quit()
            except Exception:
                host.process.kill()
                raise
    expect_equal(host.process.returncode, 0, "the exit status")


def main():
    executable, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    languages = sorted(TEXTS)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="halvenrow-calibration-") as work:
        with concurrent.futures.ThreadPoolExecutor(len(languages)) as pool:
            runs = {language: pool.submit(calibrate_by_switch, executable, sample, work,
                                          language)
                    for language in languages}
        for language, run in runs.items():
            try:
                run.result()
                print("ok", "calibration by switch,", language)
            except (AssertionError, subprocess.TimeoutExpired) as failure:
                failed += 1
                print("FAILED", "calibration by switch, " + language, failure, sep="\n")
    print("%d passed, %d failed" % (len(languages) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
