#!/usr/bin/env python3
"""The built program's start on the displays a desktop may or may not offer.

Without any usable display it must say so in one line and end with status 1, not abort. Where a
Wayland compositor and an X server (as XWayland would be) are both there it must run through X,
where windows place themselves; on Wayland alone it must run on Wayland. On a small screen, or a
large scale factor, every window it places must lie inside the screen.

The X server is Xvfb with openbox (see desktop.py); the Wayland compositor is weston's headless
back end, on a socket of the test's own.

Run: LUMIVEX_PROGRAM=build/lumivex LUMIVEX_VERSION=… python3 -B tests/e2e/start_tests.py [TestClass]
"""

import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

import desktop
from desktop import Desktop, wait_for
from program_tests import (
    ABOUT_TITLE,
    ARTIFACTS,
    CLOSE_LIMIT,
    MAIN_TITLE,
    PROGRAM,
    MainWindow,
    is_quotes_title,
)

START_TO_QUIT = os.environ.get("LUMIVEX_START_TO_QUIT")
WESTON = "weston"
WAYLAND_SOCKET = "wayland-lumivex"
# Qt names the platform plugin it loads when its plugin loading logs at the debug level.
PLUGIN_LOG = {"QT_LOGGING_RULES": "qt.qpa.plugin.debug=true"}
# How long a start that goes wrong takes at most to show it.
START_LIMIT = 20.0


def loaded(platform):
    return f'Successfully loaded Qt platform plugin "{platform}"'


def unused_display():
    """A display number no X server on this machine has."""
    for n in range(600, 700):
        if not any(os.path.exists(p) for p in (f"/tmp/.X11-unix/X{n}", f"/tmp/.X{n}-lock")):
            return n
    raise RuntimeError("no unused display number from :600 to :699")


class StartTest(unittest.TestCase):
    SCREEN = desktop.SCREEN

    def setUp(self):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            self.fail(f"LUMIVEX_PROGRAM must name the built program, not {PROGRAM!r}")
        self.desktop = Desktop(PROGRAM, self._testMethodName, self.SCREEN)
        self.compositor = None
        self.addCleanup(self.stop_desktop)

    def stop_desktop(self):
        if self.compositor is not None:
            desktop._stop(self.compositor)
        self.desktop.save_last_shot("last-screen")
        keep = os.path.join(ARTIFACTS, self._testMethodName) if ARTIFACTS else None
        self.desktop.stop(keep)

    def start_compositor(self):
        """Starts a headless Wayland compositor; returns the variables that lead a client to it."""
        d = self.desktop
        # A socket's path has room for about a hundred bytes, less than the desktop's folder
        # leaves.
        runtime = tempfile.mkdtemp(prefix="lumivex-wl-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        env = d.environment()
        env.pop("DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = runtime
        self.compositor = desktop._spawn(
            [WESTON, "--backend=headless-backend.so", f"--socket={WAYLAND_SOCKET}", "--no-config",
             "--idle-time=0"],
            env,
            d._log("weston"),
        )
        path = os.path.join(runtime, WAYLAND_SOCKET)

        def answers():
            if self.compositor.poll() is not None:
                raise AssertionError(f"weston ended with status {self.compositor.returncode}")
            with socket.socket(socket.AF_UNIX) as s:
                try:
                    s.connect(path)
                    return True
                except OSError:
                    return False

        wait_for("the Wayland compositor", answers)
        # As a Wayland session's programs find it.
        return {
            "WAYLAND_DISPLAY": WAYLAND_SOCKET,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_SESSION_TYPE": "wayland",
        }

    def runs_on(self, platform):
        """Waits until the program has loaded `platform`, and checks it is still running."""
        d = self.desktop
        wait_for(f"the program to start on {platform}", lambda: loaded(platform) in
                 d.program_output(), START_LIMIT)
        time.sleep(1.0)  # a start that fails after loading the platform fails within this
        self.assertIsNone(d.program.poll(), d.program_output())


class NoDisplayTest(StartTest):
    def start(self, pass_fds=(), **variables):
        env = self.desktop.environment()
        for name, value in variables.items():
            env[name] = value
        done = subprocess.run(
            [PROGRAM],
            env=env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=START_LIMIT,
            pass_fds=pass_fds,
        )
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def says_in_one_line(self, russian, english, pass_fds=(), **variables):
        code, out, err = self.start(pass_fds, **variables)
        self.assertEqual(code, 1, err)
        self.assertEqual(out, "")
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertTrue(err.startswith("Lumivex: не удаётся открыть окно"), err)
        self.assertIn(russian, err)
        self.assertIn("Cannot open a window", err)
        self.assertIn(english, err)

    def test_without_a_display_it_says_what_is_missing_and_ends_with_status_1(self):
        display = f":{unused_display()}"
        rows = [
            ("no DISPLAY", {}, "переменная DISPLAY не задана", "DISPLAY is not set"),
            (
                "a DISPLAY with no server",
                {"DISPLAY": display},
                f"X-сервер «{display}» не отвечает",
                f'the X server "{display}" does not answer',
            ),
            (
                "the Wayland platform chosen without a compositor",
                {"QT_QPA_PLATFORM": "wayland"},
                "на платформе «wayland»: Wayland-композитор «wayland-0» не найден",
                'on the platform "wayland": no Wayland compositor at "wayland-0"',
            ),
            (
                "a WAYLAND_SOCKET that names no open file",
                {"WAYLAND_SOCKET": "99"},
                "WAYLAND_SOCKET «99» не является соединением с Wayland",
                'WAYLAND_SOCKET "99" is no Wayland connection',
            ),
        ]
        for name, variables, russian, english in rows:
            with self.subTest(name):
                self.says_in_one_line(russian, english, **variables)
        with self.subTest("a WAYLAND_SOCKET that names a file, not a socket"):
            with open(os.path.join(self.desktop.work, "not-a-socket"), "w") as f:
                fd = str(f.fileno())
                self.says_in_one_line(
                    f"WAYLAND_SOCKET «{fd}» не является соединением с Wayland",
                    f'WAYLAND_SOCKET "{fd}" is no Wayland connection',
                    pass_fds=(f.fileno(),),
                    WAYLAND_SOCKET=fd,
                )

    def test_a_platform_that_cannot_show_a_window_ends_with_status_1_and_one_line(self):
        # Qt's own lines, its abort, or a start that runs on with nothing to see are not for the
        # user: the program's one line says which platform failed, and how.
        no_framebuffer = os.path.join(self.desktop.work, "no-framebuffer")
        rows = [
            ("a platform Qt does not have", "nosuchplatform", "no Qt platform plugin would start"),
            ("a framebuffer that is not there", f"linuxfb:fb={no_framebuffer}", "it has no screen"),
            ("a platform for Vulkan alone", "vkkhrdisplay", "it cannot show the program's windows"),
        ]
        for name, platform, english in rows:
            with self.subTest(name):
                plugin = platform.split(":")[0]
                self.says_in_one_line(
                    f"на платформе «{plugin}»", english, QT_QPA_PLATFORM=platform
                )


class NoSessionBusTest(StartTest):
    """A bare X session has no session bus; D-Bus would start one for the program's asking, in
    processes that outlive it and with files in the home folder."""

    def scratch_home(self):
        home = tempfile.mkdtemp(prefix="lumivex-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        return home

    def launch(self, home):
        self.desktop.launch({"DBUS_SESSION_BUS_ADDRESS": None, "HOME": home})
        return MainWindow(self.desktop)

    def quits_leaving_nothing(self, main, home):
        d = self.desktop
        d.close(main.window)
        self.assertEqual(d.wait_for_exit(CLOSE_LIMIT), 0, d.program_output())
        left = processes_with(f"HOME={home}")
        for pid in left:
            self.addCleanup(kill, pid)
        self.assertEqual(left, {}, "processes the program left behind")
        written = [
            os.path.relpath(os.path.join(root, f), home)
            for root, folders, files in os.walk(home)
            for f in folders + files
        ]
        self.assertEqual(written, [], "files the program wrote in its home folder")

    def test_without_a_session_bus_it_starts_none_and_writes_nothing(self):
        self.desktop.start()
        home = self.scratch_home()
        self.quits_leaving_nothing(self.launch(home), home)

    def test_it_joins_the_bus_another_program_autolaunched_on_the_display(self):
        # As a screen reader started in the same bare session would have it, with a home of its
        # own: the program is to be heard through that bus, and start no other.
        d = self.desktop
        d.start()
        other = self.scratch_home()
        env = d.environment()
        env.pop("DBUS_SESSION_BUS_ADDRESS")
        env["HOME"] = other
        launched = subprocess.run(
            ["dbus-launch", f"--autolaunch={machine_id()}", "--sh-syntax", "--close-stderr"],
            env=env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=START_LIMIT,
            check=True,
        ).stdout.decode()
        for pid in processes_with(f"HOME={other}"):
            self.addCleanup(kill, pid)
        address = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", launched).group(1)
        home = self.scratch_home()
        main = self.launch(home)
        wait_for("the program on the bus", lambda: d.program.pid in bus_clients(address))
        self.quits_leaving_nothing(main, home)


def machine_id():
    for path in ("/var/lib/dbus/machine-id", "/etc/machine-id"):
        try:
            with open(path) as f:
                return f.read().strip()
        except OSError:
            continue
    raise AssertionError("this machine has no D-Bus machine id")


def bus_clients(address):
    """The process ids of the clients of the bus at `address`."""

    def ask(*args):
        return subprocess.run(
            ["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", *args],
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=START_LIMIT,
        ).stdout.decode()

    pids = set()
    for name in re.findall(r'"(:[0-9.]+)"', ask("org.freedesktop.DBus.ListNames")):
        found = re.search(r"uint32 (\d+)",
                          ask("org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}"))
        if found:
            pids.add(int(found.group(1)))
    return pids


def processes_with(variable):
    """The processes, by id with their command lines, whose environment holds `variable`."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if variable.encode() not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                found[int(pid)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue  # ended meanwhile, or not ours to read
    return found


def kill(pid):
    try:
        os.kill(pid, 15)
    except OSError:
        pass


class PlatformChoiceTest(StartTest):
    def test_with_xwayland_it_runs_through_x_where_windows_keep_their_places(self):
        d = self.desktop
        d.start()
        wayland = self.start_compositor()
        d.launch({"QT_QPA_PLATFORM": None, **wayland, **PLUGIN_LOG})
        self.runs_on("xcb")
        MainWindow(d)  # waits for it at its designed place
        quotes = d.window(is_quotes_title)
        wait_for(
            "the quotations window just below the main window",
            lambda: quotes.outer() is not None and quotes.outer()[:2] == (194, 432),
        )

    def test_on_wayland_alone_it_runs_on_wayland(self):
        wayland = self.start_compositor()
        self.desktop.launch({"QT_QPA_PLATFORM": None, **wayland, **PLUGIN_LOG})
        self.runs_on("wayland")

    def test_the_users_choice_of_wayland_stands_beside_xwayland(self):
        d = self.desktop
        d.start()
        wayland = self.start_compositor()
        d.launch({"QT_QPA_PLATFORM": "wayland", **wayland, **PLUGIN_LOG})
        self.runs_on("wayland")
        self.assertIsNone(d.shown(MAIN_TITLE), "a window on the X server")


class WaylandQuitTest(StartTest):
    def test_a_session_on_wayland_quits_with_status_0(self):
        # The program as main.cpp runs it, with a short session played inside, to its quitting:
        # in the sanitizer build every leak and error ends it with another status.
        if not START_TO_QUIT or not os.access(START_TO_QUIT, os.X_OK):
            self.fail(f"LUMIVEX_START_TO_QUIT must name the start-to-quit program, not "
                      f"{START_TO_QUIT!r}")
        env = self.desktop.environment()
        env.update(self.start_compositor())
        # Whole stacks, by which the Mesa driver's block is known once the driver is unloaded.
        env["ASAN_OPTIONS"] = "fast_unwind_on_malloc=0"
        done = subprocess.run(
            [START_TO_QUIT], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60
        )
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace")[-4000:])


class SmallScreenTest(StartTest):
    SCREEN = (640, 480)

    def test_every_window_lies_inside_a_640_by_480_screen(self):
        d = self.desktop
        d.start()
        d.launch()
        main = d.window(MAIN_TITLE)
        # Moved left just enough; its top as designed.
        d.placed(main, (640 - 483, 107, 483, 320))
        d.activated(main)

        def at_bottom_right(w):
            o = w.outer()
            return o is not None and o[0] + o[2] == 640 and o[1] + o[3] == 480

        quotes = d.window(is_quotes_title)
        wait_for("the quotations window in the bottom right corner", lambda: at_bottom_right(quotes))
        self.assertEqual(quotes.client()[2:], (473, 103))

        # Alt puts the keyboard on the menu bar; Left goes round to About, its last entry.
        d.key("alt", "Left", "Return")
        about = d.window(ABOUT_TITLE)
        # Moved up just enough; its left as designed.
        d.placed(about, (266, 480 - 391, 315, 391))
        d.shot()  # kept with the logs


class LargeScaleTest(StartTest):
    SCREEN = (1280, 1024)

    def test_every_window_lies_inside_the_screen_at_twice_the_size(self):
        d = self.desktop
        d.start()
        d.launch({"QT_SCALE_FACTOR": "2"})
        main = d.window(MAIN_TITLE)
        quotes = d.window(is_quotes_title)

        def inside(w):
            o = w.outer()
            return o is not None and o[0] >= 0 and o[1] >= 0 and o[0] + o[2] <= 1280 and \
                o[1] + o[3] <= 1024

        # Scaled frames round to a device pixel either way.
        def near(a, b):
            return abs(a - b) <= 2

        wait_for(
            "the main window at the right edge, its top as designed",
            lambda: inside(main) and near(sum(main.outer()[::2]), 1280)
            and near(main.outer()[1], 2 * 107),
        )
        wait_for(
            "the quotations window in the bottom right corner",
            lambda: inside(quotes) and near(sum(quotes.outer()[::2]), 1280)
            and near(sum(quotes.outer()[1::2]), 1024),
        )
        d.shot()  # kept with the logs


class ResettingServerTest(unittest.TestCase):
    """An X server that resets when its last client leaves (Xvfb without -noreset, a bare xinit
    session) must still take the program: the look for a display keeps its connection until Qt
    has its own, so the server never resets in between. A busy core slows the reset down enough
    that, without that, most starts met it and ended at once."""

    STARTS = 4
    ALIVE = 3.0  # a start that meets the reset ends well within this

    def test_a_server_that_resets_between_clients_takes_the_program(self):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            self.fail(f"LUMIVEX_PROGRAM must name the built program, not {PROGRAM!r}")
        work = tempfile.mkdtemp(prefix="lumivex-reset-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        core = ["taskset", "-c", str(min(os.sched_getaffinity(0)))]
        env = dict(os.environ, XDG_RUNTIME_DIR=work, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)

        def log(name):
            return open(os.path.join(work, name), "wb")

        for _ in range(3):
            busy = desktop._spawn(core + ["sh", "-c", "while :; do :; done"], env, log("busy"))
            self.addCleanup(desktop._stop, busy)
        read_end, write_end = os.pipe()
        try:
            server = desktop._spawn(
                core + [desktop.XSERVER, "--displayfd", str(write_end)], env, log("xserver"),
                pass_fds=(write_end,),
            )
        finally:
            os.close(write_end)
        self.addCleanup(desktop._stop, server)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip().decode()
        self.assertTrue(number.isdigit(), "no X server came up")
        env["DISPLAY"] = f":{number}"

        for start in range(self.STARTS):
            with self.subTest(start=start):
                program = subprocess.Popen(
                    core + [PROGRAM], env=env, stdin=subprocess.DEVNULL,
                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True,
                )
                try:
                    out, _ = program.communicate(timeout=self.ALIVE)
                    self.fail(f"the program ended with status {program.returncode}: "
                              f"{out.decode(errors='replace')}")
                except subprocess.TimeoutExpired:
                    program.kill()
                    program.communicate()


if __name__ == "__main__":
    unittest.main(verbosity=2)
