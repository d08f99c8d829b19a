// Starts a program and reports, from outside it, when its window is mapped and when the screen
// shows it painted. It watches the X server the program draws on: a window mapped on the root is
// reported by the server itself; "painted" means that every probe pixel on the screen shows the
// colour it shows once the program has settled, read back from the server's framebuffer.
//
//   bench_first_frame [--probe X,Y,RRGGBB]... [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Prints "map_ms paint_ms cpu_ms": milliseconds since just before the program was started, and
// the CPU time all the program's threads had spent once it was painted; then ends the program.
// Without probes, "painted" is the first mapped window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Probe {
    int x = 0;
    int y = 0;
    unsigned long rgb = 0;
};

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench_first_frame: %s\n", message.c_str());
    std::exit(2);
}

/// The 8-bit value of the channel that `mask` selects in a TrueColor pixel.
unsigned long channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    unsigned long value = pixel & mask;
    while ((mask & 1) == 0) {
        mask >>= 1;
        value >>= 1;
    }
    return mask == 0xff ? value : value * 0xff / mask;
}

unsigned long pixelRgb(Display* display, Window root, const Probe& probe) {
    XImage* image = XGetImage(display, root, probe.x, probe.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        fail("cannot read the screen");
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const unsigned long rgb = channel(pixel, image->red_mask) << 16 |
                              channel(pixel, image->green_mask) << 8 |
                              channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

bool allShown(Display* display, Window root, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        if (pixelRgb(display, root, probe) != probe.rgb)
            return false;
    }
    return true;
}

bool contains(const XWindowAttributes& a, const Probe& p) {
    return p.x >= a.x && p.y >= a.y && p.x < a.x + a.width && p.y < a.y + a.height;
}

/// Milliseconds on the CPU of every thread of `pid` so far, from the scheduler's statistics.
double cpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return -1;
    double ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string stat = tasks + "/" + entry->d_name + "/schedstat";
        if (FILE* f = std::fopen(stat.c_str(), "r")) {
            unsigned long long onCpu = 0;
            if (std::fscanf(f, "%llu", &onCpu) == 1)
                ns += static_cast<double>(onCpu);
            std::fclose(f);
        }
    }
    closedir(dir);
    return ns / 1e6;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Probe> probes;
    double timeoutMs = 20000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--probe" && first + 1 < argc) {
            Probe p;
            if (std::sscanf(argv[++first], "%d,%d,%lx", &p.x, &p.y, &p.rgb) != 3)
                fail("a probe is X,Y,RRGGBB");
            probes.push_back(p);
        } else if (arg == "--timeout" && first + 1 < argc) {
            timeoutMs = std::atof(argv[++first]) * 1000;
        } else {
            fail("usage: bench_first_frame [--probe X,Y,RRGGBB]... [--timeout S] -- PROGRAM...");
        }
    }
    if (first >= argc)
        fail("no program given");

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        fail("cannot open the display");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The screen must not show the frame already, left over from an earlier run.
    const double clearBy = nowMs() + 2000;
    while (!probes.empty() && allShown(display, root, probes)) {
        if (nowMs() > clearBy)
            fail("the screen shows the probes' colours before the program starts");
        usleep(10000);
    }

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0)
        fail(std::strerror(errno));
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "bench_first_frame: cannot start %s: %s\n", argv[first],
                     std::strerror(errno));
        _exit(127);
    }

    // Until a window covering the first probe is mapped, sleep on the X connection.
    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != root)
                continue;
            const double at = nowMs();
            XWindowAttributes a;
            if (XGetWindowAttributes(display, event.xmap.window, &a) &&
                (probes.empty() || contains(a, probes.front())))
                mapped = at;
        }
        if (mapped >= 0)
            break;
        if (nowMs() - start > timeoutMs || waitpid(child, nullptr, WNOHANG) == child) {
            stop(child);
            fail("no window was mapped");
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval wait{0, 2000};
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }

    // Then read the probes back every quarter of a millisecond until they all show.
    double painted = mapped;
    if (!probes.empty()) {
        while (!allShown(display, root, probes)) {
            if (nowMs() - start > timeoutMs) {
                stop(child);
                fail("the window was never painted as expected");
            }
            usleep(250);
        }
        painted = nowMs();
    }
    const double cpu = cpuMs(child);

    stop(child);
    XCloseDisplay(display);
    std::printf("%.3f %.3f %.3f\n", mapped - start, painted - start, cpu);
    return 0;
}
