"""A desktop of its own for driving the built program the way a person does.

Each Desktop starts an Xvfb server on a display number the server picks itself (so tests run
side by side and never take a display that is in use), a window manager on it (so windows get
frames, titles, placement and activation as on a real desktop) and then the program. The window
manager is openbox, or metacity where LUMIVEX_E2E_WM says so: openbox hands the keyboard to
every newly mapped window, metacity keeps it from windows that would steal it. Input goes
through the X server with xdotool; what the screen shows is read from ImageMagick screenshots
of the root window.

Every process started here runs in a process group of its own, is killed if this driver dies,
and is stopped when the desktop is stopped, whether the test passed or not.

Only the Python standard library is used.
"""

import atexit
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1024, 768)
# Starts Xvfb and the window manager, the same way for every script.
XSERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "xserver.sh")

# The window managers a desktop can run, and how each is started on an empty display.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "metacity": ["metacity", "--sm-disable", "--compositor=none"],
}

# Generous limits: a slow or busy machine makes windows appear late, never wrongly.
APPEAR_TIMEOUT = 30.0
POLL_INTERVAL = 0.02

_started = []  # every process still running that this module started


def _kill_everything_left():
    for process in list(_started):
        _stop(process, grace=1.0)


atexit.register(_kill_everything_left)


def _exit_on_signal(signum, _frame):
    # Turned into an exception, so that the test's clean-up runs before the driver ends.
    raise SystemExit(128 + signum)


signal.signal(signal.SIGTERM, _exit_on_signal)
signal.signal(signal.SIGHUP, _exit_on_signal)

_libc = ctypes.CDLL(ctypes.util.find_library("c") or None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_driver(driver_pid):
    def prepare():
        # If the driver is killed outright (a CTest time-out), the kernel ends the child too.
        if sys.platform.startswith("linux"):
            _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
            if os.getppid() != driver_pid:
                os._exit(1)

    return prepare


def _spawn(args, env, log, pass_fds=()):
    process = subprocess.Popen(
        args,
        env=env,
        pass_fds=pass_fds,
        stdin=subprocess.DEVNULL,
        stdout=log,
        stderr=subprocess.STDOUT,
        start_new_session=True,
        preexec_fn=_die_with_driver(os.getpid()),
    )
    log.close()  # the child has its own copy
    _started.append(process)
    return process


def _stop(process, grace=3.0):
    """Ends a process group started by _spawn: politely first, then by force."""
    if process.poll() is None:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue
    else:
        # The leader has gone; anything it left in its group goes too.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if process in _started:
        _started.remove(process)


class Timeout(AssertionError):
    pass


def wait_for(what, probe, timeout=APPEAR_TIMEOUT):
    """Calls probe() until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


class Shot:
    """One screenshot of the whole screen, as 8-bit RGB."""

    def __init__(self, ppm):
        # A binary PPM: "P6", width, height, maximum value, each followed by white space.
        fields = []
        pos = 0
        while len(fields) < 4:
            while ppm[pos : pos + 1].isspace():
                pos += 1
            end = pos
            while not ppm[end : end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        self.ppm = ppm
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = memoryview(ppm)[pos + 1 :]

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel {x},{y} is off the screen")
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def row(self, x, y, width):
        i = (y * self.width + x) * 3
        return bytes(self.data[i : i + 3 * width])

    def region(self, x, y, width, height):
        """The pixels of a rectangle, for comparing one part of the screen between shots."""
        return b"".join(self.row(x, y + dy, width) for dy in range(height))

    def find(self, colour, x, y, width, height):
        """The first pixel of `colour` in the rectangle, row by row, or None."""
        needle = bytes(colour)
        for dy in range(height):
            line = self.row(x, y + dy, width)
            i = line.find(needle)
            while i != -1 and i % 3:
                i = line.find(needle, i + 1)
            if i != -1:
                return x + i // 3, y + dy
        return None

    def count(self, test, x, y, width, height):
        """How many pixels of the rectangle satisfy test((r, g, b))."""
        n = 0
        for dy in range(height):
            line = self.row(x, y + dy, width)
            for i in range(0, len(line), 3):
                if test((line[i], line[i + 1], line[i + 2])):
                    n += 1
        return n


class Window:
    """A window the window manager manages, as the X server reports it now."""

    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.wid = wid

    def __repr__(self):
        return f"window 0x{self.wid:x} {self.title()!r}"

    def title(self):
        return self.desktop.run("xdotool", "getwindowname", str(self.wid)).rstrip("\n")

    def client(self):
        """Left, top, width and height of the client area on the screen."""
        info = {}
        for line in self.desktop.run("xwininfo", "-id", str(self.wid)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return (
            int(info["Absolute upper-left X"]),
            int(info["Absolute upper-left Y"]),
            int(info["Width"]),
            int(info["Height"]),
        )

    def frame_extents(self):
        """Left, right, top and bottom widths of the frame the window manager drew."""
        out = self.desktop.run("xprop", "-notype", "-id", str(self.wid), "_NET_FRAME_EXTENTS")
        _, _, values = out.partition("=")
        parts = [int(v) for v in values.replace(",", " ").split()]
        return tuple(parts) if len(parts) == 4 else None

    def allowed_actions(self):
        """What the window manager lets the user do with the window, by the names of
        _NET_WM_ALLOWED_ACTIONS without their prefix ("MINIMIZE", "RESIZE"...)."""
        out = self.desktop.run("xprop", "-notype", "-id", str(self.wid), "_NET_WM_ALLOWED_ACTIONS")
        _, _, values = out.partition("=")
        return {v.strip().rpartition("_ACTION_")[2] for v in values.split(",") if v.strip()}

    def outer(self):
        """Left, top, width and height of the window with its frame, or None while unframed."""
        extents = self.frame_extents()
        if extents is None:
            return None
        left, right, top, bottom = extents
        x, y, w, h = self.client()
        return (x - left, y - top, w + left + right, h + top + bottom)


class Desktop:
    """An X server with a window manager, and the program under test on it."""

    def __init__(self, program, name, screen=SCREEN, window_manager=None):
        self.program_path = program
        self.name = name
        self.screen = screen
        self.wm_name = window_manager or os.environ.get("LUMIVEX_E2E_WM") or "openbox"
        if self.wm_name not in WINDOW_MANAGERS:
            raise ValueError(f"no window manager {self.wm_name!r}; one of {list(WINDOW_MANAGERS)}")
        self.work = tempfile.mkdtemp(prefix=f"lumivex-e2e-{name}-")
        os.chmod(self.work, 0o700)
        self.display = None
        self.server = None
        self.window_manager = None
        self.program = None
        self.program_started = None
        self.last_shot = None
        self._log_count = 0

    # --- processes -------------------------------------------------------------------------

    def _log(self, what):
        self._log_count += 1
        return open(os.path.join(self.work, f"{self._log_count:02d}-{what}.log"), "wb")

    def environment(self):
        """The environment of every program on this desktop: nothing of the caller's session."""
        env = {
            k: v
            for k, v in os.environ.items()
            if not (
                k.startswith("QT_")
                or k.startswith("XDG_")
                or k.startswith("DBUS_")
                or k.startswith("AT_SPI")
                or k in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER")
            )
        }
        for sub in ("runtime", "config", "cache", "data"):
            os.makedirs(os.path.join(self.work, sub), mode=0o700, exist_ok=True)
        env.update(
            XDG_RUNTIME_DIR=os.path.join(self.work, "runtime"),
            XDG_CONFIG_HOME=os.path.join(self.work, "config"),
            XDG_CACHE_HOME=os.path.join(self.work, "cache"),
            XDG_DATA_HOME=os.path.join(self.work, "data"),
            # No session bus at all: neither the caller's nor one started on demand.
            DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.work, "no-session-bus"),
        )
        if self.display is not None:
            env["DISPLAY"] = f":{self.display}"
        return env

    def run(self, *args, check=True):
        """Runs a short X client on this desktop and returns what it printed."""
        done = subprocess.run(
            args,
            env=self.environment(),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=APPEAR_TIMEOUT,
        )
        if check and done.returncode != 0:
            error = done.stderr.decode(errors="replace")
            raise RuntimeError(f"{' '.join(args)} failed ({done.returncode}): {error}")
        return done.stdout.decode("utf-8", errors="replace")

    def start(self):
        """Starts the X server and the window manager; returns once both are ready."""
        # LUMIVEX_E2E_DISPLAYS ("81-89") keeps the servers to the displays a machine sets aside;
        # otherwise Xvfb takes the first free one.
        displays = os.environ.get("LUMIVEX_E2E_DISPLAYS", "")
        if displays and "-" not in displays:
            displays = f"{displays}-{displays}"
        read_end, write_end = os.pipe()
        try:
            self.server = _spawn(
                [XSERVER, "--screen", f"{self.screen[0]}x{self.screen[1]}x24"]
                + (["--displays", displays] if displays else [])
                + ["--displayfd", str(write_end), "--", "-noreset"],
                self.environment(),
                self._log("xserver"),
                pass_fds=(write_end,),
            )
        except BaseException:
            os.close(read_end)
            raise
        finally:
            os.close(write_end)
        # The helper writes the display number there once the server takes clients, and closes
        # it unwritten when it gives up.
        with os.fdopen(read_end, "rb") as pipe:
            ready, _, _ = select.select([pipe], [], [], APPEAR_TIMEOUT)
            number = pipe.readline().strip() if ready else b""
        if not number.isdigit():
            raise Timeout(f"no X server came up on {displays or 'a free display'}")
        self.display = int(number)

        # The window manager is started here rather than by the helper, which knows only openbox.
        self.window_manager = _spawn(
            WINDOW_MANAGERS[self.wm_name], self.environment(), self._log(self.wm_name)
        )
        wait_for(
            "the window manager",
            lambda: "window id"
            in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
        )
        return self

    def launch(self, extra_env=None):
        """Starts the program as a user does, on the X11 platform; a variable that extra_env
        gives as None is left out."""
        if self.program is not None:
            _stop(self.program)  # one that an earlier failure left running
        env = self.environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.program = _spawn([self.program_path], env, self._log("lumivex"))
        self.program_started = time.monotonic()
        return self.program

    def program_output(self):
        logs = sorted(f for f in os.listdir(self.work) if f.endswith("-lumivex.log"))
        if not logs:
            return ""
        with open(os.path.join(self.work, logs[-1]), "rb") as f:
            return f.read().decode(errors="replace")

    def wait_for_exit(self, timeout):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            code = self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"the program was still running {timeout:g} s later") from None
        _stop(self.program)
        return code

    def stop(self, keep=None):
        """Stops everything started here; `keep` is a folder for the last screenshot and logs."""
        for process in (self.program, self.window_manager, self.server):
            if process is not None:
                _stop(process)
        if keep:
            os.makedirs(keep, exist_ok=True)
            for f in os.listdir(self.work):
                if f.endswith(".log") or f.endswith(".png"):
                    shutil.copy(os.path.join(self.work, f), keep)
        shutil.rmtree(self.work, ignore_errors=True)

    # --- what the screen shows -------------------------------------------------------------

    def shot(self):
        """A screenshot of the whole screen, through ImageMagick."""
        ppm = subprocess.run(
            ["import", "-display", f":{self.display}", "-window", "root", "-depth", "8", "ppm:-"],
            env=self.environment(),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            check=True,
            timeout=APPEAR_TIMEOUT,
        ).stdout
        self.last_shot = Shot(ppm)
        return self.last_shot

    def save_last_shot(self, name):
        if self.last_shot is None:
            return
        path = os.path.join(self.work, f"{name}.ppm")
        with open(path, "wb") as f:
            f.write(self.last_shot.ppm)
        subprocess.run(["convert", path, path[:-4] + ".png"], check=False, capture_output=True)
        os.remove(path)

    def windows(self):
        """The windows the window manager manages now, that is, every one shown."""
        out = self.run("xprop", "-root", "-notype", "_NET_CLIENT_LIST", check=False)
        _, _, ids = out.partition("#")
        return [Window(self, int(w.strip(), 16)) for w in ids.split(",") if w.strip()]

    def shown(self, title):
        """The shown window with exactly this title (or whose title passes the test given
        instead), or None."""
        matches = title if callable(title) else (lambda t: t == title)
        for w in self.windows():
            try:
                if matches(w.title()):
                    return w
            except RuntimeError:
                pass  # it went away while being asked
        return None

    def window(self, title, timeout=APPEAR_TIMEOUT):
        """Waits until a window with exactly this title is shown."""
        return wait_for(f"a window titled {title!r}", lambda: self.shown(title), timeout)

    def window_gone(self, title, timeout=APPEAR_TIMEOUT):
        wait_for(f"the window {title!r} to go", lambda: self.shown(title) is None, timeout)

    def placed(self, window, outer, timeout=APPEAR_TIMEOUT, content=None):
        """Waits until the window's outer rectangle is `outer`; fails with where it is. With
        `content`, the client size the window's controls need: where the frame is too thick to
        leave that much inside `outer`, the client area is the content's and the frame adds to
        it, its top-left corner still where `outer` says."""

        def expected():
            extents = window.frame_extents()
            if content is None or extents is None:
                return tuple(outer)
            left, right, top, bottom = extents
            return (
                outer[0],
                outer[1],
                max(outer[2], content[0] + left + right),
                max(outer[3], content[1] + top + bottom),
            )

        try:
            wait_for(f"{window} at {outer}", lambda: window.outer() == expected(), timeout)
        except Timeout as e:
            raise AssertionError(f"{e}; it is at {window.outer()}, not {expected()}") from None

    def stacking(self):
        """The shown windows from the bottom to the top."""
        out = self.run("xprop", "-root", "-notype", "_NET_CLIENT_LIST_STACKING", check=False)
        _, _, ids = out.partition("#")
        return [int(w.strip(), 16) for w in ids.split(",") if w.strip()]

    def active(self):
        out = self.run("xprop", "-root", "-notype", "_NET_ACTIVE_WINDOW", check=False)
        _, _, value = out.partition("#")
        value = value.strip().split(",")[0]
        return int(value, 16) if value else None

    def activated(self, window, timeout=APPEAR_TIMEOUT):
        wait_for(f"{window} to be active", lambda: self.active() == window.wid, timeout)

    # --- input -----------------------------------------------------------------------------

    def key(self, *names, delay_ms=30):
        """Presses and releases keys, one after the other, as typing does (or as a stuck key
        or a macro does, with a short delay)."""
        self.run("xdotool", "key", "--delay", str(delay_ms), *names)

    def click(self, x, y, button=1):
        # The server takes fake input in order, so the click lands where the pointer went.
        # (--sync would wait for ever when the pointer is already there.)
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def activate(self, window):
        """Asks the window manager to activate the window, as a click on its task bar entry
        does."""
        self.run("wmctrl", "-i", "-a", f"0x{window.wid:x}")

    def close(self, window):
        """Asks the window manager to close the window, as its title bar's close button does."""
        self.run("wmctrl", "-i", "-c", f"0x{window.wid:x}")
