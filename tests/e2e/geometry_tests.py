#!/usr/bin/env python3
"""Window sizes and places under window managers whose frames differ from openbox's.

Under kwin_x11 with its Breeze decoration the title bar is thicker than the windows' designed
outer sizes leave room for: the bottom row must still be whole and take clicks, and a window
shown again must come back to its place, clear of the main window. Under the tiling
i3, which publishes no frame extents, a tiled window must be painted over the whole size i3
gives it, and a dialog shown again must come back where it was.

Run: LUMIVEX_PROGRAM=build/lumivex LUMIVEX_E2E_WM=i3 python3 -B tests/e2e/geometry_tests.py
"""

import atexit
import os
import subprocess
import sys
import tempfile
import time
import unittest

import desktop
from desktop import Desktop, wait_for
from program_tests import (
    ABOUT_TITLE,
    ARTIFACTS,
    CREAM,
    EMPTY_SPOT,
    KEYS_BUTTON,
    KEYS_TITLE,
    MAIN_TITLE,
    PROGRAM,
    QUOTES_BUTTON,
    SKY_BLUE,
    MainWindow,
    is_quotes_title,
)


def _i3_config():
    """i3's packaged configuration without its bar and autostarts, which need a session."""
    with open("/etc/i3/config", encoding="utf-8") as f:
        lines = f.read().splitlines()
    kept, depth = [], 0
    for line in lines:
        stripped = line.strip()
        if depth or stripped.startswith("bar {"):
            depth += stripped.count("{") - stripped.count("}")
            continue
        if stripped.startswith(("exec ", "exec_always ")):
            continue
        kept.append(line)
    fd, path = tempfile.mkstemp(prefix="lumivex-e2e-i3-", suffix=".conf")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write("\n".join(kept) + "\n")
    atexit.register(os.remove, path)
    return path


# Started with settings of their own, not the machine's. kwin draws Breeze frames with the
# kwin-style-breeze package.
if "i3" not in desktop.WINDOW_MANAGERS and os.path.exists("/etc/i3/config"):
    desktop.WINDOW_MANAGERS["i3"] = ["i3", "-c", _i3_config()]
desktop.WINDOW_MANAGERS.setdefault("kwin_x11", ["kwin_x11", "--replace"])


def crowd(test, processes, loops=2):
    """Pins the processes, their children and all their threads to one processor and keeps it
    busy with `loops` busy loops until the test ends, as on a loaded machine: the program then
    hears of its own requests late, often after the window manager has acted on them."""
    cpu = max(os.sched_getaffinity(0))
    pids = [process.pid for process in processes]
    while pids:
        pid = pids.pop()
        try:
            for tid in os.listdir(f"/proc/{pid}/task"):
                os.sched_setaffinity(int(tid), {cpu})
                with open(f"/proc/{pid}/task/{tid}/children", encoding="ascii") as f:
                    pids += [int(child) for child in f.read().split()]
        except (FileNotFoundError, ProcessLookupError):
            pass  # gone meanwhile
    busy = f"import os\nos.sched_setaffinity(0, {{{cpu}}})\nwhile True: pass"
    for _ in range(loops):
        loop = subprocess.Popen([sys.executable, "-c", busy])
        test.addCleanup(loop.wait)
        test.addCleanup(loop.kill)


# The About window's "OK" and the keys window's "OK": their client-area rectangles.
ABOUT_OK = (104, 336, 81, 17)
KEYS_OK = (64, 178, 81, 17)


class GeometryTest(unittest.TestCase):
    SCREEN = desktop.SCREEN

    def setUp(self):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            self.fail(f"LUMIVEX_PROGRAM must name the built program, not {PROGRAM!r}")
        self.desktop = Desktop(PROGRAM, self._testMethodName, self.SCREEN).start()
        self.addCleanup(self.stop_desktop)
        self.desktop.launch()

    def stop_desktop(self):
        self.desktop.save_last_shot("last-screen")
        keep = os.path.join(ARTIFACTS, self._testMethodName) if ARTIFACTS else None
        self.desktop.stop(keep)

    def main_client(self):
        return self.desktop.window(MAIN_TITLE).client()


class ThickFrameTest(GeometryTest):
    """A title bar thicker than the design allows for (kwin's Breeze, 41 px here)."""

    def click_bottom_edge(self, window, button):
        """Clicks the button two pixels above its bottom edge, the part a thick frame cuts."""
        x, y, _, _ = window.client()
        bx, by, bw, bh = button
        self.desktop.click(x + bx + bw // 2, y + by + bh - 2)

    def test_the_bottom_rows_are_whole_and_take_clicks(self):
        d = self.desktop
        main = MainWindow(d)
        d.activated(main.window)
        _, _, _, height = main.window.client()
        self.assertGreaterEqual(height, MainWindow.CONTENT[1], "the main window's client area")
        # The quotations window, designed just below the main window, covers none of it.
        quotes = d.window(is_quotes_title)
        wait_for(
            "the quotations window below the taller main window",
            lambda: (q := quotes.outer()) and q[1] >= sum(main.window.outer()[1::2]) and q[0] == 194,
        )

        d.click(*main.at(*KEYS_BUTTON))
        keys = d.window(KEYS_TITLE)
        d.placed(keys, (321, 152, 224, 228), content=(210, 195))
        d.activated(keys)
        self.click_bottom_edge(keys, KEYS_OK)
        d.window_gone(KEYS_TITLE)

        d.activated(main.window)
        # Alt puts the keyboard on the menu bar; Left goes round to "О программе".
        d.key("alt", "Left", "Return")
        about = d.window(ABOUT_TITLE)
        d.placed(about, (266, 114, 315, 391), content=(305, 353))
        d.activated(about)
        self.click_bottom_edge(about, ABOUT_OK)
        d.window_gone(ABOUT_TITLE)

    def test_windows_shown_again_come_back_to_their_places(self):
        d = self.desktop
        main = MainWindow(d)
        d.activated(main.window)
        below = (194, sum(main.window.outer()[1::2]))
        d.placed_at(d.window(is_quotes_title), below)
        # Under load the program measured a window mapped again while kwin was still building
        # its frame, smaller than the window, and moved it by a frame it did not have: the
        # quotations window then covered the main window's bottom row.
        crowd(self, (d.server, d.window_manager, d.program))
        for _ in range(6):
            d.click(*main.at(*QUOTES_BUTTON))
            d.window_gone(is_quotes_title)
            # As a user does, long enough for kwin to have let go of the window.
            time.sleep(1)
            d.click(*main.at(*QUOTES_BUTTON))
            d.placed_at(d.window(is_quotes_title), below)
            d.click(*main.at(*KEYS_BUTTON))
            keys = d.window(KEYS_TITLE)
            d.placed(keys, (321, 152, 224, 228), content=(210, 195))
            d.close(keys)
            d.window_gone(KEYS_TITLE)


class SmallScreenStackingTest(GeometryTest):
    """640 x 480, where the quotations window is moved onto the main window's lower part."""

    SCREEN = (640, 480)

    def test_a_click_brings_the_main_window_to_the_front(self):
        d = self.desktop
        # Moved inside the screen once its frame is known, which can be after its first showing.
        window = d.window(MAIN_TITLE)
        wait_for(
            "the main window inside the screen",
            lambda: (o := window.outer()) and o[0] >= 0 and o[1] >= 0
            and o[0] + o[2] <= self.SCREEN[0] and o[1] + o[3] <= self.SCREEN[1],
        )
        main = MainWindow(d, where_designed=False)
        quotes = d.window(is_quotes_title)
        # Moved onto the main window, as the small screen makes the program move it.
        quotes.settled()
        wait_for("the quotations window in the stacking order", lambda: quotes.wid in d.stacking())
        for _ in range(2):
            d.click(*main.at(*EMPTY_SPOT))
            wait_for(
                "the main window above the quotations window",
                lambda: (s := d.stacking()).index(main.window.wid) > s.index(quotes.wid),
                5,
            )
            # Its bottom, which the main window does not cover.
            qx, qy, _, qh = quotes.client()
            d.click(qx + 20, qy + qh - 4)
            wait_for(
                "the quotations window above the main window",
                lambda: (s := d.stacking()).index(quotes.wid) > s.index(main.window.wid),
                5,
            )


class TilingTest(GeometryTest):
    """i3: the main window tiled to the whole screen, dialogs floating, no frame extents."""

    def test_a_tiled_window_is_painted_over_its_whole_client_area(self):
        d = self.desktop
        # Tiled to the whole screen but for i3's border and title.
        x, y, w, h = wait_for(
            "the main window tiled", lambda: (c := self.main_client())[2] > 900 and c
        )

        def painted():
            shot = d.shot()
            # The content keeps its place: the card's outline below the menu bar.
            card = shot.find(SKY_BLUE, x, y, 200, 120)
            # Right of the designed width, and of the floating quotations window, the window's
            # background.
            outside = shot.count(lambda p: p != CREAM, x + 700, y + 20, w - 710, h - 30)
            return card and outside == 0

        wait_for("the whole client area in cream, the card in its place", painted, 10)

    def test_a_dialog_shown_again_comes_back_where_it_was(self):
        d = self.desktop
        main = d.window(MAIN_TITLE)
        main.settled()  # tiled
        x, y, _, _ = main.client()
        # Under load the program heard of i3's framing only after i3 had framed the window
        # where the program asked, and lost track of where its window was.
        crowd(self, (d.server, d.window_manager, d.program))
        places = []
        for _ in range(4):
            d.click(x + KEYS_BUTTON[0], y + 18 + KEYS_BUTTON[1])
            keys = d.window(KEYS_TITLE)
            # Floating, where its design puts it, once i3 has framed it and the program answered.
            keys.settled()
            places.append(keys.client()[:2])
            d.close(keys)
            d.window_gone(KEYS_TITLE)
        self.assertEqual(places, [places[0]] * len(places), "the keys window at each showing")


if __name__ == "__main__":
    unittest.main()
