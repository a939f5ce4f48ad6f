#!/usr/bin/env python3
"""End to end: the reference host runs automation scripts on a copy of the sample base directory
and answers with one JSON object a line.

Usage: automation_test.py <halvenrow-host> <sample directory>
"""

import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

from host_tests import read_only, run_tests

PUBLISHER = "{187BEF5A-1E7B-4F82-9952-55B48E45D23A}"
TIMEOUT_S = 60


LOCALE_VARIABLES = ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")


def run_host(host, sample, work, script, mode="direct", stdin=None, directed=False,
             scan_interval=None, read_only_base=False, locale=None, relative_script=False):
    """Runs the host on a fresh copy of the sample; returns (status, JSON objects, stderr).
    locale: the locale variables to run with, all others unset (None: as the test runs).
    relative_script: the host starts in the script's folder and is given its bare name."""
    base = os.path.join(tempfile.mkdtemp(prefix="run-", dir=work), "base")
    shutil.copytree(sample, base)
    settings = os.path.join(base, "Settings.ini")
    with open(settings, "rb") as f:
        content = f.read()
    if directed:
        content = content.replace(b"DirectedScanning=0", b"DirectedScanning=1")
    if scan_interval is not None:
        # A slow scanner, so that a loaded machine cannot make the switch miss its step.
        content = content.replace(b"[Scanner]\r\n",
                                  b"[Scanner]\r\nScanInterval=%d\r\n" % scan_interval)
    with open(settings, "wb") as f:
        f.write(content)
    if stdin is None:
        source = os.path.join(os.path.dirname(base), "script.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write(script)
    else:
        source = "-"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if locale is not None:
        for variable in LOCALE_VARIABLES:
            env.pop(variable, None)
        env.update(locale)
    cwd = None
    if relative_script:
        cwd, source = os.path.split(source)
    command = [host, "--base", base, "--no-speech", "--mode", mode, "--script", source]
    if read_only_base:
        command = read_only(command, base)
    done = subprocess.run(
        command,
        input=(script if stdin is not None else "").encode("utf-8"),
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, cwd=cwd, timeout=TIMEOUT_S)
    objects = []
    for line in done.stdout.decode("utf-8").splitlines():
        try:
            objects.append(json.loads(line))
        except ValueError:
            raise AssertionError("standard output holds a line that is not JSON: %r" % line)
    return done.returncode, objects, done.stderr.decode("utf-8", "replace")


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %s\n  actual   %s" % (
            what, json.dumps(expected, ensure_ascii=False), json.dumps(actual, ensure_ascii=False)))


def error(command, reason):
    return {"event": "error", "command": command, "reason": reason}


def direct_use_from_a_file(host, sample, work):
    script = "\n".join([
        "# the horizontal bar of the sample is open",
        "query windows",
        "",
        "query DialogHorA itButton1 text colour captionLayout",
        "query DialogHorA window caption width height visible",
        "click DialogHorA itButton4",
        "rclick DialogHorA itButton5",
        "frobnicate DialogHorA",
        "click DialogHorA itButton11",
        "click DialogHorA",
        "query DialogHorA itButton1 nosuch",
        "key DialogHorA Ctrl+Shift+L",
        "query DialogHorA itButton2 captionLayout",
        "configure Invisible",
        "query DialogHorA window visible",
        "click DialogHorA itButton1",
        "configure Visible",
        "answer maybe",
        "scanner Frob",
        "scanner SetColor 255 0",
        "key DialogHorA Escape",
        "wait 50",
        "query windows",
        "query DialogHorA itButton1 text",
        "click Config OptVer",
        "click Config CmdRun",
        "wait 50",
        "click DialogVerA itButton10",
        "quit",
        "query windows",
    ]) + "\n"
    status, lines, stderr = run_host(host, sample, work, script)
    expect_equal(lines, [
        {"windows": [{"name": "DialogHorA", "visible": True}]},
        {"window": "DialogHorA", "control": "itButton1", "text": "Νερό", "colour": 16765605,
         "captionLayout": 0},
        {"window": "DialogHorA", "control": "window",
         "caption": "Korvane: Πινακάς Επίγουσας Ανάγκης", "width": 9180, "height": 1815,
         "visible": True},
        {"event": "Communicate", "text": "Πονάω", "sender": PUBLISHER},
        error("frobnicate DialogHorA", "unknown command frobnicate (help lists the commands)"),
        error("click DialogHorA itButton11", "DialogHorA: no control itButton11"),
        error("click DialogHorA", "usage: click <window> <control>"),
        error("query DialogHorA itButton1 nosuch", "unknown property nosuch"),
        {"window": "DialogHorA", "control": "itButton2", "captionLayout": 5},
        {"window": "DialogHorA", "control": "window", "visible": False},
        error("click DialogHorA itButton1", "DialogHorA: not visible"),
        error("answer maybe", 'answer takes yes, no, ok, cancel, colour N or text "…"'),
        error("scanner Frob",
              "unknown scanner call Frob (SetColor, Timer, NextVK, CloseVK, HideVK, auto, switch "
              "or calibrate)"),
        error("scanner SetColor 255 0", "usage: scanner SetColor <bgColor> <fgColor> <mode>"),
        {"windows": [{"name": "Config", "visible": True}]},
        error("query DialogHorA itButton1 text", "DialogHorA: not loaded"),
        {"event": "Communicate", "text": "Κουράστηκα", "sender": PUBLISHER},
    ], "the answers and events of the direct-use script, in order\n" + stderr)
    expect_equal(status, 0, "the exit status after quit")


def direct_use_from_standard_input(host, sample, work):
    script = "query DialogHorA itButton6 text\r\nconfigure \"Not Show Label\"\nquery DialogHorA " \
             "itButton6 captionLayout\nquit 3"
    status, lines, stderr = run_host(host, sample, work, script, stdin=True)
    expect_equal(lines, [
        {"window": "DialogHorA", "control": "itButton6", "text": "Ναι"},
        {"window": "DialogHorA", "control": "itButton6", "captionLayout": 5},
    ], "the answers of the script on standard input\n" + stderr)
    expect_equal(status, 3, "the exit status that quit gave")


def scanning_events_flow_during_a_wait(host, sample, work):
    # The scanning bar registers with the host one second after it loaded.
    script = "wait 3000\nquery DialogHorS window visible\n"
    status, lines, stderr = run_host(host, sample, work, script, mode="scan-hor")
    events = [line.get("event") for line in lines]
    if "VKInit" not in events:
        raise AssertionError("no VKInit during the wait: %s\n%s" % (lines, stderr))
    expect_equal(lines[-1], {"window": "DialogHorS", "control": "window", "visible": True},
                 "the last line, after the wait")
    if events.index("VKInit") > len(lines) - 2:
        raise AssertionError("VKInit came after the query: %s" % lines)
    expect_equal(status, 0, "the exit status at the end of the input")


def construction_round_with_answers(host, sample, work):
    script = "\n".join([
        "key DialogHorA Ctrl+C",
        "click SelectBarHor OK",
        'answer text "Θέλω νερό"',
        "click DialogHorC itButton1",
        "answer colour 255",
        "rclick DialogHorC itButton2",
        "select SelectPicHor List1 3",
        "query SelectPicHor itButton1 left top width height",
        "close SelectPicHor",
        "query windows",
        "answer yes",
        "close SelectPicHor",
        "query DialogHorA itButton1 text",
        "query DialogHorA itButton2 colour",
    ]) + "\n"
    status, lines, stderr = run_host(host, sample, work, script, mode="direct")
    kinds = [line.get("event") or line.get("control") or "windows" for line in lines]
    # The unanswered question is an error, shown as a notice too, and keeps the picture window.
    expect_equal(kinds, ["dialog", "dialog", "itButton1", "question", "error", "message",
                         "windows", "question", "itButton1", "itButton2"],
                 "what the round printed\n" + stderr)
    expect_equal(lines[2], {"window": "SelectPicHor", "control": "itButton1", "left": 0,
                            "top": 120, "width": 2235, "height": 2295},
                 "the preview's place, in twips")
    expect_equal([w["name"] for w in lines[6]["windows"]], ["DialogHorC", "SelectPicHor"],
                 "the windows after an unanswered save question")
    expect_equal(lines[8]["text"], "Θέλω νερό", "the saved text in the reopened bar")
    expect_equal(lines[9]["colour"], 255, "the saved colour in the reopened bar")
    expect_equal(status, 0, "the exit status")


SCANNER_EVENTS = ("step", "cue", "switch", "press")


def without_scanner_events(lines):
    """The lines but the scanner's own reports of its steps, cues and switch presses."""
    return [line for line in lines if line.get("event") not in SCANNER_EVENTS]


def scan_events(lines):
    return [(line["event"], line.get("text")) for line in without_scanner_events(lines)
            if "event" in line]


HOR = "{3AE064B0-E088-4E4C-9B64-8B9D4C5EAA88}"


def automatic_scan_cycle_to_a_selection(host, sample, work):
    # Whole bar, then the group, then its first item: three switch presses select "Νερό".
    script = "\n".join(["scanner auto on", "wait 2500",
                        "key DialogHorS Space", "wait 200",
                        "key DialogHorS Space", "wait 200",
                        "key DialogHorS Space", "wait 300"]) + "\n"
    status, lines, stderr = run_host(host, sample, work, script, mode="scan-hor",
                                     scan_interval=8000)
    expect_equal(scan_events(lines), [("VKInit", None), ("VKPressed", None),
                                      ("Communicate", "Νερό")],
                 "the events of an automatic scan to a selection\n" + stderr)
    expect_equal(lines[0]["identifier"], HOR, "the identifier VKInit carries")
    expect_equal(status, 0, "the exit status")


def directed_scan_selection(host, sample, work):
    # Three steps to the right from the first button, then the switch selects button 4.
    script = "\n".join(["scanner auto on", "wait 2500",
                        "key DialogHorS Right", "key DialogHorS Right", "key DialogHorS Right",
                        "key DialogHorS Space", "wait 300"]) + "\n"
    status, lines, stderr = run_host(host, sample, work, script, mode="scan-hor", directed=True)
    expect_equal(scan_events(lines), [("VKInit", None), ("VKPressed", None),
                                      ("Communicate", "Πονάω")],
                 "the events of a directed selection\n" + stderr)
    expect_equal(status, 0, "the exit status")


HIGHLIGHT = 0xff + 256 * 0xd8  # the host scanner's highlight colour


def nothing_lit_takes_no_press(host, sample, work):
    # While nothing is lit the focus holder has the focus, after the load and after a return from
    # the resize window: the switch then starts a scan or lights the first button, and presses
    # nothing.
    runs = [(mode, bar, directed) for mode, bar in (("scan-hor", "DialogHorS"),
                                                    ("scan-ver", "DialogVerS"))
            for directed in (False, True)]

    def run(mode, bar, directed):
        resize = bar[:-1] + "R"
        switch = ["key %s Space" % bar, "query %s window focused" % bar,
                  "query %s Frame1 colour" % bar]
        script = "\n".join(["scanner auto on", "wait 1500", "query %s window focused" % bar]
                           + switch + ["key %s Ctrl+Shift+R" % bar, "close " + resize,
                                       "query %s window focused" % bar, "wait 1500"]
                           + switch) + "\n"
        return run_host(host, sample, work, script, mode=mode, directed=directed,
                        scan_interval=8000)

    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        results = list(pool.map(lambda r: run(*r), runs))
    for (mode, bar, directed), (status, lines, stderr) in zip(runs, results):
        what = "%s, %s scanning" % (mode, "directed" if directed else "automatic")
        focused = lambda name: {"window": bar, "control": "window", "focused": name}
        # Directed, the switch lights the first button; automatic, the scanner lights the group.
        switched = [focused("itButton1" if directed else "command1"),
                    {"window": bar, "control": "Frame1", "colour": HIGHLIGHT}]
        expect_equal([line for line in without_scanner_events(lines)
                      if line.get("event") != "VKInit"],
                     [focused("command1")] + switched + [focused("command1")] + switched,
                     "what the bar shows around the first switch press, %s\n%s" % (what, stderr))
        expect_equal(scan_events(lines), [("VKInit", None)] * 2,
                     "the events, %s: no press, no text\n%s" % (what, stderr))
        expect_equal(status, 0, "the exit status, " + what)


def a_read_only_base_still_gives_a_bar(host, sample, work):
    # The host's first write, its mode of use (the sample has none), cannot be stored: the host
    # says so, in its window in Greek and on the terminal in English, and runs.
    status, lines, stderr = run_host(host, sample, work,
                                     "click DialogHorA itButton4\nwait 1500\nquery host\n",
                                     read_only_base=True, locale={})
    expect_equal(lines[0], {"event": "Communicate", "sender": PUBLISHER, "text": "Πονάω"},
                 "the bar on a read-only base\n" + stderr)
    told = [text for text in lines[1]["host"][0]["texts"]
            if text.startswith("Οι ρυθμίσεις δεν μπορούν να αποθηκευτούν: ")]
    expect_equal(len(told), 1, "told in the host's window\n%s" % lines[1:])
    expect_equal(stderr.count("Settings cannot be stored"), 1, "told once\n" + stderr)
    expect_equal(status, 0, "the exit status")


def a_relative_script_is_found_where_the_host_started(host, sample, work):
    # The host runs in the base directory; the script's name is taken from where it was started.
    status, lines, stderr = run_host(host, sample, work, "query DialogHorA itButton1 text\n",
                                     relative_script=True)
    expect_equal(lines, [{"window": "DialogHorA", "control": "itButton1", "text": "Νερό"}],
                 "the answer of the script given by a relative name\n" + stderr)
    expect_equal(status, 0, "the exit status")


HOST_TEXTS = {
    "el": {
        "caption": "Halvenrow: εφαρμογή υποδοχής",
        "window": ["Οι προτάσεις του πίνακα εμφανίζονται εδώ.",
                   "Διακόπτης: Διάστημα ή Enter, ή ένα κλικ σε αυτό το παράθυρο. Κατευθυνόμενη "
                   "σάρωση: τα βέλη μετακινούν την επισήμανση.",
                   "Αλλαγή μεγέθους", "Τερματισμός Tellarium", "Εμφάνιση ετικετών",
                   "Απόκρυψη ετικετών", "Εμφάνιση πίνακα", "Απόκρυψη πίνακα"],
        "panel": "Σαρωτής",
        "colours": ["Μαύρο", "Σκούρο γκρι", "Λευκό", "Κίτρινο", "Πορτοκαλί", "Κόκκινο",
                    "Πράσινο", "Μπλε"],
        "rows": ["Διάστημα βήματος", "Χρώμα φόντου", "Χρώμα επισήμανσης", "Ηχητικές υποδείξεις",
                 "Καθυστέρηση πρώτου στοιχείου", "Γύροι σάρωσης", "Χρόνος αποδοχής",
                 "Παύση μετά την επιλογή", "Χρόνος παραμονής", "Δοκιμές βαθμονόμησης"],
        "off": "Ανενεργός",
        "calibrate": "Βαθμονόμηση του διαστήματος…",
    },
    "en": {
        "caption": "Halvenrow host",
        "window": ["The sentences of the bar appear here.",
                   "Switch: Space or Enter, or a click in this window. Directed scanning: the "
                   "arrow keys move.",
                   "Resize", "End Tellarium", "Show Label", "Not Show Label", "Visible",
                   "Invisible"],
        "panel": "Scanner",
        "colours": ["Black", "Dark grey", "White", "Yellow", "Orange", "Red", "Green", "Blue"],
        "rows": ["Step interval", "Rest colour", "Highlight colour", "Auditory cues",
                 "First item delay", "Scan rounds", "Acceptance time", "Post-selection pause",
                 "Dwell time", "Calibration trials"],
        "off": "Off",
        "calibrate": "Calibrate the interval…",
    },
}


def panel_texts(texts):
    """What the scanner's panel shows with the default settings: each row's value, then its
    label (the colours' lists, the cues' check box, which has no text of its own)."""
    values = [["1200 ms"], texts["colours"], texts["colours"], [], ["0 ms"], ["1"], ["0 ms"],
              ["0 ms"], [texts["off"]], ["10"]]
    shown = []
    for value, row in zip(values, texts["rows"]):
        shown += value + [row]
    return shown + [texts["calibrate"]]


def the_host_speaks_the_locales_language(host, sample, work):
    # The host stands in for a Greek platform: Greek unless the locale names another language.
    runs = [({"LANG": "el_GR.UTF-8"}, "el"), ({}, "el"), ({"LANG": "C"}, "el"),
            ({"LANG": "en_US.UTF-8"}, "en"), ({"LC_ALL": "C.UTF-8", "LANG": "en_US.UTF-8"}, "el"),
            ({"LC_MESSAGES": "en_GB.UTF-8", "LANG": "el_GR.UTF-8"}, "en")]
    # The host's window appears once the bar is painted; F12 on the bar opens the scanner's panel.
    script = "wait 1500\nkey DialogHorS F12\nwait 200\nquery host\n"

    def run(locale):
        return run_host(host, sample, work, script, mode="scan-hor", locale=locale)

    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        results = list(pool.map(lambda r: run(r[0]), runs))
    for (locale, language), (status, lines, stderr) in zip(runs, results):
        what = "the host's texts under %s\n%s" % (locale or "no locale", stderr)
        texts = HOST_TEXTS[language]
        expect_equal([line for line in lines if "host" in line], [{"host": [
            {"name": "HalvenrowHost", "caption": texts["caption"], "texts": texts["window"]},
            {"name": "ScannerPanel", "caption": texts["panel"], "texts": panel_texts(texts)},
        ]}], what)
        expect_equal(status, 0, "the exit status under %s" % locale)


def main():
    host, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    tests = [direct_use_from_a_file, direct_use_from_standard_input,
             scanning_events_flow_during_a_wait, construction_round_with_answers,
             automatic_scan_cycle_to_a_selection, directed_scan_selection,
             nothing_lit_takes_no_press, a_read_only_base_still_gives_a_bar,
             a_relative_script_is_found_where_the_host_started,
             the_host_speaks_the_locales_language]
    return run_tests(tests, host, sample, prefix="halvenrow-automation-")


if __name__ == "__main__":
    sys.exit(main())
