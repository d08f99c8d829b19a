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
WINDOW_TEXTS = os.environ.get("LUMIVEX_WINDOW_TEXTS")
VERSION = program_tests.VERSION
NAME = f"Lumivex {VERSION}"  # the installer's name for the program, and its Start-menu folder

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

    def placed(self, window, outer, timeout=e2e.APPEAR_TIMEOUT):
        def near():
            got = window.outer()
            return got is not None and all(abs(a - b) <= FRAME_SLACK for a, b in zip(got, outer))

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
