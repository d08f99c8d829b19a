#include "ui/TaskBar.h"

#include "ui/Form.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#ifdef Q_OS_WIN
#include "ui/ProgramIcon.h"

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <windows.h>
#endif

#ifdef LUMIVEX_XCB
#include <QByteArray>
#include <xcb/xcb.h>
#endif

namespace ui {

#ifdef Q_OS_WIN

namespace {

/// The owner of every window. Qt's own window, so that Qt keeps it as the owner it hands to
/// Windows each time it shows one of them (a foreign one it would drop).
class ApplicationWindow : public QWindow {
public:
    explicit ApplicationWindow(const QString& title) {
        setTitle(title);
        setIcon(programIcon());
        // A caption and a system menu make a window the task bar offers to restore and close;
        // without a sizing border Windows lets it have no size.
        setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
        create();
        hwnd_ = reinterpret_cast<HWND>(winId());
        // Shown, which is what gives it the button, but of no size, so nothing of it is seen:
        // Wine's X11 driver maps it as an empty shape without a frame. It never takes the
        // activation when it appears.
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }

    HWND hwnd() const { return hwnd_; }

    std::function<void()> activated;
    std::function<void()> closeRequested;

protected:
    void focusInEvent(QFocusEvent*) override {
        if (activated)
            activated();
    }

    void closeEvent(QCloseEvent* event) override {
        // "Close" of the button's menu closes the program, as its main window's title bar does;
        // the owner itself stays until then.
        event->ignore();
        if (closeRequested)
            closeRequested();
    }

private:
    HWND hwnd_ = nullptr;
};

} // namespace

struct TaskBar::Owner : QAbstractNativeEventFilter {
    explicit Owner(const QString& title)
        : window(title) {
        window.activated = [this] {
            // Once Windows has finished activating the owner.
            QTimer::singleShot(0, &window, [this] {
                bringForward();
                if (Form* form = target())
                    form->activateWindow();
            });
        };
        window.closeRequested = [this] {
            if (!forms.empty())
                forms.front()->close();
        };
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &window,
                         [this](QWindow* focused) {
                             for (Form* form : forms)
                                 if (focused && form->windowHandle() == focused)
                                     last = form;
                         });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Owner() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    /// Every shown window in front of other programs' windows, in the order they stood in.
    /// Windows would raise the owner's windows with it, Wine only some of them.
    void bringForward() const {
        std::vector<HWND> shown; // the topmost first
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            if (IsWindowVisible(h) && isForm(h))
                shown.push_back(h);
        for (auto h = shown.rbegin(); h != shown.rend(); ++h)
            SetWindowPos(*h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    bool isForm(HWND hwnd) const {
        return std::any_of(forms.begin(), forms.end(), [hwnd](Form* form) {
            return form->testAttribute(Qt::WA_WState_Created) &&
                   reinterpret_cast<HWND>(form->winId()) == hwnd;
        });
    }

    Form* target() const {
        if (last && last->isVisible())
            return last;
        for (Form* form : forms)
            if (form->isVisible())
                return form;
        return nullptr;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
        if (type != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_SYSCOMMAND || (msg->wParam & 0xFFF0) != SC_MINIMIZE)
            return false;
        if (!isForm(msg->hwnd))
            return false;
        // A window minimised alone would lie as a caption above the task bar, with no button to
        // bring it back: the program goes into its button instead, and Windows hides the owned
        // windows with it.
        ShowWindow(window.hwnd(), SW_MINIMIZE);
        *result = 0;
        return true;
    }

    ApplicationWindow window;
    std::vector<Form*> forms;
    Form* last = nullptr;
};

TaskBar::TaskBar(const QString& title)
    : owner_(std::make_unique<Owner>(title)) {}

void TaskBar::add(Form& form, Button) {
    form.winId();
    form.windowHandle()->setTransientParent(&owner_->window);
    owner_->forms.push_back(&form);
}

#else

struct TaskBar::Owner {};

TaskBar::TaskBar(const QString&) {}

void TaskBar::add(Form& form, Button button) {
    form.setTaskBarEntry(button == Button::Own);
}

#endif

TaskBar::~TaskBar() = default;

#ifdef LUMIVEX_XCB

namespace {

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

/// The bytes of a property of `window`, empty where it has none of that type.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                    xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

/// Whether the running window manager is mutter or one of its forks (GNOME Shell, Cinnamon's
/// muffin). They give a dialog with no parent window a task-bar entry whatever the window asks,
/// and honour the request of a normal window.
bool dialogsKeepTheirEntry(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = intern(connection, "_NET_SUPPORTING_WM_CHECK");
    const QByteArray id = property(connection, root, check, XCB_ATOM_WINDOW);
    if (id.size() != 4)
        return false;
    xcb_window_t wm = 0;
    memcpy(&wm, id.constData(), 4);
    const QByteArray name = property(connection, wm, intern(connection, "_NET_WM_NAME"),
                                     intern(connection, "UTF8_STRING"));
    return name.contains("Mutter") || name == "GNOME Shell";
}

} // namespace

#endif

void keepOutOfTaskBar([[maybe_unused]] QWidget& window) {
#ifdef LUMIVEX_XCB
    // Offscreen answers for X11 too, without a connection of its own.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    static const xcb_atom_t state = intern(connection, "_NET_WM_STATE");
    static const xcb_atom_t skipTaskBar = intern(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t skipPager = intern(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window.winId());
    // Qt merges its own states into what it finds on the window when it maps it.
    const QByteArray found = property(connection, id, state, XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> atoms(size_t(found.size()) / sizeof(xcb_atom_t));
    if (!atoms.empty()) // an empty vector's data() may be null, which memcpy must not get
        memcpy(atoms.data(), found.constData(), atoms.size() * sizeof(xcb_atom_t));
    for (xcb_atom_t wanted : {skipTaskBar, skipPager})
        if (std::find(atoms.begin(), atoms.end(), wanted) == atoms.end())
            atoms.push_back(wanted);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    // Asked at each showing, since the window manager may have been replaced meanwhile.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen && dialogsKeepTheirEntry(connection, screen->root)) {
        static const xcb_atom_t type = intern(connection, "_NET_WM_WINDOW_TYPE");
        static const xcb_atom_t normal = intern(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1,
                            &normal);
    }
#endif
}

} // namespace ui
