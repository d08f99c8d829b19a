#!/usr/bin/env python3
"""Lumivex for Windows tried as a Windows user would, under Wine.

The program tests run Lumivex.exe under Wine on a desktop of their own, with the end-to-end
tests' helpers: the same X server, window manager, input and screenshots. Each desktop has a
Wine prefix of its own, made in an instant from one made once (LUMIVEX_WINE_PREFIX) by hard
links, with copies of its registry. The package tests read the zip and the resources of the
.exe, and install, start and uninstall the installer in a prefix of their own.

Run (CTest sets these):
  LUMIVEX_PROGRAM=…/Lumivex.exe LUMIVEX_ZIP=… LUMIVEX_INSTALLER=… LUMIVEX_WINE_PREFIX=… \\
      python3 -B tests/windows/wine_tests.py [TestClass]
  python3 -B tests/windows/wine_tests.py --make-prefix DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import desktop as e2e  # noqa: E402
import program_tests  # noqa: E402
from program_tests import MainWindow, is_quotes_title  # noqa: E402

ZIP = os.environ.get("LUMIVEX_ZIP")
INSTALLER = os.environ.get("LUMIVEX_INSTALLER")
PREFIX = os.environ.get("LUMIVEX_WINE_PREFIX")

# Wine works the client area out from Windows' frame sizes and the window manager then draws a
# frame of its own round it, so a window's outer rectangle may be off by these pixels.
FRAME_SLACK = 4

OPENBOX_RC = "/etc/xdg/openbox/rc.xml"
QUOTES_UNFOCUSED = '<application title="Цитаты*"><focus>no</focus></application>'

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

    def __init__(self, program, name):
        super().__init__(program, name)
        self.prefix = scratch_prefix(name)

    def environment(self):
        env = super().environment()
        env.update(WINE_ENV, WINEPREFIX=self.prefix)
        # Wine maps a window that Windows shows without activating it like any other, and the
        # window manager, which focuses new windows, would hand it the keyboard behind Wine's
        # back: the quotations window is kept from that, as Windows keeps it.
        rc = os.path.join(env["XDG_CONFIG_HOME"], "openbox", "rc.xml")
        if not os.path.exists(rc):
            os.makedirs(os.path.dirname(rc), exist_ok=True)
            with open(OPENBOX_RC, encoding="utf-8") as f:
                config = f.read().replace("</applications>", QUOTES_UNFOCUSED + "</applications>")
            with open(rc, "w", encoding="utf-8") as f:
                f.write(config)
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

    def wine(self, *args):
        """Runs a Windows program to its end in this prefix, with no display."""
        env = self.environment()
        env.pop("DISPLAY", None)
        return subprocess.run(
            ["wine", *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120
        )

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


class WineTest(program_tests.DesktopTest):
    desktop_class = WineDesktop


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


class TrialTest(WineTest, program_tests.TrialTest):
    pass


class TestOf30Test(WineTest, program_tests.TestOf30Test):
    pass


class ClosingTest(WineTest, program_tests.ClosingTest):
    pass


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
        # Type 16 is the version: the strings are UTF-16 after their names.
        version = subprocess.run(
            ["wrestool", "-x", "--raw", "-t16", exe], capture_output=True, check=True
        ).stdout.decode("utf-16-le", errors="replace")
        for name, value in [
            ("ProductName", "Lumivex"),
            ("ProductVersion", "0.3"),
            ("FileVersion", "0.3"),
            ("FileDescription", "Lumivex — тренажёр интуиции"),
            ("LegalCopyright", "© 2026 Разработчики Lumivex"),
        ]:
            with self.subTest(name):
                self.assertRegex(version, re.escape(name) + r"\x00+" + re.escape(value) + "\x00")


class InstallerTest(WineTest):
    LOCAL = "drive_c/users/{user}/AppData/Local/Programs/Lumivex"
    SHORTCUT = "drive_c/users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    UNINSTALL_KEY = r"[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumivex]"

    def path(self, template):
        user = os.environ.get("USER") or subprocess.run(
            ["id", "-un"], capture_output=True, text=True
        ).stdout.strip()
        return os.path.join(self.desktop.prefix, template.format(user=user))

    def registered(self):
        with open(os.path.join(self.desktop.prefix, "user.reg"), encoding="utf-8") as f:
            return self.UNINSTALL_KEY in f.read()

    def test_installs_for_the_user_starts_and_uninstalls(self):
        d = self.desktop
        done = d.wine(INSTALLER, "/S")
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        d.settle_prefix()
        folder = self.path(self.LOCAL)
        for name in ("Lumivex.exe", "Uninstall.exe", "LICENSE", "README.txt"):
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), f"{name} installed")
        shortcuts = [
            os.path.join(root, f)
            for root, _, files in os.walk(self.path(self.SHORTCUT))
            for f in files
            if f.endswith(".lnk")
        ]
        self.assertIn("Lumivex.lnk", [os.path.basename(s) for s in shortcuts], shortcuts)
        self.assertTrue(self.registered(), "the entry in the list of installed programs")

        d.launch(program=os.path.join(folder, "Lumivex.exe"))
        main = MainWindow(d)
        d.close(main.window)
        self.assertEqual(d.wait_for_exit(program_tests.CLOSE_LIMIT), 0, d.program_output())

        done = d.wine(os.path.join(folder, "Uninstall.exe"), "/S")
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        d.settle_prefix()  # the uninstaller runs from a copy of itself
        self.assertFalse(os.path.exists(folder), os.listdir(folder) if os.path.isdir(folder) else "")
        self.assertEqual(
            [s for s in shortcuts if os.path.exists(s)], [], "shortcuts left by the uninstaller"
        )
        self.assertFalse(self.registered(), "the entry left in the list of installed programs")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--make-prefix"]:
        make_prefix(sys.argv[2])
        sys.exit(0)
    unittest.main(verbosity=2)
