"""A desktop of its own for driving the built program the way a person does.

Each Desktop starts an Xvfb server on a display number the server picks itself (so tests run
side by side and never take a display that is in use), a window manager on it (so windows get
frames, titles, placement and activation as on a real desktop) and then the program. The window
manager is openbox, or the one of WINDOW_MANAGERS that LUMIVEX_E2E_WM names: each is set up as
on a desktop, with its settings pinned here rather than taken from the machine. sway is a
Wayland compositor rather than an X server's window manager: it runs headless, as an ordinary
user in namespaces of its own, and the program is its XWayland's client. Input goes through the
X server with xdotool (through sway where it runs); what the screen shows is read from
ImageMagick screenshots of the root window (grim's of sway's output).

Every process started here runs in a process group of its own, is killed if this driver dies,
and is stopped when the desktop is stopped, whether the test passed or not.

Only the Python standard library is used.
"""

import atexit
import collections
import ctypes
import ctypes.util
import glob
import json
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


class WindowManager(collections.namedtuple(
        "WindowManager",
        "command session_bus frame places focuses_new_windows close_button task_bar_state",
        defaults=(False, "extents", True, False, None, True))):
    """How a desktop's window manager is started and what it does with the windows.

    command(desktop) gives its command line, once it has written what it reads into the
    desktop's folders; session_bus: it wants a D-Bus session bus, as on a desktop; frame: where
    the frame is read from the X server, its _NET_FRAME_EXTENTS ("extents"), the window it
    reparents the client into ("parent", i3 publishes no extents) or sway's tree ("sway", whose
    frames are no X windows); places: it puts every window where the program asks (a tiling one
    lays out the main and results windows itself); focuses_new_windows: it hands the keyboard
    to every window it maps, whatever the window asks (sway, whose policy as a Wayland
    compositor no client can refuse); close_button: where the close button of the title bar
    lies from the frame's top-right corner, where a close request from another program
    (wmctrl's, which carries no time) is not what the button does: xfwm4 then leaves the
    keyboard with no window, whoever asks for it; metacity and mutter take a click on their
    frame for the user's latest act and turn down a program's request for the keyboard dated
    before it, which they grant after wmctrl's close; task_bar_state: it keeps the
    _NET_WM_STATE_SKIP_TASKBAR a window asks for at each of its showings (sway's XWayland
    writes _NET_WM_STATE anew on map and at each change of focus with only the states it knows,
    and its task bars read sway's own list of windows, which holds every one)."""


def _written(desktop, path, text):
    path = os.path.join(desktop.work, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def _metacity(*args):
    # Its settings come from GSettings, which the memory back end keeps at their defaults; the
    # scratch XDG_CONFIG_HOME keeps dconf's files out of reach too.
    return lambda desktop: ["env", "GSETTINGS_BACKEND=memory", "metacity", "--sm-disable", *args]


def _kwin(desktop):
    # Breeze, KDE's default decoration, with its 37 px title bar; without it kwin draws no
    # frame at all. Compositing is off: under Xvfb it would render through llvmpipe.
    _written(desktop, "config/kwinrc", "[org.kde.kdecoration2]\nlibrary=org.kde.breeze\n"
             "theme=Breeze\n\n[Compositing]\nEnabled=false\n\n"
             "[Windows]\nFocusStealingPreventionLevel=1\n")
    return ["kwin_x11", "--replace"]


def _fluxbox(desktop):
    # Its settings live under HOME, which is the desktop's; the packaged defaults apply.
    return ["fluxbox", "-rc", _written(desktop, "home/.fluxbox/init", "")]


def _i3(desktop):
    # The packaged configuration without its bar and without the programs it starts.
    with open("/etc/i3/config", encoding="utf-8") as f:
        lines = f.read().splitlines()
    kept, depth = [], 0
    for line in lines:
        stripped = line.strip()
        if depth or stripped.startswith("bar {") or stripped == "bar":
            depth += line.count("{") - line.count("}")
            continue
        if stripped.startswith("exec"):
            continue
        kept.append(line)
    return ["i3", "-c", _written(desktop, "config/i3/config", "\n".join(kept) + "\n")]


def _sway(desktop):
    w, h = desktop.screen
    return ["sway", "-c", _written(desktop, "config/sway/config", SWAY_CONFIG.format(w=w, h=h))]


# sway refuses to run as root. It runs as an ordinary user of a user namespace, and in a network
# and mount namespace of its own, whose /tmp holds only the desktop's folder: its XWayland takes
# a display number there that no other server on the machine can hold or see. Its clients join
# those namespaces (nsenter).
SWAY_NAMESPACES = (
    'exec 3<"$1" 4<"$2" && mount -t tmpfs tmpfs /tmp && '
    # The program's folder stays where it was when it lies under /tmp (a build tree there).
    'case "$2" in /tmp/*) mkdir -p "$2" && mount --no-canonicalize --bind /proc/self/fd/4 "$2";; '
    'esac && mkdir -p "$1" && mount --no-canonicalize --bind /proc/self/fd/3 "$1" && '
    'exec 3<&- 4<&- && shift 2 && exec unshare --map-user=1000 --map-group=1000 "$@"'
)


SWAY_CONFIG = """output HEADLESS-1 mode {w}x{h} position 0 0
xwayland enable
focus_follows_mouse no
seat seat0 hide_cursor 0
"""

# The window managers a desktop can run, and how each is started on an empty display.
WINDOW_MANAGERS = {
    "openbox": WindowManager(lambda desktop: ["openbox", "--sm-disable"]),
    # Without its compositor its frame has an invisible border of 5 px around the title bar.
    "metacity": WindowManager(_metacity("--compositor=none"), close_button=(-23, 22)),
    "metacity_composited": WindowManager(_metacity(), close_button=(-18, 18)),
    "kwin_x11": WindowManager(_kwin, session_bus=True),
    "mutter": WindowManager(
        lambda desktop: ["env", "GSETTINGS_BACKEND=memory", "mutter", "--x11", "--replace",
                         "--sm-disable"],
        session_bus=True, close_button=(-18, 18)),
    # Without a settings daemon on the bus xfwm4 keeps its packaged defaults.
    "xfwm4": WindowManager(
        lambda desktop: ["xfwm4", "--replace"], session_bus=True, close_button=(-15, 14)),
    # It offers the keyboard to every window it maps and, when one closes, to the one it last
    # offered it to, whatever the window asks.
    "fluxbox": WindowManager(_fluxbox),
    "i3": WindowManager(_i3, frame="parent", places=False),
    "sway": WindowManager(_sway, frame="sway", places=False, focuses_new_windows=True,
                          task_bar_state=False),
}

# A session bus of the desktop's own that starts no service on demand: nothing outlives it.
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# Generous limits: a slow or busy machine makes windows appear late, never wrongly.
APPEAR_TIMEOUT = 30.0
POLL_INTERVAL = 0.02
# How long a window's place and frame must stay the same before they count as settled: the
# window manager and the program answer each other's moves and resizes well within this, even
# on two loaded cores.
QUIET = 1.0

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


def settled(what, probe, quiet=QUIET, timeout=APPEAR_TIMEOUT):
    """Calls probe() until it has returned the same true value for `quiet` seconds and returns
    that; fails after timeout with the last value. A state read once, right after an action,
    may be one the window manager or the program is still passing through."""
    deadline = time.monotonic() + timeout
    value, since = None, None
    while True:
        now_value, now = probe(), time.monotonic()
        if not now_value or now_value != value:
            value, since = now_value, now
        if now_value and now - since >= quiet:
            return value
        if now > deadline:
            held = f" to hold for {quiet:g} s" if quiet else ""
            last = "" if isinstance(value, bool) else f"; last {value!r}"
            raise Timeout(f"timed out after {timeout:g} s waiting for {what}{held}{last}")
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

    def _info(self):
        info = {}
        for line in self.desktop.run("xwininfo", "-id", str(self.wid)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return info

    def client(self, info=None):
        """Left, top, width and height of the client area on the screen."""
        info = info or self._info()
        return (
            int(info["Absolute upper-left X"]),
            int(info["Absolute upper-left Y"]),
            int(info["Width"]),
            int(info["Height"]),
        )

    def frame_extents(self):
        """Left, right, top and bottom widths of the frame the window manager drew, as the
        window manager tells the X server (or sway its clients), or None while unframed."""
        source = self.desktop.wm.frame
        if source == "parent":
            return self._frame_of_parent()
        if source == "sway":
            return self._frame_in_sway_tree()
        out = self.desktop.run("xprop", "-notype", "-id", str(self.wid), "_NET_FRAME_EXTENTS")
        _, _, values = out.partition("=")
        parts = [int(v) for v in values.replace(",", " ").split()]
        return tuple(parts) if len(parts) == 4 else None

    def _frame_of_parent(self):
        # The window the client was reparented into is its frame, title bar and border included.
        parent = None
        for line in self.desktop.run("xwininfo", "-children", "-id", str(self.wid)).splitlines():
            if line.strip().startswith("Parent window id:"):
                parent = int(line.split(":")[1].split()[0], 16)
        root = None
        for line in self.desktop.run("xwininfo", "-root").splitlines():
            if "Window id:" in line:
                root = int(line.split("Window id:")[1].split()[0], 16)
        if parent is None or parent == root:
            return None
        x, y, w, h = Window(self.desktop, parent).client()
        cx, cy, cw, ch = self.client()
        return (cx - x, x + w - cx - cw, cy - y, y + h - cy - ch)

    def _frame_in_sway_tree(self):
        # sway draws the frame itself; its tree gives the container (the client with its
        # border) and the title bar above it, in the output's coordinates.
        def find(node):
            if node.get("window") == self.wid:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None

        node = find(json.loads(self.desktop.swaymsg("-t", "get_tree")))
        if node is None:
            return None
        rect, inner = node["rect"], node["window_rect"]
        title = node["deco_rect"]["height"]
        return (
            inner["x"],
            rect["width"] - inner["x"] - inner["width"],
            title + inner["y"],
            rect["height"] - inner["y"] - inner["height"],
        )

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

    def settled(self, quiet=QUIET, timeout=APPEAR_TIMEOUT):
        """Waits until the window is mapped, framed and has kept its frame, place and size for
        `quiet` seconds; returns its outer rectangle. Where the program's place is not known
        beforehand (a small screen, a tiling window manager) this is when it has been placed."""

        def now():
            info = self._info()
            if info.get("Map State") != "IsViewable":
                return None
            extents = self.frame_extents()
            return extents is not None and (extents, self.client(info))

        extents, (x, y, w, h) = settled(f"{self}'s frame and place", now, quiet, timeout)
        left, right, top, bottom = extents
        return (x - left, y - top, w + left + right, h + top + bottom)


class Desktop:
    """An X server with a window manager, and the program under test on it."""

    # The instance name of WM_CLASS on the program's X windows, its menus' too.
    program_class = "lumivex"

    def __init__(self, program, name, screen=SCREEN, window_manager=None):
        self.program_path = program
        self.name = name
        self.screen = screen
        self.wm_name = window_manager or os.environ.get("LUMIVEX_E2E_WM") or "openbox"
        if self.wm_name not in WINDOW_MANAGERS:
            raise ValueError(f"no window manager {self.wm_name!r}; one of {list(WINDOW_MANAGERS)}")
        self.wm = WINDOW_MANAGERS[self.wm_name]
        self.session_bus = None
        # Where the X clients have to go to reach sway's XWayland.
        self.enter = []
        # Short enough for sockets in it (sway's), whose paths have at most 107 bytes.
        self.work = tempfile.mkdtemp(prefix=f"lumivex-e2e-{name[:24]}-")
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
            # No session bus at all, neither the caller's nor one started on demand, unless the
            # window manager wants the desktop's own.
            DBUS_SESSION_BUS_ADDRESS="unix:path="
            + os.path.join(self.work, "session-bus" if self.session_bus else "no-session-bus"),
        )
        if self.display is not None:
            env["DISPLAY"] = f":{self.display}"
        return env

    def run(self, *args, check=True):
        """Runs a short X client on this desktop and returns what it printed."""
        done = subprocess.run(
            self.enter + list(args),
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
        if self.wm.session_bus:
            self._start_session_bus()
        if self.wm_name == "sway":
            return self._start_sway()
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
            self.wm.command(self), self._wm_environment(), self._log(self.wm_name)
        )
        self._wait_for_window_manager()
        return self

    def _wait_for_window_manager(self):
        wait_for(
            "the window manager",
            lambda: "window id"
            in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
        )

    def _wm_environment(self):
        env = self.environment()
        # What it keeps under HOME (fluxbox, kwin's caches) is the desktop's.
        env["HOME"] = os.path.join(self.work, "home")
        os.makedirs(env["HOME"], mode=0o700, exist_ok=True)
        return env

    def _start_session_bus(self):
        path = os.path.join(self.work, "session-bus")
        config = _written(self, "session-bus.conf", SESSION_BUS_CONFIG.format(path=path))
        self.bus_daemon = _spawn(
            ["dbus-daemon", "--nofork", "--config-file", config], self.environment(),
            self._log("session-bus"),
        )
        wait_for("the session bus", lambda: os.path.exists(path))
        self.session_bus = path

    def _start_sway(self):
        env = self._wm_environment()
        env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.window_manager = _spawn(
            ["unshare", "--map-root-user", "--mount", "--net", "--kill-child",
             "sh", "-c", SWAY_NAMESPACES, "sh", self.work,
             os.path.dirname(os.path.abspath(self.program_path or self.work)),
             *self.wm.command(self)],
            env, self._log(self.wm_name),
        )
        runtime = os.path.join(self.work, "runtime")
        self.swaysock = wait_for(
            "sway's socket", lambda: glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
        )[0]
        self.wayland_display = os.path.basename(wait_for(
            "sway's Wayland display",
            lambda: [p for p in glob.glob(os.path.join(runtime, "wayland-*"))
                     if not p.endswith(".lock")],
        )[0])
        # The only X server in its namespaces, started as its first X client connects.
        self.display = 0
        self.enter = ["nsenter", "-t", str(self.window_manager.pid), "-n", "-m", "--"]
        self._wait_for_window_manager()
        return self

    def swaymsg(self, *args):
        env = self.environment()
        env["SWAYSOCK"] = self.swaysock
        done = subprocess.run(["swaymsg", *args], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=APPEAR_TIMEOUT)
        if done.returncode != 0:
            raise RuntimeError(f"swaymsg {' '.join(args)} failed: {done.stdout!r} {done.stderr!r}")
        return done.stdout.decode("utf-8", errors="replace")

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
        self.program = _spawn(self.enter + [self.program_path], env, self._log("lumivex"))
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
        for process in (self.program, *getattr(self, "others", []), self.window_manager,
                        self.server, getattr(self, "bus_daemon", None)):
            if process is not None:
                _stop(process)
        if keep:
            os.makedirs(keep, exist_ok=True)
            for f in os.listdir(self.work):
                if f.endswith(".log") or f.endswith(".png"):
                    shutil.copy(os.path.join(self.work, f), keep)
        shutil.rmtree(self.work, ignore_errors=True)

    def other_program(self, title="another program"):
        """Shows a window of another program (xmessage), which can take the activation as any
        program's window does; returns it."""
        self.others = getattr(self, "others", [])
        self.others.append(
            _spawn(self.enter + ["xmessage", "-title", title, "-geometry", "+700+600", title],
                   self.environment(), self._log("xmessage"))
        )
        return self.window(title)

    # --- what the screen shows -------------------------------------------------------------

    def shot(self):
        """A screenshot of the whole screen, through ImageMagick."""
        if self.wm_name == "sway":
            # XWayland has no picture of its root window: sway's output is photographed.
            env = self.environment()
            env["WAYLAND_DISPLAY"] = self.wayland_display
            command = ["grim", "-t", "ppm", "-"]
        else:
            env = self.environment()
            command = ["import", "-display", f":{self.display}", "-window", "root", "-depth", "8",
                       "ppm:-"]
        ppm = subprocess.run(
            self.enter + command,
            env=env,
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

    def placed_at(self, window, top_left, timeout=APPEAR_TIMEOUT):
        """Waits until the window's frame has its top-left corner at `top_left`."""
        try:
            wait_for(
                f"{window} at {top_left}",
                lambda: (window.outer() or (None, None))[:2] == tuple(top_left),
                timeout,
            )
        except Timeout as e:
            raise AssertionError(f"{e}; it is at {window.outer()}") from None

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

    def activated(self, window, timeout=APPEAR_TIMEOUT, quiet=0.0):
        """Waits until the window is the active one; with `quiet`, until it has stayed so for
        that long, the window manager having done with handing the activation round."""
        try:
            settled(f"{window} to be active", lambda: self.active() == window.wid, quiet, timeout)
        except Timeout as e:
            active = self.active()
            who = next((w for w in self.windows() if w.wid == active), active)
            raise AssertionError(f"{e}; the active window is {who!r}") from None

    def menu_shown(self):
        """Whether one of the program's menus is open: Qt's menus are override-redirect windows
        of their own, unknown to the window manager (and made anew at each showing, without
        the menu's window type after the first)."""
        for line in self.run("xwininfo", "-root", "-children").splitlines():
            if f'("{self.program_class}" ' not in line:
                continue
            info = self.run("xwininfo", "-id", line.split()[0], check=False)
            if "IsViewable" in info and "Override Redirect State: yes" in info:
                return True
        return False

    def menus_closed(self, timeout=APPEAR_TIMEOUT):
        """Waits until no menu of the program is open. A menu holds the keyboard until the X
        server has unmapped it, so keys typed right after the key that closed it could reach the
        closing menu instead of the window."""
        wait_for("the menus to close", lambda: not self.menu_shown(), timeout)

    # --- input -----------------------------------------------------------------------------

    def key(self, *names, delay_ms=30):
        """Presses and releases keys, one after the other, as typing does (or as a stuck key
        or a macro does, with a short delay)."""
        self.run("xdotool", "key", "--delay", str(delay_ms), *names)

    def click(self, x, y, button=1):
        if self.wm_name == "sway":
            # XTEST input reaches the X client behind sway's back, so sway's own pointer
            # clicks first, which focuses as a person's click does (and reaches no X client).
            self.swaymsg("seat", "seat0", "cursor", "set", str(x), str(y))
            self.swaymsg("seat", "seat0", "cursor", "press", f"button{button}")
            self.swaymsg("seat", "seat0", "cursor", "release", f"button{button}")
        # The server takes fake input in order, so the click lands where the pointer went.
        # (--sync would wait for ever when the pointer is already there.)
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def activate(self, window):
        """Asks the window manager to activate the window, as a click on its task bar entry
        does."""
        if self.wm_name == "sway":
            self.swaymsg(f"[id={window.wid}]", "focus")
            return
        self.run("wmctrl", "-i", "-a", f"0x{window.wid:x}")

    def close(self, window):
        """Asks the window manager to close the window, as its title bar's close button does."""
        if self.wm_name == "sway":
            self.swaymsg(f"[id={window.wid}]", "kill")
            return
        if self.wm.close_button:
            # Where the button is once the window manager has done placing and framing it.
            x, y, w, _ = window.settled()
            x, y = x + w + self.wm.close_button[0], y + self.wm.close_button[1]
            # The pointer comes to rest on the button before the press, as a hand's does: under
            # mutter a press that came with the pointer's arrival left the results window open
            # (3 runs of 3 of the focus paths).
            self.run("xdotool", "mousemove", str(x), str(y))
            time.sleep(0.2)
            self.click(x, y)
            return
        self.run("wmctrl", "-i", "-c", f"0x{window.wid:x}")
