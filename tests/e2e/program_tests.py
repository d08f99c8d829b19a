#!/usr/bin/env python3
"""The built program on a real X server, used the way a person uses it.

Each test starts a desktop of its own (Xvfb and openbox, or metacity where LUMIVEX_E2E_WM says
so), starts the program, types and clicks
through xdotool, and reads what the screen shows from screenshots. The program is the one the
build made, started with nothing added: the tests learn the score of a test by watching every
card open, as the user does, and check it against the counts that change in the window.

Run: LUMIVEX_PROGRAM=build/lumivex LUMIVEX_VERSION=… python3 -B tests/e2e/program_tests.py [TestClass]
(CTest sets both; the version is the one of project() in CMakeLists.txt).
"""

import collections
import os
import sys
import time
import unittest

from desktop import APPEAR_TIMEOUT, Desktop, Timeout, settled, wait_for

PROGRAM = os.environ.get("LUMIVEX_PROGRAM")
# The version the build gave the program; the titles carry it.
VERSION = os.environ.get("LUMIVEX_VERSION", "(LUMIVEX_VERSION is not set)")
ARTIFACTS = os.environ.get("LUMIVEX_E2E_ARTIFACTS")

CREAM = (255, 251, 240)
SILVER = (192, 192, 192)
SKY_BLUE = (166, 202, 240)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (255, 0, 0)

MAIN_TITLE = f"Lumivex {VERSION}"
RESULTS_TITLE = "Lumivex - результаты тестирования"
KEYS_TITLE = "Lumivex"
ABOUT_TITLE = f"Lumivex {VERSION} - О программе"


def is_quotes_title(title):
    return title.startswith("Цитаты :)))    (") and title.endswith(")")


# Places in the main window's client area, below its menu bar.
CARD = (24, 32)
CARD_CENTRE = (92, 132)
FRAME_LEFT = {"white": 200, "black": 320}
FRAME_PROBE_Y = 168  # halfway down the selection frame
EMPTY_SPOT = (5, 100)  # bare background left of the card
WHITE_TARGET = (252, 150)
BLACK_TARGET = (372, 150)
PLUS = (252, 216)
MINUS = (372, 216)
KEYS_BUTTON = (280, 256)
QUOTES_BUTTON = (176, 256)
MODE_CAPTION = (344, 242, 125, 26)
WRONG_COUNT = (312, 16, 41, 17)
RIGHT_COUNT = (312, 32, 41, 17)
PERCENTAGE = (352, 32, 73, 17)

# How long the card may take to open and to cover on a busy machine.
OPEN_TIMEOUT = 15.0
# The card stays open for 500 ms, so it is never seen covered sooner after the choice.
SHORTEST_OPEN = 0.45
# On a busy machine some cards are seen covered late, but the quickest shows the half second.
QUICKEST_OPEN_AT_MOST = 1.0
LONGEST_OPEN = 8.0
# Closing the main window ends the program within this time.
CLOSE_LIMIT = 5.0
# How long the activation must stay with a window before the keyboard is judged there: a window
# manager may hand it on to a newly mapped window some time after the path that gave it.
SETTLE = 1.5
# How long a window manager may take to settle after a burst of presses on a loaded machine.
SETTLE_TIMEOUT = 20.0
# How long a burst of keys lasts.
BURST_MS = 1500

# One choice as the screen showed it: the open card's colour, the frame's side and pen width
# while it was open, the seconds from the choice until the card was seen covered again, and
# the screenshots before the choice and while the card was open.
Trial = collections.namedtuple("Trial", "card side width seconds before open")


def wait_for_or_none(probe, timeout):
    try:
        return wait_for("", probe, timeout)
    except Timeout:
        return None


def menu_keys(downs):
    """Alt, then Right to "Настройки", whose menu Down opens on its first item, and Enter: the
    items are the three modes, then "Показывать цитаты" and "Задержка после выбора"."""
    return ["alt", "Right", *["Down"] * downs, "Return"]


TRAINING, TEST_30, TEST_100, SHOW_QUOTES, DELAY = 1, 2, 3, 4, 5


def choose_in_menu(desktop, keys):
    """Types `keys`, which open a menu and end with the Return that chooses in it, so that no
    key typed afterwards reaches the menu: the Return once the menu is seen open, then a wait
    for it to close. The menu holds the keyboard from the program's opening it to its closing
    it, which on a busy machine comes well after the keys."""
    *opening, choice = keys
    desktop.key(*opening)
    wait_for("the menu to open", desktop.menu_shown)
    desktop.key(choice)
    desktop.menus_closed()


class MainWindow:
    """The main window as the screen shows it."""

    OUTER = (194, 107, 483, 320)
    # The client size its controls need: the mode caption's right and bottom, below the menu
    # bar (18 px in DejaVu Sans).
    CONTENT = (469, 18 + 268)

    def __init__(self, desktop, where_designed=True):
        self.desktop = desktop
        self.window = desktop.window(MAIN_TITLE)
        # Where designed, frame and all, or with its content's client area where the frame is
        # thicker; a tiling window manager lays it out itself, and a small screen moves it.
        if where_designed and desktop.wm.places:
            desktop.placed(self.window, self.OUTER, content=self.CONTENT)
        else:
            self.window.settled()
        self.seen = time.monotonic()
        self.locate()

    def locate(self):
        """Finds the client area's origin by the card's sky-blue outline at its place."""
        x, y, w, h = self.window.client()
        found = wait_for(
            "the card's outline in the main window",
            lambda: self.desktop.shot().find(SKY_BLUE, x, y, w, h),
        )
        self.origin = (found[0] - CARD[0], found[1] - CARD[1])
        self.menu_bar = self.origin[1] - y
        if self.origin[0] != x or not 10 <= self.menu_bar <= 40:
            raise AssertionError(
                f"the card's outline is at {found}, not at {CARD} below a menu bar at the top of "
                f"the client area at {(x, y)}"
            )

    def at(self, x, y):
        """Screen coordinates of a point of the client area."""
        return self.origin[0] + x, self.origin[1] + y

    def region(self, shot, x, y, w, h):
        return shot.region(*self.at(x, y), w, h)

    def settle(self):
        # The hide timer's first tick comes 500 ms after start-up and covers whatever card is
        # open then: a card chosen just before it could be covered before any screenshot saw
        # it open.
        time.sleep(max(0.0, self.seen + 0.6 - time.monotonic()))

    def state(self, shot):
        """The card ("covered", "white", "black" or None for anything else) and the selection
        frame's side and pen width ((None, 0) when it is not on exactly one side)."""
        card = {SILVER: "covered", WHITE: "white", BLACK: "black"}.get(
            shot.pixel(*self.at(*CARD_CENTRE))
        )
        sides = [
            side
            for side, left in FRAME_LEFT.items()
            if shot.pixel(*self.at(left, FRAME_PROBE_Y)) == RED
        ]
        if len(sides) != 1:
            return card, None, 0
        inner = shot.pixel(*self.at(FRAME_LEFT[sides[0]] + 1, FRAME_PROBE_Y))
        return card, sides[0], 2 if inner == RED else 1

    def now(self):
        return self.state(self.desktop.shot())

    def shows(self, expected, what, timeout=OPEN_TIMEOUT):
        """Waits until the screen shows `expected` as now() reads it (None matches anything):
        the program repaints some time after the input or the activation it answers."""
        try:
            wait_for(
                what,
                lambda: all(e is None or e == got for e, got in zip(expected, self.now())),
                timeout,
            )
        except Timeout as e:
            raise AssertionError(f"{e}; it shows {self.now()}, not {expected}") from None

    def trial(self, choose, last=False):
        """Makes one choice and watches the card until it is covered again (the last card of a
        test only until it opens, since covering it hides the window)."""
        before = self.desktop.shot()
        started = time.monotonic()
        choose()

        def opened():
            shot = self.desktop.shot()
            card, side, width = self.state(shot)
            return card in ("white", "black") and Trial(card, side, width, None, before, shot)

        seen = wait_for("the card to open", opened, OPEN_TIMEOUT)
        if last:
            return seen
        wait_for(
            "the card to be covered, with a thin frame",
            lambda: (lambda card, side, width: card == "covered" and width == 1)(*self.now()),
            OPEN_TIMEOUT,
        )
        return seen._replace(seconds=time.monotonic() - started)


class DesktopTest(unittest.TestCase):
    desktop_class = Desktop  # the Windows build's tests start the program under Wine

    def setUp(self):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            self.fail(f"LUMIVEX_PROGRAM must name the built program, not {PROGRAM!r}")
        self.desktop = self.desktop_class(PROGRAM, self._testMethodName)
        self.addCleanup(self.stop_desktop)
        self.desktop.start()

    def stop_desktop(self):
        self.desktop.save_last_shot("last-screen")
        keep = None
        if ARTIFACTS:
            keep = os.path.join(ARTIFACTS, self.desktop.wm_name, self._testMethodName)
        self.desktop.stop(keep)

    def assertSamePixels(self, got, expected, what):
        # Without the bytes themselves, which would fill the report.
        self.assertTrue(got == expected, f"{what}: the pixels differ")

    def check_open_times(self, seconds):
        """Every card stays open for its half second, and the quickest is seen near it. The
        first card of a run is left out: it may still meet the hide timer's first tick from
        start-up."""
        seconds = seconds[1:]
        for s in seconds:
            self.assertGreaterEqual(s, SHORTEST_OPEN, f"a card was covered {s:.3f} s after it")
            self.assertLessEqual(s, LONGEST_OPEN, f"a card stayed open {s:.3f} s")
        self.assertLessEqual(
            min(seconds),
            QUICKEST_OPEN_AT_MOST,
            f"no card was covered about half a second after its choice: {seconds}",
        )

    def check_task_bar_entry(self, window, entry):
        """Whether the window has an entry of its own in the task bar: the main window and the
        results standing in for it do, the others keep out of it."""
        if not entry and not self.desktop.wm.task_bar_state:
            print(f"{self.desktop.wm_name}: the task-bar state of {window} is not checked",
                  file=sys.stderr)
            return

        def state():
            return self.desktop.run(
                "xprop", "-notype", "-id", str(window.wid), "_NET_WM_STATE", check=False
            )

        # The window manager writes the state it keeps once it has taken the window on.
        if not wait_for_or_none(lambda: ("_NET_WM_STATE_SKIP_TASKBAR" not in state()) == entry,
                                APPEAR_TIMEOUT):
            self.fail(f"{window}'s task-bar entry: {state()}")

    def open_about_by_keyboard(self):
        # Alt puts the keyboard on the menu bar; Left goes round to its last entry.
        self.desktop.key("alt", "Left", "Return")

    def end_test_quickly(self, main):
        """Plays a test of 30 with the delay after a choice off, so that the cards follow the
        keys, the last one chosen with Tab and Space on "-"; returns the results window."""
        d = self.desktop
        # "Начать сначала" of the Файл menu first, so that the test counts from nothing.
        choose_in_menu(d, ["alt", "Down", "Return"])
        wait_for("the counts zeroed", lambda: main.now()[0] == "covered")
        d.key(*["6"] * 29)
        d.key("Tab", "space")
        # On a busy machine two keys can meet before one card opens; "-" keeps the keyboard. A
        # press once the results are there would start again from them.
        for _ in range(10):
            if wait_for_or_none(lambda: d.shown(RESULTS_TITLE), OPEN_TIMEOUT):
                break
            if d.shown(MAIN_TITLE):
                d.key("space")
        results = d.window(RESULTS_TITLE)
        d.window_gone(MAIN_TITLE)
        d.activated(results)
        return results


class WindowsTest(DesktopTest):
    def check_dialog_actions(self, window):
        """A fixed-size dialog can be neither resized nor maximised. metacity honours the Motif
        hints and takes minimising away too; openbox ignores them there by design."""
        actions = window.allowed_actions()
        self.assertTrue(actions, f"{window} has no allowed actions")
        self.assertFalse(
            actions & {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}, f"{window}: {actions}"
        )
        if self.desktop.wm_name == "metacity":
            self.assertNotIn("MINIMIZE", actions, f"{window}")

    def check_quotes_window(self, main):
        d = self.desktop
        quotes = d.window(is_quotes_title)

        def below_main():
            # Where a thick frame makes the main window taller, as far down as that takes.
            outer = main.window.outer()
            return (194, max(432, outer[1] + outer[3]) if outer else 432)

        wait_for(
            "the quotations window just below the main window, with its client area",
            lambda: quotes.outer() is not None
            and quotes.outer()[:2] == below_main()
            and quotes.client()[2:] == (473, 103),
        )
        # It appears without taking the keyboard from the main window.
        d.activated(main.window, quiet=SETTLE)
        self.check_dialog_actions(quotes)
        self.check_task_bar_entry(quotes, False)

    def test_windows_open_with_their_titles_where_designed(self):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        d.activated(main.window)
        self.assertEqual(d.shot().pixel(*main.at(*EMPTY_SPOT)), CREAM)
        self.check_task_bar_entry(main.window, True)
        self.check_quotes_window(main)

        rows = [
            (
                "the keys window from Клавиши, closed by a click into the main window",
                lambda: d.click(*main.at(*KEYS_BUTTON)),
                KEYS_TITLE,
                (321, 152, 224, 228),
                (210, 195),
                lambda w: d.click(*main.at(*EMPTY_SPOT)),
            ),
            (
                "the About window from the menu by keyboard, closed by its OK",
                self.open_about_by_keyboard,
                ABOUT_TITLE,
                (266, 114, 315, 391),
                (305, 353),
                lambda w: d.click(w.client()[0] + 144, w.client()[1] + 344),
            ),
        ]
        for name, open_it, title, outer, content, close_it in rows:
            with self.subTest(name):
                d.activated(main.window)
                open_it()
                w = d.window(title)
                d.placed(w, outer, content=content)
                d.activated(w)
                self.check_dialog_actions(w)
                self.check_task_bar_entry(w, False)
                close_it(w)
                d.window_gone(title)
        # The main window and the quotations window stay.
        self.assertEqual(d.shown(MAIN_TITLE).wid, main.window.wid)
        self.assertIsNotNone(d.shown(is_quotes_title))


class TrialTest(DesktopTest):
    def test_every_way_of_choosing_opens_the_card_then_covers_it(self):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        d.activated(main.window)
        main.shows(("covered", "white", 1), "the card covered, a thin frame on +")
        main.settle()
        rows = [
            ("typing the white key 4", lambda: d.key("4"), "white"),
            ("typing the black key 6", lambda: d.key("6"), "black"),
            ("the mouse on the white target", lambda: d.click(*main.at(*WHITE_TARGET)), "white"),
            ("the mouse on the black target", lambda: d.click(*main.at(*BLACK_TARGET)), "black"),
            ("clicking +", lambda: d.click(*main.at(*PLUS)), "white"),
            ("clicking -", lambda: d.click(*main.at(*MINUS)), "black"),
        ]
        seconds = []
        for name, choose, side in rows:
            with self.subTest(name):
                t = main.trial(choose)
                self.assertIn(t.card, ("white", "black"))
                self.assertEqual((t.side, t.width), (side, 2), "the frame while the card is open")
                self.assertEqual(main.now(), ("covered", side, 1), "after the card is covered")
                seconds.append(t.seconds)
        self.check_open_times(seconds)


class DeadKeysTest(DesktopTest):
    def test_a_character_composed_with_a_dead_key_is_a_key_and_chooses(self):
        d = self.desktop
        # The German layout: acute and circumflex are dead keys.
        d.run("setxkbmap", "de")
        d.launch()
        main = MainWindow(d)
        d.activated(main.window)
        main.settle()
        # From "+", Tab to "Клавиши" and press it. In the keys window Tab from "OK" to the first
        # "Изменить", compose "á" for white, Tab on, "^" (the dead key then Space) for black, and
        # press "OK".
        d.key(*["Tab"] * 5, "space")
        d.activated(d.window(KEYS_TITLE))
        d.key("Tab", "dead_acute", "a", "Tab", "dead_circumflex", "space", "Tab", "space")
        d.window_gone(KEYS_TITLE)
        d.activated(main.window)
        rows = [
            ("´ then a", ("dead_acute", "a"), "white"),
            ("^ then Space", ("dead_circumflex", "space"), "black"),
        ]
        for name, keys, side in rows:
            with self.subTest(name):
                t = main.trial(lambda: d.key(*keys))
                self.assertEqual(t.side, side)
        with self.subTest("the letter alone is no key"):
            # The keys are taken in order: had "a" chosen, the card seen open next would be its.
            d.key("a")
            t = main.trial(lambda: d.key("dead_circumflex", "space"))
            self.assertEqual(t.side, "black")


class TestOf30Test(DesktopTest):
    LEVELS = [  # the lowest effective score of each level, and its bar's colour
        (28, (154, 255, 154)),
        (24, (154, 154, 255)),
        (20, (255, 154, 154)),
        (15, (160, 160, 160)),
    ]

    def expected_bar(self, right):
        """Top, height and colour of the bar, and whether the score reads inverted."""
        inverted = right < 15
        effective = 30 - right if inverted else right
        colour = next(c for lowest, c in self.LEVELS if effective >= lowest)
        return 37 + 18 * (30 - effective), 18 * (effective - 15) + 5, colour, inverted

    @staticmethod
    def measured_bar(shot, origin):
        """Top, height and fill of the bar, read down its middle column: the first row under the
        frame's top edge that is not the frame's white is the bar's outline, and the bar
        reaches the frame's bottom (fill None if it is not one colour all the way)."""
        x = origin[0] + 332
        top = next(
            (y for y in range(origin[1] + 34, origin[1] + 312) if shot.pixel(x, y) != WHITE),
            origin[1] + 312,
        )
        colour = shot.pixel(x, top + 1)
        filled = all(shot.pixel(x, y) == colour for y in range(top + 1, origin[1] + 311))
        return top - origin[1], origin[1] + 312 - top, colour if filled else None

    def wait_for_restarted_card(self, main):
        # The keyboard went from "-" to "+", and the frame with it, once the window manager
        # settled.
        self.desktop.activated(main.window, quiet=SETTLE)
        main.shows(("covered", "white", 1), "the card covered, a thin frame on +")

    def test_thirty_keys_end_a_test_in_the_results_and_start_again(self):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        d.activated(main.window)
        start = d.shot()
        caption = main.region(start, *MODE_CAPTION)

        # Training, then the test of 30 again, through the menu by keyboard.
        d.key(*menu_keys(TRAINING))
        wait_for("the training caption", lambda: main.region(d.shot(), *MODE_CAPTION) != caption)
        d.key(*menu_keys(TEST_30))
        wait_for("the test caption", lambda: main.region(d.shot(), *MODE_CAPTION) == caption)
        main.settle()

        right = 0
        seconds = []
        counts = {"right": RIGHT_COUNT, "wrong": WRONG_COUNT}
        for i in range(30):
            side = "white" if i % 2 == 0 else "black"
            keys = ["4"] if side == "white" else ["6"]
            if i == 29:
                keys = ["Tab", "space"]  # Tab from "+" to "-", which Space presses
            t = main.trial(lambda: d.key(*keys), last=i == 29)
            self.assertEqual((t.side, t.width), (side, 2), f"the frame while card {i + 1} is open")
            guessed = t.card == side
            right += guessed
            # The card and the count it adds to show together.
            changed = {
                name
                for name, r in counts.items()
                if main.region(t.open, *r) != main.region(t.before, *r)
            }
            self.assertEqual(changed, {"right" if guessed else "wrong"}, f"the count of {i + 1}")
            if t.seconds is not None:
                seconds.append(t.seconds)
            if i == 28:
                self.assertIsNotNone(d.shown(MAIN_TITLE), "the main window after 29 cards")
        self.check_open_times(seconds)
        print(
            f"{right} of 30 right; cards seen covered {min(seconds):.2f} to {max(seconds):.2f} s "
            "after their choice",
            file=sys.stderr,
        )

        results = d.window(RESULTS_TITLE)
        d.placed(results, (206, 47, 464, 381), content=(451, 345))
        d.window_gone(MAIN_TITLE)
        self.check_task_bar_entry(results, True)
        d.activated(results)
        origin = results.client()[:2]
        top, height, colour, inverted = self.expected_bar(right)
        shot = wait_for(
            "the bar's frame to be drawn",
            lambda: (lambda s: s.pixel(origin[0] + 332, origin[1] + 32) == BLACK and s)(d.shot()),
        )
        self.assertEqual(
            self.measured_bar(shot, origin), (top, height, colour), f"the bar of {right} right"
        )
        reds = shot.count(
            lambda p: p[0] > 200 and p[1] < 120 and p[2] < 120, origin[0] + 295, origin[1], 66, 28
        )
        self.assertEqual(reds > 0, inverted, f"the inverted mark for {right} of 30 right")

        # "Начать заново", which has the keyboard, brings the main window back, zeroed, with the
        # keyboard on "+": the whole run needs no mouse.
        d.key("Return")
        d.window_gone(RESULTS_TITLE)
        main = MainWindow(d)
        d.activated(main.window)
        self.wait_for_restarted_card(main)
        again = d.shot()
        for name, r in {
            "the wrong count": WRONG_COUNT,
            "the right count": RIGHT_COUNT,
            "the percentage": PERCENTAGE,
            "the total's 0": (312, 48, 10, 17),
        }.items():
            self.assertSamePixels(main.region(again, *r), main.region(start, *r), name)
        for name, (x, y, w, h) in {
            "the total's remaining cards": (322, 48, 110, 17),
            "the streak": (208, 64, 145, 17),
        }.items():
            empty = bytes(CREAM) * (w * h)
            self.assertSamePixels(main.region(again, x, y, w, h), empty, f"{name}, gone")
        # Space presses the focused "+".
        t = main.trial(lambda: d.key("space"))
        self.assertEqual((t.side, t.width), ("white", 2))



# Every control of each window, by its designed place and size in the window's client area (the
# main window's below its menu bar). Labels that size themselves to their text are left out:
# none of them lies near an edge. The results window's level bands reach past its sides by
# design.
CONTROLS = {
    MAIN_TITLE: {
        "the card": (24, 32, 137, 201),
        "the white target": (208, 104, 89, 129),
        "the black target": (328, 104, 89, 129),
        "the counts": (312, 16, 41, 33),
        "the total": (312, 48, 145, 17),
        "the percentage": (352, 32, 73, 17),
        "the mode caption": MODE_CAPTION,
        "the start time": (58, 8, 33, 13),
        "the minutes": (186, 8, 23, 13),
        "+": (216, 208, 73, 17),
        "-": (336, 208, 73, 17),
        "the two hiding -": (440, 24, 25, 41),
        "Начать сначала": (8, 248, 113, 17),
        "Цитаты": (128, 248, 97, 17),
        "Клавиши": (232, 248, 97, 17),
        "Обнулить": (440, 4, 25, 17),
    },
    "quotations": {"the quotation": (8, 8, 457, 89)},
    KEYS_TITLE: {
        "the heading": (8, 8, 202, 33),
        "the hands": (32, 64, 153, 33),
        "the cards' names": (8, 104, 201, 17),
        "the keys": (8, 120, 201, 33),
        "the two Изменить": (8, 152, 201, 17),
        "OK": (64, 178, 81, 17),
    },
    ABOUT_TITLE: {
        "the licence": (16, 72, 289, 41),
        "the closing line": (16, 296, 281, 29),
        "OK": (104, 336, 81, 17),
    },
    RESULTS_TITLE: {
        "the heading": (8, 8, 297, 25),
        "the inverted mark": (295, 0, 66, 28),
        "the score": (384, 1, 67, 16),
        "the percentage": (376, 15, 75, 16),
        "the level names and ranges": (24, 40, 193, 259),
        "the bar": (320, 32, 25, 280),
        "Начать заново": (128, 320, 217, 25),
    },
}


def controls_cut(window, name, top=0):
    """What the client area that the window manager leaves cuts of the window's controls, and
    of the window what the screen cuts, as messages by what is cut."""
    d = window.desktop
    extents = wait_for(f"the frame of {window}", window.frame_extents)
    x, y, width, height = window.client()
    cut = {}
    for control, (cx, cy, cw, ch) in CONTROLS[name].items():
        cy += top
        if cx < 0 or cy < 0 or cx + cw > width or cy + ch > height:
            cut[control] = (
                f"{name}: {control} at {(cx, cy, cw, ch)} in a client area of "
                f"{width} x {height} (frame {extents})"
            )
    ox, oy, ow, oh = window.outer()
    if ox < 0 or oy < 0 or ox + ow > d.screen[0] or oy + oh > d.screen[1]:
        cut["the window"] = f"{name}: the window at {(ox, oy, ow, oh)} leaves the screen"
    return cut


class FitTest(DesktopTest):
    """Every control of every window lies wholly inside the client area that the window
    manager leaves it, read from the X server with the frame, and the window, frame and all,
    lies on the screen."""

    def back_to_main(self, main):
        d = self.desktop
        if d.wm.focuses_new_windows:
            # Its policy, not the program's: the user's click gives the keyboard back.
            d.activate(main.window)
        # The window manager settles before the keyboard is used.
        d.activated(main.window, quiet=SETTLE)

    def fits(self, window, name, top=0):
        window.settled()  # the program answers the frame once the window manager drew it
        return controls_cut(window, name, top)

    def test_every_control_lies_inside_the_client_area(self):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        quotes = d.window(is_quotes_title)
        results = []
        results.append(self.fits(main.window, MAIN_TITLE, main.menu_bar))
        results.append(self.fits(quotes, "quotations"))

        # By keyboard, which reaches every window whatever a frame hides: Tab from "+" to
        # Клавиши, and OK, which has the keyboard, closes it.
        d.activate(main.window)
        d.activated(main.window)
        d.key(*["Tab"] * 5, "space")
        keys = d.window(KEYS_TITLE)
        results.append(self.fits(keys, KEYS_TITLE))
        d.activated(keys)
        d.key("Return")
        d.window_gone(KEYS_TITLE)

        self.back_to_main(main)
        self.open_about_by_keyboard()
        about = d.window(ABOUT_TITLE)
        results.append(self.fits(about, ABOUT_TITLE))
        d.activated(about)
        d.key("Return")
        d.window_gone(ABOUT_TITLE)

        self.back_to_main(main)
        main.settle()
        choose_in_menu(d, menu_keys(DELAY))
        results.append(self.fits(self.end_test_quickly(main), RESULTS_TITLE))

        cut = [line for lines in results for line in lines.values()]
        self.assertFalse(cut, "\n".join(cut))


class QuotesToggleTest(DesktopTest):
    """Every press of Цитаты does what the user sees it do: it turns the quotations window off
    when it is to be seen and brings it back when it is not, after a burst of presses with no
    pause and after the window was minimised."""

    def quotes_mapped(self, quotes):
        # xwininfo fails now and then when the window manager destroys the frame it is reading.
        for _ in range(10):
            out = self.desktop.run("xwininfo", "-id", str(quotes.wid), check=False)
            if "Map State:" in out:
                return "IsViewable" in out
        raise AssertionError(f"xwininfo could not read {quotes}")

    def settled(self, quotes, what):
        """Whether the quotations window is mapped, once that has held for SETTLE: the program
        and the window manager have then done with every press. Under load the window manager
        can take seconds over a burst, and a state read sooner would be one on its way."""
        since = [time.monotonic(), self.quotes_mapped(quotes)]

        def still():
            now = self.quotes_mapped(quotes)
            if now != since[1]:
                since[:] = [time.monotonic(), now]
            return time.monotonic() - since[0] >= SETTLE

        wait_for(what, still, SETTLE_TIMEOUT)
        return since[1]

    def test_one_press_shows_or_hides_what_is_seen(self):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        quotes = d.window(is_quotes_title)
        d.activated(main.window)
        x, y = main.at(*QUOTES_BUTTON)

        def one_press_flips(name):
            # Not how many presses of the burst came through: a window manager that holds each
            # click until it has seen it (openbox) can make the X server drop some under load.
            seen = self.settled(quotes, f"the quotations window to settle after {name}")
            d.click(x, y)
            wait_for_or_none(lambda: self.quotes_mapped(quotes) != seen, SETTLE_TIMEOUT)
            after = self.settled(quotes, "the quotations window to settle after one more press")
            self.assertNotEqual(after, seen, f"one press after {name}")

        for burst in range(10):
            with self.subTest(f"burst {burst + 1} of 20 presses"):
                d.run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "20",
                      "--delay", "1", "1")
                one_press_flips(f"burst {burst + 1}")
        with self.subTest("the window minimised"):
            if not self.quotes_mapped(quotes):
                d.click(x, y)
                wait_for("the quotations window", lambda: self.quotes_mapped(quotes))
            # As its title bar's minimise button does, where the window manager offers one.
            d.run("xdotool", "windowminimize", str(quotes.wid))
            wait_for("the quotations window minimised", lambda: not self.quotes_mapped(quotes))
            d.click(x, y)
            wait_for("the quotations window back", lambda: self.quotes_mapped(quotes))


class FocusPathsTest(DesktopTest):
    """Every path that gives the keyboard back to the main window, judged once the window
    manager has settled: the main window is active, the frame stands on the side of "+" where
    the path put the keyboard there, and "4" opens a card."""

    def keyboard_in_main_window(self, main, name, frame=None):
        d = self.desktop
        quiet = SETTLE
        if d.wm.focuses_new_windows:
            active = settled(f"the activation after {name}", lambda: (d.active(),), SETTLE)[0]
            quotes = d.shown(is_quotes_title)
            if quotes and active == quotes.wid:
                # The window manager's policy, not the program's doing: the quotations window
                # it has just mapped has the keyboard. The user's click gives it back.
                print(f"{d.wm_name} gave the quotations window the keyboard: {name}",
                      file=sys.stderr)
                d.activate(main.window)
            else:
                quiet = 0.0  # it has settled already
        d.activated(main.window, quiet=quiet)
        if frame is not None:
            main.shows((None, frame, None), f"the frame after {name}")
        t = main.trial(lambda: d.key("4"))
        self.assertEqual((t.side, t.width), ("white", 2), f"the card after {name}")

    def test_every_path_back_leaves_the_keyboard_in_the_main_window(self):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        d.window(is_quotes_title)
        # Start-up and the first quotation, which appears a moment later.
        self.keyboard_in_main_window(main, "start-up and the first quotation", "white")
        main.settle()

        def black_then(action):
            # A black choice puts the frame on the black side; the path must bring it back with
            # the keyboard on "+".
            def run():
                main.trial(lambda: d.key("6"))
                action()

            return run

        def open_keys():
            d.click(*main.at(*KEYS_BUTTON))
            keys = d.window(KEYS_TITLE)
            d.activated(keys)
            # Each showing anew, the window manager having forgotten it.
            self.check_task_bar_entry(keys, False)

        def open_about():
            self.open_about_by_keyboard()
            about = d.window(ABOUT_TITLE)
            d.activated(about)
            self.check_task_bar_entry(about, False)

        def click_in(title, x, y):
            client = d.shown(title).client()
            d.click(client[0] + x, client[1] + y)
            time.sleep(0.3)

        rows = [
            ("Цитаты off", black_then(lambda: d.click(*main.at(*QUOTES_BUTTON))), "white"),
            ("Цитаты on", black_then(lambda: d.click(*main.at(*QUOTES_BUTTON))), "white"),
            # The menu used by keyboard leaves the frame where the black choice put it.
            (
                "Показывать цитаты off",
                black_then(lambda: choose_in_menu(d, menu_keys(SHOW_QUOTES))),
                "black",
            ),
            ("Цитаты on again", lambda: d.click(*main.at(*QUOTES_BUTTON)), "white"),
            ("the keys window's OK", lambda: (open_keys(), d.key("Return")), None),
            (
                "the keys window's title bar",
                lambda: (open_keys(), d.close(d.shown(KEYS_TITLE))),
                None,
            ),
            (
                "a click on the main window that closes the keys window",
                lambda: (open_keys(), d.click(*main.at(*EMPTY_SPOT))),
                None,
            ),
            ("the About window's OK", lambda: (open_about(), d.key("Return")), None),
            (
                "the About window's title bar",
                lambda: (open_about(), d.close(d.shown(ABOUT_TITLE))),
                None,
            ),
        ]
        # A click inside a dialog before its title bar closes it left the keyboard, now and
        # then, with the quotations window, which the window manager then chose to activate.
        for i in range(3):
            rows += [
                (
                    f"the About window's title bar after a click inside it ({i + 1})",
                    lambda: (
                        open_about(),
                        click_in(ABOUT_TITLE, 150, 250),
                        d.close(d.shown(ABOUT_TITLE)),
                    ),
                    None,
                ),
                (
                    f"the keys window's title bar after a click on Изменить ({i + 1})",
                    lambda: (
                        open_keys(),
                        click_in(KEYS_TITLE, 52, 160),
                        d.close(d.shown(KEYS_TITLE)),
                    ),
                    None,
                ),
            ]
        for name, path, frame in rows:
            with self.subTest(name):
                path()
                self.keyboard_in_main_window(main, name, frame)
        with self.subTest("the quotations shown again"):
            quotes = d.shown(is_quotes_title)
            self.assertIsNotNone(quotes)
            self.check_task_bar_entry(quotes, False)
        # The quotations window keeps the keyboard off only where nobody asked for it there: the
        # user who moves to it (as a screen reader's user does, to hear the quotation) gets it.
        with self.subTest("the user moves to the quotations window"):
            d.activate(quotes)
            d.activated(quotes)
            d.click(*main.at(*EMPTY_SPOT))
            self.keyboard_in_main_window(main, "a click on the main window")
        # Where the window manager minimises it, "Цитаты" brings it back as a window shown anew.
        with self.subTest("Цитаты on a minimised quotations window"):
            d.run("xdotool", "windowminimize", str(quotes.wid))
            time.sleep(SETTLE)
            d.click(*main.at(*QUOTES_BUTTON))
            self.keyboard_in_main_window(main, "Цитаты on a minimised quotations window", "white")

        # Two quick tests end in the results window, left once by "Начать заново" and once
        # through its title bar; each time the keyboard comes back to "+" from "-".
        choose_in_menu(d, menu_keys(DELAY))
        for name, leave in [
            ("Начать заново", lambda results: d.key("Return")),
            ("the results window's title bar", lambda results: d.close(results)),
        ]:
            with self.subTest(name):
                leave(self.end_test_quickly(main))
                d.window_gone(RESULTS_TITLE)
                main = MainWindow(d)
                self.keyboard_in_main_window(main, name, "white")


class BurstTest(DesktopTest):
    """Keys typed faster than the cards (1 to 4 ms apart, as a stuck key or a macro sends them)
    across the end of a test: the test ends once, in one results window, and no key reaches the
    hidden main window. A second end would take the activation back to the results window
    half a second after the first."""

    def burst_across_the_end(self, mode, length, delay_ms):
        d = self.desktop
        d.launch()
        main = MainWindow(d)
        quotes = d.window(is_quotes_title)
        d.activated(main.window)
        main.settle()
        choose_in_menu(d, menu_keys(DELAY))
        if mode != TEST_30:
            choose_in_menu(d, menu_keys(mode))
        # The cards follow the keys, and the cover of the first card, which ends the test once
        # the last is in, comes half a second after it: the burst goes on well beyond that.
        d.key(*["4"] * (BURST_MS // delay_ms), delay_ms=delay_ms)
        results = d.window(RESULTS_TITLE)
        d.window_gone(MAIN_TITLE)
        # metacity keeps the activation from the results while keys are still coming in; the
        # burst is over by now.
        # Away from the results at once: only a second end of the test would raise them and
        # ask for the activation again.
        d.activate(quotes)
        d.activated(quotes)
        wait_for("the quotations window raised", lambda: d.stacking()[-1] == quotes.wid)
        time.sleep(SETTLE)
        self.assertEqual(d.active(), quotes.wid, "the results took the activation back")
        self.assertEqual(d.stacking()[-1], quotes.wid, "the results were raised again")
        self.assertEqual(
            [w.wid for w in d.windows() if w.title() == RESULTS_TITLE], [results.wid]
        )
        self.assertIsNone(d.shown(MAIN_TITLE))
        # Starting again gives a main window that counts from nothing.
        d.activate(results)
        d.activated(results)
        d.key("Return")
        d.window_gone(RESULTS_TITLE)
        main = MainWindow(d)
        d.activated(main.window, quiet=SETTLE)
        t = main.trial(lambda: d.key("4"))
        self.assertEqual((t.side, t.width), ("white", 2))

    def test_a_burst_across_the_end_of_a_test_of_30(self):
        for delay_ms in (1, 4):
            with self.subTest(f"{delay_ms} ms apart"):
                self.burst_across_the_end(TEST_30, 30, delay_ms)

    def test_a_burst_across_the_end_of_a_test_of_100(self):
        self.burst_across_the_end(TEST_100, 100, 2)

class ClosingTest(DesktopTest):
    def test_closing_the_main_window_ends_the_program_whatever_is_open(self):
        d = self.desktop

        def back_to_main(main):
            # The main window's bare background takes the activation back from About, which
            # stays open in front of it.
            d.click(*main.at(*EMPTY_SPOT))
            d.activated(main.window)

        def open_keys(main):
            back_to_main(main)
            # Tab from "+" to Клавиши, which About hides from the mouse.
            d.key(*["Tab"] * 5, "space")
            d.activated(d.window(KEYS_TITLE))

        def open_file_menu(main):
            back_to_main(main)
            x, y, _, _ = main.window.client()
            d.click(x + 20, y + main.menu_bar // 2)  # Файл
            wait_for("the Файл menu", d.menu_shown)

        rows = [
            (
                "the title bar's close, with the quotations, About and keys windows open",
                open_keys,
                lambda main: d.close(main.window),
            ),
            (
                "Выход in the Файл menu, with the quotations and About windows open",
                open_file_menu,
                lambda main: d.key("Up", "Return"),  # round to the menu's last item
            ),
        ]
        for name, prepare, close in rows:
            with self.subTest(name):
                d.launch()
                main = MainWindow(d)
                d.activated(main.window)
                d.window(is_quotes_title)
                self.open_about_by_keyboard()
                d.activated(d.window(ABOUT_TITLE))
                prepare(main)
                close(main)
                code = d.wait_for_exit(CLOSE_LIMIT)
                self.assertEqual(code, 0, d.program_output())
                wait_for("every window to go", lambda: not d.windows())


if __name__ == "__main__":
    unittest.main(verbosity=2)
