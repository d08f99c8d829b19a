#!/usr/bin/env python3
"""Lumivex for Windows tried as a Windows user would, under Wine.

The program tests run Lumivex.exe under Wine on a desktop of their own, with the end-to-end
tests' helpers: the same X server, window manager, input and screenshots. Each desktop has a
Wine prefix of its own, made in an instant from one made once (LUMIVEX_WINE_PREFIX) by hard
links, with copies of its registry. The package tests read the zip and the resources of the
.exe and of the installer, and install, update, start and uninstall in a prefix of their own,
in English and in Russian, also while the program runs, reading the installer's windows from
inside Wine (LUMIVEX_WINDOW_TEXTS) and its registry entries from the prefix's file.

Run (CTest sets these):
  LUMIVEX_PROGRAM=…/Lumivex.exe LUMIVEX_VERSION=… LUMIVEX_ZIP=… LUMIVEX_INSTALLER=… \\
      LUMIVEX_WINE_PREFIX=… LUMIVEX_WINDOW_TEXTS=…/lumivex_window_texts.exe \\
      python3 -B tests/windows/wine_tests.py [TestClass]
  python3 -B tests/windows/wine_tests.py --make-prefix DIR
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import desktop as e2e  # noqa: E402
import program_tests  # noqa: E402
from program_tests import MAIN_TITLE, MainWindow, is_quotes_title  # noqa: E402

ZIP = os.environ.get("LUMIVEX_ZIP")
INSTALLER = os.environ.get("LUMIVEX_INSTALLER")
PREFIX = os.environ.get("LUMIVEX_WINE_PREFIX")
WINDOW_TEXTS = os.environ.get("LUMIVEX_WINDOW_TEXTS")
VERSION = program_tests.VERSION
NAME = f"Lumivex {VERSION}"  # the installer's name for the program, and its Start-menu folder

# The start time's label in the main window's client area: left, top, width, height.
START_TIME = (58, 8, 33, 13)

# Wine works the client area out from Windows' frame sizes and the window manager then draws a
# frame of its own round it, so a window's outer rectangle may be off by these pixels.
FRAME_SLACK = 4

REPORT = os.environ.get("LUMIVEX_WINDOW_REPORT")
# The application title, the text of the program's one task-bar button.
APPLICATION_TITLE = "Lumivex"

WINE_ENV = {
    "WINEDEBUG": "-all",
    # No dialog offering to download Mono or Gecko, which nothing here uses.
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}


def make_prefix(folder):
    """Makes a Wine prefix once; a later call with the same folder returns at once."""
    if os.path.exists(os.path.join(folder, ".complete")):
        return
    shutil.rmtree(folder, ignore_errors=True)
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(WINE_ENV, WINEPREFIX=folder)
    subprocess.run(["wine", "wineboot", "--init"], env=env, check=True, stdin=subprocess.DEVNULL)
    subprocess.run(["wineserver", "--wait"], env=env, check=True)
    open(os.path.join(folder, ".complete"), "w").close()


def scratch_prefix(name):
    """A prefix of its own beside the one made once: hard links to its files, which Wine only
    reads, and copies of the registry, which it writes."""
    folder = tempfile.mkdtemp(prefix=f"{name}-", dir=os.path.dirname(os.path.abspath(PREFIX)))
    os.rmdir(folder)
    subprocess.run(["cp", "-al", PREFIX, folder], check=True)
    for reg in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(folder, reg)
        os.remove(path)
        shutil.copy2(os.path.join(PREFIX, reg), path)
    return folder


class WineDesktop(e2e.Desktop):
    """A desktop whose program is a Windows program, run by Wine in a prefix of its own."""

    # Wine names every X window of a process, a menu's too, after its executable.
    program_class = "lumivex.exe"

    def __init__(self, program, name):
        super().__init__(program, name)
        self.prefix = scratch_prefix(name)

    def environment(self):
        env = super().environment()
        env.update(WINE_ENV, WINEPREFIX=self.prefix)
        # Wine takes the prefix's locale from these: US English, as most Windows systems have it,
        # whose long time ("4:12:35 PM") is wider than the start time's label.
        for name in [n for n in env if n.startswith("LC_")]:
            del env[name]
        env["LANG"] = "en_US.UTF-8"
        return env

    def launch(self, extra_env=None, program=None):
        if self.program is not None:
            e2e._stop(self.program)
        env = self.environment()
        env.update(extra_env or {})
        self.program = e2e._spawn(
            ["wine", program or self.program_path], env, self._log("lumivex")
        )
        self.program_started = e2e.time.monotonic()
        return self.program

    def wine(self, *args, display=False):
        """Runs a Windows program to its end in this prefix, with no display unless asked."""
        env = self.environment()
        if not display:
            env.pop("DISPLAY", None)
        return subprocess.run(
            ["wine", *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120
        )

    def all_windows(self):
        return super().windows()

    def windows(self):
        """The windows the window manager manages, but the application window, which owns
        them all and shows nothing: it bears the same title as the keys window."""
        return [w for w in self.all_windows() if not self.is_application_window(w)]

    def is_application_window(self, window):
        try:
            if window.title() != APPLICATION_TITLE:
                return False
            owner = self.run("xprop", "-id", str(window.wid), "WM_TRANSIENT_FOR", check=False)
        except RuntimeError:
            return False
        return "window id" not in owner

    def win32_windows(self):
        """The top-level windows as Windows itself has them, topmost first."""
        done = self.wine(REPORT, "windows", display=True)
        if done.returncode != 0:
            raise RuntimeError(done.stderr.decode(errors="replace"))
        found = []
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            f = line.rstrip("\r").split("\t")
            if len(f) < 11:
                continue
            found.append(
                Win32Window(
                    int(f[0], 16), f[1] == "1", int(f[2], 16), set(f[3].split(",")) - {"-"},
                    tuple(int(v) for v in f[4:8]), (int(f[8]), int(f[9])), f[10],
                    f[11:] == ["(foreground)"],
                )
            )
        return found

    def program_windows(self):
        """The program's shown top-level windows, topmost first: its application window and
        the windows with the program's titles."""
        return [
            w
            for w in self.win32_windows()
            if w.visible and (w.title in PROGRAM_TITLES or is_quotes_title(w.title))
        ]

    def settle_prefix(self):
        """Waits until every process of the prefix, the installer's children too, has ended."""
        subprocess.run(["wineserver", "--wait"], env=self.environment(), timeout=120)

    def stop(self, keep=None):
        super().stop(keep)
        subprocess.run(["wineserver", "--kill"], env=self.environment(), check=False)
        shutil.rmtree(self.prefix, ignore_errors=True)

    def placed(self, window, outer, timeout=e2e.APPEAR_TIMEOUT, content=None):
        def near():
            got = window.outer()
            if got is None:
                return False
            want = list(outer)
            if content is not None:
                # A frame too thick for the content adds to the client area, as on Linux.
                left, right, top, bottom = window.frame_extents()
                want[2] = max(want[2], content[0] + left + right)
                want[3] = max(want[3], content[1] + top + bottom)
            return all(abs(a - b) <= FRAME_SLACK for a, b in zip(got, want))

        try:
            e2e.wait_for(f"{window} near {outer}", near, timeout)
        except e2e.Timeout as e:
            raise AssertionError(f"{e}; it is at {window.outer()}") from None


Win32Window = collections.namedtuple(
    "Win32Window", "hwnd visible owner styles rect client title foreground"
)
PROGRAM_TITLES = {
    APPLICATION_TITLE,
    program_tests.MAIN_TITLE,
    program_tests.RESULTS_TITLE,
    program_tests.ABOUT_TITLE,
}


class WineTest(program_tests.DesktopTest):
    desktop_class = WineDesktop

    def check_task_bar_entry(self, window, entry):
        pass  # Wine decides it from the windows' owners, which TaskBarTest judges


# The Linux end-to-end scenarios, as they stand, on Lumivex.exe.
class WindowsTest(WineTest, program_tests.WindowsTest):
    def check_quotes_window(self, main):
        d = self.desktop
        quotes = d.window(is_quotes_title)
        e2e.wait_for("the quotations window's client area", lambda: quotes.outer() is not None)
        self.assertEqual(quotes.client()[2:], (473, 103))
        # Below the main window, at its left edge: where exactly, Wine's idea of the main
        # window's frame decides. Which window is active the window manager decides here (see
        # WineDesktop.environment).
        left, top, _, _ = quotes.outer()
        _, main_top, _, main_height = main.window.outer()
        self.assertLessEqual(abs(left - 194), FRAME_SLACK)
        self.assertTrue(0 <= top - (main_top + main_height) <= 40, quotes.outer())
        # Once the window manager has offered it the focus, the keyboard is still in the main
        # window.
        time.sleep(program_tests.SETTLE)
        self.assertEqual(d.active(), main.window.wid)
        self.check_start_time(main)

    def check_start_time(self, main):
        """The start time shows whole fields in its label, as they fit: in US English the hours
        and minutes, one colon, not "4:12:3" cut from "4:12:35 PM"."""
        shot = self.desktop.shot()
        x, y = main.at(*START_TIME[:2])
        width, height = START_TIME[2:]

        def ink(px, py):
            r, g, b = shot.pixel(px, py)
            return b > r + 40 and r < 200  # the blue of the text, however smoothed

        columns = [[py for py in range(height) if ink(x + px, y + py)] for px in range(width)]
        glyphs, current = [], []
        for rows in columns + [[]]:
            if rows:
                current.append(rows)
            elif current:
                glyphs.append(current)
                current = []
        self.assertTrue(glyphs, "no start time in its label")

        def is_colon(glyph):
            rows = sorted({r for column in glyph for r in column})
            gaps = sum(1 for a, b in zip(rows, rows[1:]) if b > a + 1)
            return len(glyph) <= 2 and gaps == 1

        colons = sum(1 for g in glyphs if is_colon(g))
        text = " ".join("colon" if is_colon(g) else f"{len(g)}px" for g in glyphs)
        self.assertEqual(colons, 1, f"the start time's fields: {text}")
        self.assertEqual(columns[-1], [], f"the start time runs into its label's edge: {text}")


class TrialTest(WineTest, program_tests.TrialTest):
    pass


class TestOf30Test(WineTest, program_tests.TestOf30Test):
    pass


class ClosingTest(WineTest, program_tests.ClosingTest):
    pass


class FramedMainWindow(MainWindow):
    """The main window wherever it lies: under metacity Wine's idea of the frame and metacity's
    differ by the height of a title bar, which the tests of places judge under openbox."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.window = desktop.window(MAIN_TITLE)
        e2e.wait_for("the main window's frame", lambda: self.window.outer() is not None)
        self.seen = time.monotonic()
        self.locate()


def skips_task_bar(desktop, window):
    state = desktop.run("xprop", "-notype", "-id", str(window.wid), "_NET_WM_STATE", check=False)
    return "_NET_WM_STATE_SKIP_TASKBAR" in state


def keys_window_shown(desktop):
    """The keys window, which bears the application title too, but has an owner."""
    return any(
        w.title == program_tests.KEYS_TITLE and w.owner for w in desktop.program_windows()
    )


class OneButton:
    """Checks on the program's one task-bar button, as Windows itself has the windows."""

    def check_one_button(self, what):
        windows = self.desktop.program_windows()
        unowned = [w for w in windows if not w.owner]
        self.assertEqual([w.title for w in unowned], [APPLICATION_TITLE], f"{what}: {windows}")
        app = unowned[0]
        self.assertNotIn("TOOLWINDOW", app.styles, what)
        self.assertEqual(app.rect[:2], app.rect[2:], f"{what}: the application window is seen")
        for w in windows:
            if w is not app:
                self.assertEqual(w.owner, app.hwnd, f"{what}: the owner of {w.title!r}")
                self.assertNotIn("APPWINDOW", w.styles, f"{what}: {w.title!r}")
        return app


class TaskBarTest(OneButton, WineTest):
    """Under a window manager: Wine's X11 driver gives the window manager's task bar the
    application window alone, and a click on its entry brings the program forward."""

    def check_entries(self, what):
        d = self.desktop
        app = self.check_one_button(what)
        entries = [w.title() for w in d.all_windows() if not skips_task_bar(d, w)]
        self.assertEqual(entries, [APPLICATION_TITLE], f"{what}: the task bar's entries")
        return app

    def test_one_button_from_start_to_exit_that_brings_the_windows_forward(self):
        d = self.desktop
        d.launch()
        main = FramedMainWindow(d)
        d.window(is_quotes_title)
        d.activated(main.window)
        self.check_entries("at start")

        d.click(*main.at(*program_tests.KEYS_BUTTON))
        e2e.wait_for("the keys window", lambda: keys_window_shown(d))
        self.check_entries("with the keys window open")
        d.click(*main.at(*program_tests.EMPTY_SPOT))
        e2e.wait_for("the keys window to close", lambda: not keys_window_shown(d))

        # A quick test of 30, with the delay after a choice off, ends in the results, which
        # stand in for the hidden main window.
        d.key(*program_tests.menu_keys(program_tests.DELAY))
        time.sleep(program_tests.SETTLE)
        d.key(*["4"] * 30)
        for _ in range(10):
            if program_tests.wait_for_or_none(lambda: d.shown(program_tests.RESULTS_TITLE), 3.0):
                break
            d.key("4")
        results = d.window(program_tests.RESULTS_TITLE)
        d.window_gone(program_tests.MAIN_TITLE)
        self.check_entries("with the results standing in for the main window")
        d.activated(results)
        d.key("Return")  # Начать заново
        main = FramedMainWindow(d)
        d.activated(main.window)

        # Another program covers the screen and takes the keyboard; the button brings the
        # program's windows back in front of it, the keyboard to the main window.
        cover = e2e._spawn(["wine", REPORT, "cover"], d.environment(), d._log("cover"))
        self.addCleanup(e2e._stop, cover)
        cover_window = d.window("cover")
        d.activated(cover_window)
        entry = next(w for w in d.all_windows() if d.is_application_window(w))
        program = {w.wid for w in d.windows()} - {cover_window.wid}
        d.activate(entry)  # what a click on the task bar's entry asks
        time.sleep(program_tests.SETTLE)
        self.assertEqual(d.active(), main.window.wid, "the keyboard after the button")
        stacking = d.stacking()
        self.assertGreater(
            min(stacking.index(w) for w in program),
            stacking.index(cover_window.wid),
            "the program's windows in front of the other program",
        )
        t = main.trial(lambda: d.key("6"))
        self.assertEqual((t.side, t.width), ("black", 2))

        e2e._stop(cover)
        d.window_gone("cover")

        # Minimising the main window puts the whole program into its button, which brings it
        # back: the main window alone would have no entry to come back through. (metacity lets
        # no window that belongs to another be minimised, and Wine types an owned window as a
        # dialog, whose maximising metacity takes away too.)
        if d.wm_name == "metacity":
            d.close(main.window)
            self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), 0, d.program_output())
            return
        d.run("xdotool", "windowminimize", str(main.window.wid))
        d.window_gone(MAIN_TITLE)
        d.window_gone(is_quotes_title)
        entries = [w.title() for w in d.all_windows() if not skips_task_bar(d, w)]
        self.assertEqual(entries, [APPLICATION_TITLE], "the task bar's entries when minimised")
        d.activate(entry)
        main = FramedMainWindow(d)
        d.window(is_quotes_title)
        d.activated(main.window)
        t = main.trial(lambda: d.key("4"))
        self.assertEqual((t.side, t.width), ("white", 2))

        # "Close" of the button's menu ends the program, as the main window's title bar does.
        done = d.wine(REPORT, "close", APPLICATION_TITLE, display=True)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), 0, d.program_output())


class WineShellDesktop(WineDesktop):
    """Wine's own desktop, with its task bar, in one window on the X server: Windows' idea of
    the windows is all there is, read through the window report."""

    SIZE = (960, 700)

    def __init__(self, program, name):
        super().__init__(program, name)
        # The desktop every program of the prefix starts in, so that the window report sees the
        # program's windows and task bar (a program started alone would get a desktop of its
        # own, as every Wine desktop name has).
        width, height = self.SIZE
        for key, name, value in [
            (r"HKCU\Software\Wine\Explorer", "Desktop", "shell"),
            (r"HKCU\Software\Wine\Explorer\Desktops", "shell", f"{width}x{height}"),
        ]:
            self.wine("reg", "add", key, "/v", name, "/d", value, "/f")
        self.settle_prefix()

    def launch(self, extra_env=None, program=None):
        width, height = self.SIZE
        if self.program is not None:
            e2e._stop(self.program)
        self.program = e2e._spawn(
            ["wine", "explorer", f"/desktop=shell,{width}x{height}", program or self.program_path],
            {**self.environment(), **(extra_env or {})},
            self._log("lumivex"),
        )
        self.program_started = e2e.time.monotonic()
        return self.program

    def desktop_window(self):
        """The X window that holds Wine's desktop, once the window manager has framed it."""
        return e2e.wait_for(
            "Wine's desktop",
            lambda: next(
                (w for w in self.all_windows() if w.outer() and w.client()[2:] == self.SIZE),
                None,
            ),
        )

    def task_bar(self):
        """The task bar's buttons, left to right, as (title, rect)."""
        done = self.wine(REPORT, "taskbar", display=True)
        buttons = []
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            f = line.rstrip("\r").split("\t")
            if len(f) >= 6:
                buttons.append((f[5], tuple(int(v) for v in f[1:5])))
        return buttons

    def foreground(self):
        return next((w.title for w in self.win32_windows() if w.foreground), None)


class WineShellTest(OneButton, WineTest):
    """Inside Wine's own desktop, whose task bar shows a button for each shown window without
    an owner: the program has one, the keyboard is in the main window from the first second,
    and the button brings the program back in front of another program."""

    desktop_class = WineShellDesktop

    def test_one_button_and_the_keyboard_from_the_first_second(self):
        d = self.desktop
        d.launch()
        screen = d.desktop_window()
        d.activated(screen)
        ox, oy = screen.client()[:2]

        def shown(matches):
            return next((w for w in d.program_windows() if matches(w.title)), None)

        main = e2e.wait_for("the main window", lambda: shown(lambda t: t == MAIN_TITLE))
        e2e.wait_for("the quotations window", lambda: shown(is_quotes_title))
        time.sleep(program_tests.SETTLE)
        self.check_one_button("at start")
        self.assertEqual(d.foreground(), MAIN_TITLE, "the window with the keyboard")
        self.assertEqual([t for t, _ in d.task_bar()], [APPLICATION_TITLE], "the buttons")

        # The card's outline gives the client area's origin below the menu bar.
        x, y = ox + main.client[0], oy + main.client[1]
        found = e2e.wait_for(
            "the card's outline", lambda: d.shot().find(program_tests.SKY_BLUE, x, y, 480, 300)
        )
        card = (found[0] - program_tests.CARD[0] + program_tests.CARD_CENTRE[0],
                found[1] - program_tests.CARD[1] + program_tests.CARD_CENTRE[1])
        colours = {program_tests.WHITE: "white", program_tests.BLACK: "black"}
        time.sleep(0.6)  # past the hide timer's first tick
        d.key("4")
        e2e.wait_for("the card to open", lambda: d.shot().pixel(*card) in colours, 10)

        # Another program covers the desktop and takes the keyboard; the program's button
        # brings its windows back in front, the keyboard to the main window.
        cover = e2e._spawn(["wine", REPORT, "cover"], d.environment(), d._log("cover"))
        self.addCleanup(e2e._stop, cover)
        e2e.wait_for("the cover in front", lambda: d.foreground() == "cover")
        buttons = d.task_bar()
        self.assertEqual([t for t, _ in buttons], [APPLICATION_TITLE, "cover"], "the buttons")
        left, top, right, bottom = buttons[0][1]
        d.click(ox + (left + right) // 2, oy + (top + bottom) // 2)
        e2e.wait_for("the main window in front", lambda: d.foreground() == MAIN_TITLE)
        order = [w.title for w in d.win32_windows() if w.visible]
        for w in d.program_windows():
            if w.owner:
                self.assertLess(order.index(w.title), order.index("cover"), f"{w.title!r}")
        time.sleep(0.6)
        d.key("6")
        e2e.wait_for(
            "the card to open again",
            lambda: d.shot().pixel(*card) in colours,
            10,
        )


class KeyboardTest(WineTest):
    """The keyboard is in the main window from the first second, whatever the window manager
    (CTest runs this under openbox and metacity): the quotations window, which appears a moment
    after start-up and again when it is turned on, refuses the focus the window manager offers."""

    def keyboard_in_main_window(self, main, name, key, side):
        d = self.desktop
        d.window(is_quotes_title)
        time.sleep(program_tests.SETTLE)
        self.assertEqual(d.active(), main.window.wid, f"the active window after {name}")
        t = main.trial(lambda: d.key(key))
        self.assertEqual((t.side, t.width), (side, 2), f"the card after {name}")

    def test_the_keyboard_stays_in_the_main_window_when_the_quotations_appear(self):
        d = self.desktop
        d.launch()
        main = FramedMainWindow(d)
        main.settle()
        self.keyboard_in_main_window(main, "start-up", "4", "white")
        rows = [
            ("Цитаты", lambda: d.click(*main.at(*program_tests.QUOTES_BUTTON)), "6", "black"),
            (
                "Показывать цитаты",
                lambda: d.key(*program_tests.menu_keys(program_tests.SHOW_QUOTES)),
                "4",
                "white",
            ),
        ]
        for name, toggle, key, side in rows:
            with self.subTest(name):
                toggle()  # off
                d.window_gone(is_quotes_title)
                time.sleep(program_tests.SETTLE)
                toggle()  # on again
                self.keyboard_in_main_window(main, f"{name} on again", key, side)


def unpack(archive, folder):
    with zipfile.ZipFile(archive) as z:
        z.extractall(folder)
        return sorted(z.namelist())


# Windows' own libraries, all that a static program may import.
SYSTEM_DLL = re.compile(
    r"(advapi32|authz|comdlg32|d3d9|d3d11|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|"
    r"netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|"
    r"ws2_32|wtsapi32|api-ms-win-[a-z0-9-]+)\.dll",
    re.IGNORECASE,
)


ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui")


def ico_picture(path, size):
    """The picture of one size in an icon file, as the file holds it (PNG here): icotool
    extracts the first picture whatever it is asked for when they are PNG."""
    with open(path, "rb") as f:
        data = f.read()
    count = int.from_bytes(data[4:6], "little")
    for i in range(count):
        entry = data[6 + 16 * i : 22 + 16 * i]
        if (entry[0] or 256) == size:
            length = int.from_bytes(entry[8:12], "little")
            offset = int.from_bytes(entry[12:16], "little")
            return data[offset : offset + length]
    raise AssertionError(f"no {size} px picture in {path}")


def xpm_pixels(path):
    """The RGBA bytes of one of the program's XPM pictures (one character a pixel)."""
    with open(path, encoding="ascii") as f:
        rows = re.findall(r'"([^"]*)"', f.read())
    width, height, colours, _ = (int(v) for v in rows[0].split())
    palette = {}
    for entry in rows[1 : 1 + colours]:
        value = entry[1:].split()[-1]
        palette[entry[0]] = b"\0\0\0\0" if value == "None" else bytes.fromhex(value[1:]) + b"\xff"
    return b"".join(palette[c] for row in rows[1 + colours : 1 + colours + height] for c in row)


class PortableTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="lumivex-zip-")
        self.addCleanup(shutil.rmtree, self.work)

    def test_the_zip_holds_one_stripped_program_that_needs_no_dll_beside_it(self):
        self.assertEqual(unpack(ZIP, self.work), ["LICENSE", "Lumivex.exe", "README.txt"])
        exe = os.path.join(self.work, "Lumivex.exe")
        headers = subprocess.run(
            ["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True, check=True
        ).stdout
        self.assertRegex(headers, r"Subsystem\s+00000002\s+\(Windows GUI\)", "no console")
        imported = re.findall(r"DLL Name: (\S+)", headers)
        self.assertTrue(imported)
        self.assertEqual([d for d in imported if not SYSTEM_DLL.fullmatch(d)], [])
        symbols = subprocess.run(
            ["x86_64-w64-mingw32-objdump", "-t", exe], capture_output=True, text=True
        ).stdout
        self.assertNotIn("[  0](sec", symbols, "a symbol table: the program is not stripped")
        with open(os.path.join(self.work, "README.txt"), encoding="utf-8") as f:
            self.assertIn("Lumivex.exe", f.read())

    def test_the_program_carries_its_icon_and_version(self):
        unpack(ZIP, self.work)
        exe = os.path.join(self.work, "Lumivex.exe")
        ico = os.path.join(self.work, "icon.ico")
        # Type 14 is a group of icons, what Explorer and the taskbar take.
        subprocess.run(["wrestool", "-x", "-t14", "-o", ico, exe], check=True)
        sizes = subprocess.run(["icotool", "-l", ico], capture_output=True, text=True, check=True)
        self.assertEqual(
            sorted(int(s) for s in re.findall(r"--width=(\d+)", sizes.stdout)), [16, 32, 48, 256]
        )
        # The small sizes are the pixel art drawn for them, pixel for pixel, not a smoothed
        # downscale nor the 32 px art on a margin.
        for size, art in [(16, "ProgramIcon16.xpm"), (32, "ProgramIcon.xpm"), (48, "ProgramIcon48.xpm")]:
            with self.subTest(f"{size} px"):
                png = os.path.join(self.work, f"{size}.png")
                with open(png, "wb") as f:
                    f.write(ico_picture(ico, size))
                rgba = subprocess.run(
                    ["convert", png, "-depth", "8", "rgba:-"], capture_output=True, check=True
                ).stdout
                wanted = xpm_pixels(os.path.join(ART, art))
                self.assertEqual(len(rgba), len(wanted))
                differ = [
                    i // 4
                    for i in range(0, len(wanted), 4)
                    if rgba[i : i + 4] != wanted[i : i + 4]
                    and (rgba[i + 3] != 0 or wanted[i + 3] != 0)
                ]
                self.assertEqual(differ[:5], [], f"pixels that differ from {art}")
        self.assertVersion(
            exe,
            [
                ("CompanyName", "Разработчики Lumivex"),
                ("ProductName", "Lumivex"),
                ("ProductVersion", VERSION),
                ("FileVersion", VERSION),
                ("FileDescription", "Lumivex — тренажёр интуиции"),
                ("LegalCopyright", "© 2026 Разработчики Lumivex"),
                ("OriginalFilename", "Lumivex.exe"),
            ],
        )

    def test_the_installer_carries_a_version_like_the_program(self):
        self.assertVersion(
            INSTALLER,
            [
                ("CompanyName", "Разработчики Lumivex"),
                ("ProductName", "Lumivex"),
                ("ProductVersion", VERSION),
                ("FileVersion", VERSION),
                ("FileDescription", "Установка и удаление Lumivex"),
                ("LegalCopyright", "© 2026 Разработчики Lumivex"),
            ],
        )

    def assertVersion(self, exe, strings):
        # Type 16 is the version: the strings are UTF-16 after their names, in a Russian block.
        version = subprocess.run(
            ["wrestool", "-x", "--raw", "-t16", exe], capture_output=True, check=True
        ).stdout.decode("utf-16-le", errors="replace")
        self.assertIn("041904", version, "a Russian block of strings")
        for name, value in strings:
            with self.subTest(os.path.basename(exe), name=name):
                self.assertRegex(version, re.escape(name) + r"\x00+" + re.escape(value) + "\x00")


def russian_locale():
    """A folder for LOCPATH with ru_RU.UTF-8, made once: Wine takes the Windows locale and the
    language of the interface from the Unix one, and a locale glibc lacks leaves Wine without
    UTF-8 file names."""
    folder = os.path.join(os.path.dirname(os.path.abspath(PREFIX)), "locale")
    if not os.path.isdir(os.path.join(folder, "ru_RU.UTF-8")):
        os.makedirs(folder, exist_ok=True)
        made = tempfile.mkdtemp(dir=folder)
        subprocess.run(
            ["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(made, "ru_RU.UTF-8")],
            check=True,
            capture_output=True,
        )
        try:
            os.rename(os.path.join(made, "ru_RU.UTF-8"), os.path.join(folder, "ru_RU.UTF-8"))
        except OSError:
            pass  # another test made it meanwhile
        shutil.rmtree(made, ignore_errors=True)
    return folder


def read_registry(path):
    """Wine's registry file as {key: {value name: value}}; strings as str, DWORDs as int."""

    def text(quoted):
        return re.sub(
            r'\\(x[0-9a-fA-F]{1,4}|.)',
            lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x" and len(m.group(1)) > 1
            else m.group(1),
            quoted,
        )

    keys = {}
    values = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            key = re.match(r"^\[(.*)\] \d+$", line)
            if key:
                values = keys.setdefault(text(key.group(1)), {})
                continue
            value = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
            if value is None or values is None:
                continue
            name = "" if value.group(1) == "@" else text(value.group(2))
            data = value.group(3)
            if data.startswith('"'):
                values[name] = text(data[1:-1])
            elif data.startswith("dword:"):
                values[name] = int(data[6:], 16)
            else:
                values[name] = data
    return keys


class InstallerDesktop(WineDesktop):
    """A desktop for the installer, in a Windows set to `locale` (a Unix locale name)."""

    locale = "C.UTF-8"  # English

    def environment(self):
        env = super().environment()
        env["LC_ALL"] = self.locale
        if self.locale.startswith("ru_RU"):
            env["LOCPATH"] = russian_locale()
        return env

    def window_texts(self):
        """What the shown windows say, [(title, [(class, text), ...]), ...], and the names of
        the running programs."""
        done = subprocess.run(
            ["wine", WINDOW_TEXTS],
            env=self.environment(),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=60,
        )
        windows, processes = [], []
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            if line.startswith("window\t"):
                windows.append((line[7:], []))
            elif line.startswith("process\t"):
                processes.append(line[8:])
            elif line.startswith("\t") and windows:
                name, _, text = line[1:].partition("\t")
                windows[-1][1].append((name, text))
        return windows, processes


class InstallerCase(WineTest):
    desktop_class = InstallerDesktop

    LOCAL = "drive_c/users/{user}/AppData/Local/Programs/Lumivex"
    SHORTCUT = "drive_c/users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    TEMP = "drive_c/users/{user}/Temp"
    UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivex"
    WINDOWS_FOLDER = r"C:\users\{user}\AppData\Local\Programs\Lumivex"
    # What the installer and the uninstaller end with when Lumivex runs and is not closed.
    RUNNING = 32

    @staticmethod
    def user():
        return os.environ.get("USER") or subprocess.run(
            ["id", "-un"], capture_output=True, text=True
        ).stdout.strip()

    def path(self, template):
        return os.path.join(self.desktop.prefix, template.format(user=self.user()))

    def registry(self):
        return read_registry(os.path.join(self.desktop.prefix, "user.reg"))

    def entry(self):
        """The entry in the list of installed programs, or None."""
        return self.registry().get(self.UNINSTALL_KEY)

    def shortcuts(self):
        return sorted(
            os.path.relpath(os.path.join(root, f), self.path(self.SHORTCUT))
            for root, _, files in os.walk(self.path(self.SHORTCUT))
            for f in files
            if f.endswith(".lnk")
        )

    def temp(self):
        return sorted(os.listdir(self.path(self.TEMP)))

    def install(self):
        done = self.desktop.wine(INSTALLER, "/S")
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        self.desktop.settle_prefix()

    def quiet_uninstall(self):
        """Runs the entry's QuietUninstallString, as a deployment tool does; its status."""
        command = self.entry()["QuietUninstallString"]
        program, arguments = re.fullmatch(r'"([^"]+)" (.*)', command).groups()
        exe = os.path.join(self.path(self.LOCAL), os.path.basename(program.replace("\\", "/")))
        return self.desktop.wine(exe, *arguments.split(" ", 1)).returncode

    def wait_until_temp_is(self, expected):
        e2e.wait_for(
            f"%TEMP% to hold {expected} again", lambda: self.temp() == expected, timeout=60
        )

    def assertInstalled(self, shortcuts):
        folder = self.path(self.LOCAL)
        for name in ("Lumivex.exe", "Uninstall.exe", "LICENSE", "README.txt"):
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), f"{name} installed")
        self.assertEqual(self.shortcuts(), shortcuts)
        self.assertIsNotNone(self.entry(), "the entry in the list of installed programs")

    def assertNothingLeft(self, temp_before):
        folder = self.path(self.LOCAL)
        left = os.listdir(folder) if os.path.isdir(folder) else ""
        self.assertFalse(os.path.exists(folder), left)
        self.assertEqual(self.shortcuts(), [], "shortcuts left by the uninstaller")
        self.assertEqual(
            [k for k in self.registry() if "Lumivex" in k and not k.startswith("Software\\Wine")],
            [],
            "keys left in the registry",
        )
        self.assertEqual(self.temp(), temp_before, "files left in %TEMP%")


class InstallerTest(InstallerCase):
    # Where earlier installers kept the folder, under the publisher's English name.
    OLD_PUBLISHER = r"Software\The Lumivex developers"

    def test_installs_for_the_user_starts_and_uninstalls(self):
        d = self.desktop
        temp = self.temp()
        with open(os.path.join(d.prefix, "user.reg"), "a", encoding="utf-8") as f:
            f.write(
                "\n[Software\\\\The Lumivex developers\\\\Lumivex] 1798136771\n"
                '@="C:\\\\users\\\\Lumivex"\n'
            )
        self.assertIn(self.OLD_PUBLISHER + r"\Lumivex", self.registry())
        self.install()
        self.assertEqual([k for k in self.registry() if k.startswith(self.OLD_PUBLISHER)], [])
        self.assertInstalled([f"{NAME}/Lumivex.lnk", f"{NAME}/Uninstall Lumivex.lnk"])
        entry = self.entry()
        folder = self.WINDOWS_FOLDER.format(user=self.user())
        size = sum(
            os.path.getsize(os.path.join(self.path(self.LOCAL), f))
            for f in os.listdir(self.path(self.LOCAL))
        )
        for name, value in [
            ("DisplayName", NAME),
            ("DisplayVersion", VERSION),
            ("Publisher", "Разработчики Lumivex"),
            ("DisplayIcon", folder + r"\Lumivex.exe"),
            ("InstallLocation", folder),
            ("UninstallString", f'"{folder}\\Uninstall.exe"'),
            ("QuietUninstallString", f'"{folder}\\Uninstall.exe" /S _?={folder}'),
            ("NoModify", 1),
            ("NoRepair", 1),
            ("EstimatedSize", round(size / 1024)),
        ]:
            with self.subTest(name):
                got = entry.get(name)
                if name == "EstimatedSize":
                    self.assertIsInstance(got, int)
                    self.assertLessEqual(abs(got - value), 4, f"{got} KB for {size} bytes")
                else:
                    self.assertEqual(got, value)
        # An update: the same again over it.
        self.install()
        self.assertInstalled([f"{NAME}/Lumivex.lnk", f"{NAME}/Uninstall Lumivex.lnk"])
        self.assertEqual(self.entry(), entry)

        d.launch(program=os.path.join(self.path(self.LOCAL), "Lumivex.exe"))
        main = MainWindow(d)
        d.close(main.window)
        self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), 0, d.program_output())

        # As the Start menu and the list of programs start it: NSIS runs a copy of it from
        # %TEMP% and returns at once.
        done = d.wine(os.path.join(self.path(self.LOCAL), "Uninstall.exe"), "/S")
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        d.settle_prefix()
        self.assertNothingLeft(temp)


class InstallerWhileRunningTest(InstallerCase):
    """An update and an uninstall while Lumivex runs change nothing, and say so."""

    def test_waits_for_lumivex_to_close(self):
        d = self.desktop
        temp = self.temp()
        self.install()
        shortcuts = self.shortcuts()
        d.launch(program=os.path.join(self.path(self.LOCAL), "Lumivex.exe"))
        main = MainWindow(d)

        done = d.wine(INSTALLER, "/S")
        self.assertEqual(done.returncode, self.RUNNING, "a silent update over the running program")
        self.assertEqual(self.quiet_uninstall(), self.RUNNING, "a silent uninstall in place")
        done = d.wine(os.path.join(self.path(self.LOCAL), "Uninstall.exe"), "/S")
        self.assertEqual(done.returncode, 0, "NSIS's copy in %TEMP% tells nothing")
        self.wait_until_temp_is(temp)
        d.close(main.window)
        self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), 0, d.program_output())
        d.settle_prefix()  # Wine writes the registry to its file once the prefix is idle
        self.assertInstalled(shortcuts)

        self.assertEqual(self.quiet_uninstall(), 0)
        d.settle_prefix()  # the uninstaller in the folder goes once it has ended
        self.assertNothingLeft(temp)


class RussianInstallerTest(InstallerCase):
    """The installer's pages, links and messages in a Windows set to Russian."""

    class desktop_class(InstallerDesktop):
        locale = "ru_RU.UTF-8"

    def page(self, title, what):
        """Waits for the installer's window to show the control text `what`; its texts."""

        def shown():
            for window, controls in self.desktop.window_texts()[0]:
                if window.strip() == title and any(what == t for _, t in controls):
                    return [t for _, t in controls]
            return None

        return e2e.wait_for(f"{what!r} in the window {title!r}", shown)

    def test_speaks_russian(self):
        d = self.desktop
        temp = self.temp()
        d.launch(program=INSTALLER)
        window = d.window(lambda t: t.strip() == f"Установка {NAME}")
        seen = []
        # From the welcome page through the licence, the folder and the Start-menu folder to
        # the last page.
        for page in (
            f"Вас приветствует мастер установки {NAME}",
            "Лицензионное соглашение",
            "Выбор папки установки",
            'Папка в меню "Пуск"',
            f"&Запустить {NAME}",
        ):
            if seen:
                d.activate(window)
                d.key("Return")
            texts = self.page(f"Установка {NAME}", page)
            if page == "Лицензионное соглашение":
                self.assertIn("Разработчики Lumivex", texts, "the branding line")
                self.assertTrue(any(t.startswith("MIT License") for t in texts), texts)
            seen += texts
        self.assertEqual(
            [t for t in seen if re.search("Nullsoft|Uninstall|Install |Setup", t)], []
        )
        d.activate(window)
        d.key("Return")  # "Готово", with "Запустить Lumivex" ticked
        main = MainWindow(d)
        self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), 0, "the installer's status")
        links = [f"{NAME}/Lumivex.lnk", f"{NAME}/Удалить Lumivex.lnk"]
        self.assertEqual(self.shortcuts(), links)

        # The installer again, over the running program, cancelled where it would copy.
        d.launch(program=INSTALLER)
        window = d.window(lambda t: t.strip() == f"Установка {NAME}")
        for page in ("Лицензионное соглашение", "Выбор папки установки", 'Папка в меню "Пуск"'):
            d.activate(window)
            d.key("Return")
            self.page(f"Установка {NAME}", page)
        d.activate(window)
        d.key("Return")
        message = (
            "Lumivex запущен, и его нельзя заменить. "
            "Закройте Lumivex и повторите попытку или отмените установку."
        )
        self.page(f"Установка {NAME}", message)
        d.activate(d.window(lambda t: t == f"Установка {NAME}"))  # the message's title
        d.key("Escape")
        self.page(f"Установка {NAME}", "Установка прервана")
        d.activate(window)
        d.key("Return")  # "Отмена", the only button left
        self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), self.RUNNING)

        # As its link starts it, while the program runs: cancelled, then retried once the
        # program is closed.
        message = (
            "Lumivex запущен, и его нельзя удалить. "
            "Закройте Lumivex и повторите попытку или отмените удаление."
        )
        for answer in ("Escape", "Return"):
            uninstaller = subprocess.Popen(
                ["wine", os.path.join(self.path(self.LOCAL), "Uninstall.exe")],
                env=d.environment(),
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            self.addCleanup(uninstaller.wait)
            texts = self.page(f"Удаление {NAME}", message)
            self.assertEqual(
                sorted(t.replace("&", "") for t in texts if t),
                sorted(["Повтор", "Отмена", message]),
            )
            if answer == "Escape":
                d.activate(d.window(f"Удаление {NAME}"))
                d.key(answer)
                self.wait_until_temp_is(temp)
                self.assertEqual(self.shortcuts(), links)
                self.assertTrue(os.path.exists(os.path.join(self.path(self.LOCAL), "Lumivex.exe")))
        d.close(main.window)
        e2e.wait_for(
            "Lumivex to end",
            lambda: "Lumivex.exe" not in d.window_texts()[1],
            program_tests.CLOSE_LIMIT,
        )
        d.activate(d.window(f"Удаление {NAME}"))
        d.key("Return")  # "Повтор"
        seen = self.page(f"Удаление {NAME}", "Уд&алить")
        d.activate(d.window(lambda t: t.strip() == f"Удаление {NAME}"))
        d.key("Return")
        seen += self.page(f"Удаление {NAME}", "Удаление программы успешно завершено.")
        self.assertEqual(
            [t for t in seen if re.search("Nullsoft|Uninstall|Install |Setup", t)], []
        )
        self.assertIn("Разработчики Lumivex", seen, "the branding line")
        d.key("Return")  # "Закрыть"
        d.settle_prefix()
        self.assertNothingLeft(temp)

if __name__ == "__main__":
    if sys.argv[1:2] == ["--make-prefix"]:
        make_prefix(sys.argv[2])
        sys.exit(0)
    unittest.main(verbosity=2)
