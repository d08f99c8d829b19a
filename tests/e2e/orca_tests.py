#!/usr/bin/env python3
"""The built program played by ear, with the Orca screen reader listening.

Each test runs in a D-Bus session of its own (the script starts itself again under
dbus-run-session), starts the accessibility bus there, a desktop (Xvfb and a window manager),
Orca with speech off and its debug log on, and then the program with Qt's accessibility bridge
on. It acts as a user would and judges only by the SPEECH OUTPUT lines of Orca's log: what Orca
would have said. Orca writes that log line by line to a terminal (a pseudo-terminal here, copied
into a file as it comes), so the test can wait for its words before it acts again, as a user
listening does; it is ended before the log is judged, and each line is tied to the action
before it by its time stamp.

Run: LUMIVEX_PROGRAM=build/lumivex python3 -B tests/e2e/orca_tests.py [TestClass]
"""

import os
import re
import shutil
import subprocess
import sys
import threading
import time
import tty
import unittest

import desktop as desktop_module
from desktop import Desktop, wait_for
from program_tests import (
    MAIN_TITLE,
    RESULTS_TITLE,
    WHITE_TARGET,
    BLACK_TARGET,
    DesktopTest,
    MainWindow,
    is_quotes_title,
    wait_for_or_none,
)

ON_OWN_BUS = "LUMIVEX_ORCA_SESSION"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Orca starts in a second or two; a loaded machine may take much longer.
ORCA_READY_TIMEOUT = 60.0
# Events Orca speaks of, as the accessibility registry lists them.
SPOKEN_EVENTS = (
    "window:activate:",
    "focus::",
    "object:statechanged:focused",
    "object:statechanged:showing",
    "object:propertychange:accessiblename",
)
# How soon after its choice a card's words must be said; generous for a busy machine.
SPEECH_TIMEOUT = 10.0
# How long the test waits for Orca to have spoken before it acts again; what was not said by
# then is judged missing.
HEARD_TIMEOUT = 30.0
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d(?:\.\d+)?) - SPEECH OUTPUT: '(.*)'\s*\{", re.M)

CARD_WORDS = {
    ("white", True): "Белая. Угадали.",
    ("white", False): "Белая. Не угадали.",
    ("black", True): "Чёрная. Угадали.",
    ("black", False): "Чёрная. Не угадали.",
}
LEVELS = [(28, "Высокий!!!"), (24, "Выше среднего!!"), (20, "Средний!"), (15, "Низкий")]


def results_words(right, length=30):
    inverted = right < length // 2
    effective = length - right if inverted else right
    level = next(text for lowest, text in LEVELS if effective >= lowest)
    share = right * 10000 // length
    words = f"Проверка окончена: {right} из {length}, {share // 100}.{share % 100:02d}%. "
    words += f"Уровень интуиции: {level}" + ("" if level.endswith("!") else ".")
    if inverted:
        words += " Счёт в перевёрнутом виде."
    return words


def time_of_day(stamp):
    """Seconds since local midnight of a time.time() stamp, as Orca's log writes its times."""
    local = time.localtime(stamp)
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + stamp % 1


class OrcaDesktop(Desktop):
    """A desktop whose programs share this script's own session bus, with the accessibility bus
    on it and Orca listening."""

    def __init__(self, program, name, **kwargs):
        super().__init__(program, name, **kwargs)
        self.bus_launcher = None
        self.orca = None
        self.orca_log = os.path.join(self.work, "orca-debug.log")
        self.orca_terminal = None
        self.log_copier = None

    def environment(self):
        env = super().environment()
        # The session bus is this test's own, which dbus-run-session started for it.
        env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        env["HOME"] = os.path.join(self.work, "home")
        os.makedirs(env["HOME"], mode=0o700, exist_ok=True)
        return env

    def accessibility_bus(self):
        address = self.run(
            "dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
            "/org/a11y/bus", "org.a11y.Bus.GetAddress", check=False,
        ).strip()
        return address if address.startswith("unix:") else ""

    def registered_events(self):
        """The events that screen readers listen for on the accessibility bus, as text."""
        address = self.accessibility_bus()
        if not address:
            return ""
        return self.run(
            "dbus-send", f"--bus={address}", "--print-reply", "--dest=org.a11y.atspi.Registry",
            "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents",
            check=False,
        )

    def start(self):
        # The accessibility bus first, the session's only one: metacity asks the session bus
        # for one as it starts, and a second launcher beside the one D-Bus would start for it
        # left, now and then, Orca and the registry on a bus that had gone.
        self.bus_launcher = desktop_module._spawn(
            [BUS_LAUNCHER, "--launch-immediately"], self.environment(), self._log("a11y-bus")
        )
        # Asked without starting it: org.a11y.Bus itself would have D-Bus start a launcher.
        wait_for("the accessibility bus", lambda: "boolean true" in self.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus",
            check=False,
        ))
        super().start()
        # Where the launcher, started before the X server, could not write it: the program
        # reads the bus's address there at once, and only later from the session bus, after
        # its window may have been activated unheard.
        self.run("xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                 self.accessibility_bus())
        # Orca refuses to start beside any other process of its name owned by the same user, in
        # whatever session (it asks pgrep): this one has a bus of its own, so the question is
        # answered "none" and tests, benchmarks and a user's own Orca run side by side.
        shim = os.path.join(self.work, "bin")
        os.makedirs(shim, exist_ok=True)
        with open(os.path.join(shim, "pgrep"), "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(shim, "pgrep"), 0o755)
        env = self.environment()
        env["PATH"] = shim + os.pathsep + env.get("PATH", os.defpath)
        # To a file Orca writes its log through a buffer, to a terminal line by line. The
        # terminal stays open here until Orca has ended, so that the copy reads all of it.
        reader, self.orca_terminal = os.openpty()
        tty.setraw(self.orca_terminal)
        self.log_copier = threading.Thread(target=self._copy_log, args=(reader,), daemon=True)
        self.log_copier.start()
        # Speech off: what Orca would say goes to its debug log all the same.
        self.orca = desktop_module._spawn(
            ["orca", f"--debug-file={os.ttyname(self.orca_terminal)}", "--disable=speech"], env,
            self._log("orca"),
        )
        # Orca listens once it has registered for the events it speaks, one kind after the
        # other, and the program sends an event only of a kind someone listens for then.
        # Judged by the kinds a start-up is said by, and by no more kinds being added.
        def listening():
            events = set(re.findall(r'string "([a-z]+:[^"]*)"', self.registered_events().lower()))
            return all(kind in events for kind in SPOKEN_EVENTS) and sorted(events)

        desktop_module.settled(
            "Orca to listen on the accessibility bus", listening, timeout=ORCA_READY_TIMEOUT
        )
        return self

    def _copy_log(self, reader):
        with open(self.orca_log, "ab") as log:
            while True:
                try:
                    data = os.read(reader, 65536)
                except OSError:  # the terminal closed on both sides
                    break
                if not data:
                    break
                log.write(data)
                log.flush()
        os.close(reader)

    def launch(self, extra_env=None):
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "NO_AT_BRIDGE": None}
        env.update(extra_env or {})
        return super().launch(env)

    def _end_orca(self):
        if self.orca is not None:
            # Before the program: Orca waits long for an application that went away under it.
            desktop_module._stop(self.orca, grace=15.0)
            self.orca = None
        if self.orca_terminal is not None:
            os.close(self.orca_terminal)
            self.orca_terminal = None
            self.log_copier.join(timeout=15.0)

    def speech(self, end=True):
        """What Orca said: (seconds since midnight, words) in order. Orca is ended first, its
        log complete only then, unless `end` is false: then what it has said so far."""
        if end:
            self._end_orca()
        if not os.path.exists(self.orca_log):
            return []
        with open(self.orca_log, encoding="utf-8", errors="replace") as f:
            log = f.read()
        return [
            (int(h) * 3600 + int(m) * 60 + float(s), words.strip())
            for h, m, s, words in SPEECH.findall(log)
        ]

    def stop(self, keep=None):
        self._end_orca()
        if self.bus_launcher is not None:
            desktop_module._stop(self.bus_launcher, grace=15.0)
        if keep and os.path.exists(self.orca_log):
            os.makedirs(keep, exist_ok=True)
            shutil.copy(self.orca_log, os.path.join(keep, "orca-debug.log"))
        super().stop(keep)


class Timeline:
    """The test's actions with their times, to match what Orca said against them."""

    def __init__(self):
        self.marks = []  # (seconds since midnight, what)

    def mark(self, what):
        self.marks.append((self.unwrap(time_of_day(time.time())), what))

    def unwrap(self, t):
        """A time of day as seconds since the first mark's midnight: past midnight it goes on
        counting."""
        return t + 86400 if self.marks and t < self.marks[0][0] - 43200 else t

    def unwrapped(self, speech):
        return [(self.unwrap(t), words) for t, words in speech]

    def said_after(self, speech, what, until=None):
        """What Orca said from the action `what` until the action `until`, or to the end. Orca
        may take a while on a busy machine: a span reaches past the actions that follow as far
        as the order of the words allows."""
        marks = dict((name, t) for t, name in self.marks)
        start = marks[what]
        end = marks[until] if until else float("inf")
        return [words for t, words in speech if start <= t < end]


class OrcaTest(DesktopTest):
    desktop_class = OrcaDesktop

    def heard(self, timeline, since, said):
        """Waits until Orca has said words that pass said(words) after the action `since`, as
        a user waits for the screen reader before going on; what it has not said by the time
        out is left to the judgement of the whole log."""
        wait_for_or_none(
            lambda: any(said(words) for words in timeline.said_after(
                timeline.unwrapped(self.desktop.speech(end=False)), since)),
            HEARD_TIMEOUT,
        )

    def assertSaidInOrder(self, said, expected, what):
        """`expected` are said in this order, with anything else between them."""
        position = 0
        for words in expected:
            try:
                position = said.index(words, position) + 1
            except ValueError:
                self.fail(f"{what}: Orca did not say {words!r} after the words before it; "
                          f"it said {said}")


class PlayedByEarTest(OrcaTest):
    def test_by_ear(self):
        """A test of 30, chosen by key and by mouse, to the results, «Начать заново», and a move
        to the quotations window."""
        d = self.desktop
        timeline = Timeline()
        timeline.mark("start")
        d.launch()
        main = MainWindow(d)
        d.activated(main.window)
        self.heard(timeline, "start", lambda words: words == "Кнопка «+»")
        main.settle()

        # A choice by key, one by mouse on each target, and the rest by key to the end of a test.
        right = 0
        cards = []
        for i in range(30):
            side = "white" if i % 2 == 0 else "black"
            if i in (1, 2):
                target = BLACK_TARGET if side == "black" else WHITE_TARGET

                def choose(target=target):
                    d.click(*main.at(*target))
            else:
                def choose(side=side):
                    d.key("4" if side == "white" else "6")
            what = f"card {i + 1}"

            def act(choose=choose, what=what):
                timeline.mark(what)
                choose()

            t = main.trial(act, last=i == 29)
            correct = t.card == side
            right += correct
            cards.append(CARD_WORDS[(t.card, correct)])

        results = d.window(RESULTS_TITLE)
        d.activated(results)
        # The words come with the activation, the button last.
        self.heard(timeline, "card 30", lambda words: words == "Начать заново push button.")
        timeline.mark("again")
        d.key("space")
        d.activated(d.window(MAIN_TITLE))
        self.heard(timeline, "again", lambda words: words == "Выбрать белую карту push button.")
        # Moving to the quotations window reads its quotation, after its title.
        timeline.mark("quotes")
        quotes = d.window(is_quotes_title)
        d.activate(quotes)
        d.activated(quotes)
        self.heard(timeline, "quotes", lambda words: len(words) >= 100)
        timeline.mark("end")
        speech = timeline.unwrapped(d.speech())

        self.assertSaidInOrder(
            timeline.said_after(speech, "start", until="card 2"),
            [f"{MAIN_TITLE} frame.", "Выбрать белую карту push button.", "Кнопка «+»"],
            "at start-up",
        )
        # Every card but the last is said after its choice and soon, in the order of the cards,
        # each once.
        card_speech = [(t, words) for t, words in speech if words in CARD_WORDS.values()]
        self.assertEqual([words for _, words in card_speech], cards[:-1], "the cards' words")
        marks = dict((what, t) for t, what in timeline.marks)
        for i, (t, _) in enumerate(card_speech):
            how = "mouse" if i in (1, 2) else "key"
            self.assertGreaterEqual(t, marks[f"card {i + 1}"], f"card {i + 1} by {how}")
            self.assertLess(t, marks[f"card {i + 1}"] + SPEECH_TIMEOUT,
                            f"card {i + 1} by {how}: said late")
        # The last card's words open the results, which come between the window's title and
        # its button, and nothing of them is said before the results window.
        last = timeline.said_after(speech, "card 30", until="quotes")
        self.assertNotIn(cards[-1], last[: last.index(f"{RESULTS_TITLE} frame.")]
                         if f"{RESULTS_TITLE} frame." in last else last)
        self.assertSaidInOrder(
            last,
            [f"{RESULTS_TITLE} frame.", f"{cards[-1]} {results_words(right)}",
             "Начать заново push button."],
            "at the end of the test",
        )
        self.assertSaidInOrder(
            timeline.said_after(speech, "again"),
            [f"{MAIN_TITLE} frame.", "Новая проверка: 30 карт.",
             "Выбрать белую карту push button."],
            "after «Начать заново»",
        )
        said = timeline.said_after(speech, "quotes")
        title = next((i for i, w in enumerate(said) if is_quotes_title(w.removesuffix(" frame."))),
                     None)
        self.assertIsNotNone(title, f"the quotations window's title: Orca said {said}")
        # The quotations are 110 to 240 characters long; nothing else said there is.
        self.assertTrue(any(len(w) >= 100 for w in said[title + 1:]),
                        f"no quotation after the window's title: Orca said {said}")


def main():
    if os.environ.get(ON_OWN_BUS) != "1":
        # A session bus of this test's own, ended with it, for the accessibility bus and Orca.
        env = dict(os.environ, **{ON_OWN_BUS: "1"})
        args = ["dbus-run-session", "--", sys.executable, "-B", os.path.abspath(__file__)]
        sys.exit(subprocess.run(args + sys.argv[1:], env=env, stdin=subprocess.DEVNULL).returncode)
    unittest.main()


if __name__ == "__main__":
    main()
