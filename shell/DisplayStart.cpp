#include "shell/DisplayStart.h"

#include <QDir>
#include <QLibraryInfo>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define LUMIVEX_X_AND_WAYLAND 1
#include <climits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef LUMIVEX_XCB
#include <fstream>
#include <pwd.h>
#include <xcb/xcb.h>
#endif

namespace shell {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The value after the last `-name` or `--name` argument, as Qt reads its own options.
std::string Argument(int argc, char** argv, const char* name) {
    std::string value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0)
            value = argv[++i];
    }
    return value;
}

#ifdef LUMIVEX_XCB
// The connection that found the X server answering. It stays open until Qt has made its own: an
// X server that resets when its last client leaves (Xvfb, a bare xinit session) would otherwise
// be resetting just as Qt connects, and refuse it.
xcb_connection_t* probe = nullptr;
#endif

bool XAnswers(const std::string& display) {
#ifdef LUMIVEX_XCB
    // The same connection, authorisation included, that Qt's X platform makes.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return false;
    }
    if (probe)
        xcb_disconnect(probe);
    probe = c;
    return true;
#else
    return !display.empty();
#endif
}

#ifdef LUMIVEX_X_AND_WAYLAND
/// The address of the session bus that D-Bus autolaunched for this user on the X display that
/// answered: dbus-launch publishes it on the owner of an X selection named after the user and
/// the machine. Empty when there is none.
std::string AutolaunchedBus() {
#ifdef LUMIVEX_XCB
    if (!probe)
        return {};
    std::string machine;
    for (const char* file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream in(file);
        if (in >> machine)
            break;
    }
    const passwd* user = getpwuid(getuid());
    if (machine.empty() || !user)
        return {};
    auto atom = [](const std::string& name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            probe, xcb_intern_atom(probe, 1, uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const xcb_atom_t selection =
        atom("_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + machine);
    const xcb_atom_t property = atom("_DBUS_SESSION_BUS_ADDRESS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return {};
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(probe, xcb_get_selection_owner(probe, selection), nullptr);
    const xcb_window_t window = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(owner);
    if (window == XCB_WINDOW_NONE)
        return {};
    xcb_get_property_reply_t* value = xcb_get_property_reply(
        probe, xcb_get_property(probe, 0, window, property, XCB_ATOM_STRING, 0, 1024), nullptr);
    std::string address;
    if (value && value->format == 8)
        address.assign(static_cast<const char*>(xcb_get_property_value(value)),
                       std::size_t(xcb_get_property_value_length(value)));
    std::free(value);
    return address.substr(0, address.find('\0'));
#else
    return {};
#endif
}

/// Whether a compositor listens on the socket a Wayland client would connect to.
bool WaylandAnswers(const std::string& name, const std::string& inherited) {
    if (!inherited.empty()) {
        // An inherited connection, which the client takes whatever the name: a socket open here.
        char* end = nullptr;
        const long fd = std::strtol(inherited.c_str(), &end, 10);
        struct stat st {};
        return *end == '\0' && fd >= 0 && fd <= INT_MAX && fstat(int(fd), &st) == 0 &&
               S_ISSOCK(st.st_mode);
    }
    std::string path = name;
    if (path.front() != '/') {
        const std::string runtime = Variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}
#endif

/// Whether a Wayland platform plugin lies in any folder Qt would load platforms from.
bool WaylandPluginInstalled(const std::string& pluginPathArgument) {
    QStringList folders;
    for (const std::string& f : {pluginPathArgument, Variable("QT_QPA_PLATFORM_PLUGIN_PATH")})
        if (!f.empty())
            folders << QString::fromStdString(f);
    const QString pluginPaths = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"));
    for (const QString& p : pluginPaths.split(QDir::listSeparator(), Qt::SkipEmptyParts) +
                                QStringList{QLibraryInfo::path(QLibraryInfo::PluginsPath)})
        folders << p + QStringLiteral("/platforms");
    for (const QString& f : folders)
        if (!QDir(f).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

QtMessageHandler previousHandler = nullptr;

/// A message Qt gave while the start was held, with copies of what its context points to.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

// Qt's own threads (D-Bus, for one) may give messages while the start holds them.
std::mutex holdingLock;
std::vector<HeldMessage>* held = nullptr;
// The platform the start asks Qt for, named in the line if none of it starts.
std::string askedPlatform;
// Whether the QApplication exists, its platform started.
std::atomic<bool> applicationMade = false;

const char* OrNull(const std::string& s) {
    return s.empty() ? nullptr : s.c_str();
}

/// Ends the holding: Qt's handler is back, and the messages held go to it in their order.
void PassOnHeld() {
    std::unique_ptr<std::vector<HeldMessage>> messages;
    {
        const std::lock_guard lock(holdingLock);
        if (!held)
            return;
        qInstallMessageHandler(previousHandler);
        messages.reset(std::exchange(held, nullptr));
    }
    for (const HeldMessage& m : *messages) {
        const QMessageLogContext context(OrNull(m.file), m.line, OrNull(m.function),
                                         OrNull(m.category));
        previousHandler(m.type, context, m.text);
    }
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt giving up on every platform plugin; its advice to reinstall does not apply.
        if (!applicationMade)
            StartGuard::Fail(NoPlatformStarted(askedPlatform));
        // Any later end is the program's own fault, and told as Qt tells it.
        PassOnHeld();
        previousHandler(type, context, text);
        return;
    }
    const std::lock_guard lock(holdingLock);
    if (held)
        held->push_back({type, context.file ? context.file : "", context.line,
                         context.function ? context.function : "",
                         context.category ? context.category : "", text});
}

} // namespace

void LeaveNoSessionBusBehind() {
#ifdef LUMIVEX_X_AND_WAYLAND
    if (!Variable("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    // The user's bus of a systemd or elogind session, which D-Bus finds without the variable.
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.empty() && stat((runtime + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        return;
    // A bus that another program of this X session autolaunched (a screen reader's, say) is the
    // one to share, and joining it starts nothing. Otherwise an address of no transport makes
    // asking for the bus fail at once instead of autolaunching one.
    std::string address = AutolaunchedBus();
    if (address.empty())
        address = "disabled:";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
#endif
}

DisplaySurroundings LookAround(int argc, char** argv) {
    DisplaySurroundings s;
    s.platformVariable = Variable("QT_QPA_PLATFORM");
    s.platformArgument = Argument(argc, argv, "platform");
    s.xDisplay = Variable("DISPLAY");
    s.xAnswers = !s.xDisplay.empty() && XAnswers(s.xDisplay);
    s.waylandDisplay = Variable("WAYLAND_DISPLAY");
    if (s.waylandDisplay.empty())
        s.waylandDisplay = "wayland-0"; // what a Wayland client connects to without it
#ifdef LUMIVEX_X_AND_WAYLAND
    s.waylandSocket = Variable("WAYLAND_SOCKET");
    s.waylandAnswers = WaylandAnswers(s.waylandDisplay, s.waylandSocket);
#endif
    s.waylandPluginInstalled =
        s.waylandAnswers && WaylandPluginInstalled(Argument(argc, argv, "platformpluginpath"));
    return s;
}

bool PrepareDisplay(int argc, char** argv) {
#ifdef LUMIVEX_X_AND_WAYLAND
    const DisplayChoice choice = ChooseDisplay(LookAround(argc, argv));
    if (!choice.missing.empty()) {
        std::fprintf(stderr, "%s\n", choice.missing.c_str());
        return false;
    }
    if (!choice.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return true;
}

void EndDisplayProbe() {
#ifdef LUMIVEX_XCB
    if (probe)
        xcb_disconnect(std::exchange(probe, nullptr));
#endif
}

StartGuard::StartGuard(int argc, char** argv) {
    askedPlatform = Argument(argc, argv, "platform");
    if (askedPlatform.empty())
        askedPlatform = Variable("QT_QPA_PLATFORM");
    applicationMade = false;
    held = new std::vector<HeldMessage>;
    previousHandler = qInstallMessageHandler(HoldMessage);
}

StartGuard::~StartGuard() {
    PassOnHeld();
}

void StartGuard::ApplicationMade() {
    applicationMade = true;
}

void StartGuard::Started() {
    PassOnHeld();
}

void StartGuard::Fail(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // The platform Qt half started is left as it is: tearing it down would only give its own
    // messages and leaks, and nothing of the program's is there to keep.
    std::_Exit(1);
}

} // namespace shell
