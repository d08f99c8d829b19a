#include "ui/Form.h"

#include "ui/ActivateNow.h"
#include "ui/ProgramIcon.h"
#include "ui/PropertyWatch.h"
#include "ui/Style.h"
#include "ui/TaskBar.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#ifdef LUMIVEX_XCB
#include <xcb/xcb.h>
#endif

namespace ui {

namespace {

// When the program last hid one of its windows.
std::optional<std::chrono::steady_clock::time_point> lastHidden;

#ifdef LUMIVEX_XCB
// How long after a window of the program appears, or another of its windows goes, the window
// manager's offer of the keyboard to a window that refuses the activation is taken for the window
// manager's own choice rather than the user's: the offer comes as soon as the window manager has
// seen the map or the withdrawal, which on a busy machine may take a while.
constexpr std::chrono::milliseconds OwnChoiceTime(1500);

xcb_connection_t* xcbConnection() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

/// The X connection and window of a dialog with no parent window, which Qt ties to its unmapped
/// group leader; no connection for any other window, or off X.
std::pair<xcb_connection_t*, xcb_window_t> parentlessDialog(const QWidget& form) {
    QWindow* window = form.windowHandle();
    xcb_connection_t* c = xcbConnection();
    if (!window || window->transientParent() || !(form.windowFlags() & Qt::Dialog) || !c)
        return {nullptr, 0};
    return {c, static_cast<xcb_window_t>(window->winId())};
}
#endif

// The window property through which Qt's platforms learn of Qt::WA_ShowWithoutActivating.
constexpr char ShowWithoutActivating[] = "_q_showWithoutActivating";

#ifdef LUMIVEX_XCB
xcb_atom_t frameExtentsAtom(xcb_connection_t* c) {
    static const xcb_atom_t atom = internAtom(c, "_NET_FRAME_EXTENTS");
    return atom;
}
#endif

/// Whether the window manager tells each window its frame (`_NET_FRAME_EXTENTS` among what it
/// supports). One that does not (i3) frames a newly mapped window where the client asked to be,
/// whatever the gravity; one that does puts the client there.
bool frameIsPublished() {
#ifdef LUMIVEX_XCB
    xcb_connection_t* c = xcbConnection();
    if (!c)
        return true;
    static const xcb_atom_t supported = internAtom(c, "_NET_SUPPORTED");
    const xcb_atom_t extents = frameExtentsAtom(c);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        found = std::find(atoms, atoms + n, extents) != atoms + n;
    }
    std::free(r);
    return found;
#else
    return true;
#endif
}

/// The window's frame as the window manager has it now, or none while it is not known. Where
/// the window manager publishes frames, only what it publishes for the window counts: without
/// it Qt measures the window the client was reparented into, which at each mapping, while kwin
/// still builds the frame and has withdrawn the published one, is smaller than the client or
/// has its title bar at the bottom.
std::optional<QMargins> currentFrame(const QWindow& window) {
    if (!window.handle())
        return std::nullopt;
#ifdef LUMIVEX_XCB
    if (xcb_connection_t* c = xcbConnection(); c && frameIsPublished()) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                                    frameExtentsAtom(c), XCB_ATOM_CARDINAL, 0, 4),
                                   nullptr);
        std::optional<QMargins> frame;
        if (r && r->format == 32 && xcb_get_property_value_length(r) == 16) {
            // Left, right, top and bottom, in the X server's pixels.
            const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(r));
            const qreal scale = window.devicePixelRatio();
            const auto side = [scale](uint32_t width) {
                return qRound(width / scale);
            };
            frame = QMargins(side(e[0]), side(e[2]), side(e[1]), side(e[3]));
        }
        std::free(r);
        return frame;
    }
#endif
    const QMargins m = window.frameMargins();
#ifndef Q_OS_WIN
    // A frame narrower than none is one still being built.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return std::nullopt;
#endif
    // Windows' frame is worked out from the window's styles; under Wine, whose window manager
    // draws a frame of its own, it can be narrower than none at the sides, and is still the one
    // that sizes and places the window.
    return m;
}

/// Where the window's client area really is on the screen, asked of the X server. Qt's own
/// idea can lag: a place the program asked stays in QWidget::geometry() until the window system
/// reports a move, and none comes where a window manager (i3) frames the window at a place Qt's
/// window last reported before it was hidden. Elsewhere, Qt's idea.
QPoint clientOnScreen(const QWidget& widget) {
#ifdef LUMIVEX_XCB
    const QWindow* window = widget.windowHandle();
    xcb_connection_t* c = xcbConnection();
    if (window && c) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, static_cast<xcb_window_t>(window->winId()), root, 0, 0),
            nullptr);
        std::optional<QPoint> place;
        if (r)
            place = QPoint(r->dst_x, r->dst_y);
        std::free(r);
        // X speaks in device pixels, scaled about the screen's origin.
        if (place && window->screen()) {
            const QPointF origin = window->screen()->geometry().topLeft();
            return ((QPointF(*place) - origin) / window->devicePixelRatio() + origin).toPoint();
        }
    }
#endif
    return widget.geometry().topLeft();
}

/// Asks the X server directly for an unmapped window's place: Qt asks nothing where the place
/// equals the one it believes the window has, which may not be where the window is.
void askPlace(const QWidget& widget, const QPoint& place) {
#ifdef LUMIVEX_XCB
    const QWindow* window = widget.windowHandle();
    xcb_connection_t* c = xcbConnection();
    if (!window || !c)
        return;
    QPoint native = place;
    if (window->screen()) {
        const QPointF origin = window->screen()->geometry().topLeft();
        native = ((QPointF(place) - origin) * window->devicePixelRatio() + origin).toPoint();
    }
    const uint32_t values[] = {static_cast<uint32_t>(native.x()),
                               static_cast<uint32_t>(native.y())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
#else
    Q_UNUSED(widget);
    Q_UNUSED(place);
#endif
}

} // namespace

#ifdef LUMIVEX_XCB

/// Answers the window manager's offers of the keyboard (WM_TAKE_FOCUS) to a window that tells it
/// that it takes the keyboard itself (ICCCM's globally active input: WM_HINTS input false). Some
/// window managers (fluxbox) offer the keyboard to every window they map, whatever its
/// `_NET_WM_USER_TIME`, and, when a window closes, to the one they last offered it to, taken or
/// not. An offer is taken unless it comes with the window's own appearing or with another window
/// of the program going, before any shown one of them has the keyboard again: those are the
/// window manager's choices. One that follows the program's request or a click in the window is
/// always taken, as is any later one: the user's click on the frame, the window manager's
/// keyboard switching or a task bar.
class FocusOffers final : public QObject, public QAbstractNativeEventFilter {
public:
    FocusOffers(QWidget& window, xcb_connection_t* connection)
        : QObject(&window)
        , window_(window)
        , connection_(connection)
        , protocols_(internAtom(connection, "WM_PROTOCOLS"))
        , takeFocus_(internAtom(connection, "WM_TAKE_FOCUS")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FocusOffers() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    /// The program or the user asked for the window's activation: the next offer is taken, if
    /// it comes soon after the asking or after the mapping that follows it.
    void ask() { askedAt_ = std::chrono::steady_clock::now(); }
    /// The program shows the window.
    void appear() {
        appearing_ = true;
        mappedAt_.reset();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
        if (eventType != "xcb_generic_event_t" || !id)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            // Not a window manager's mapping again of a window it had iconified.
            if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id &&
                std::exchange(appearing_, false)) {
                mappedAt_ = std::chrono::steady_clock::now();
                if (askedAt_)
                    askedAt_ = mappedAt_;
            }
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (m->window == id && m->format == 32 && m->type == protocols_ &&
                m->data.data32[0] == takeFocus_ && taken()) {
                // Now rather than at the offer's time: fluxbox dates its offer with the last
                // pointer or property event it saw, which may be older than the focus change it
                // made itself, and the X server ignores a request older than the last change.
                xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
                xcb_flush(connection_);
            }
            break;
        }
        default:
            break;
        }
        return false; // Qt reads the offer's time from it too
    }

private:
    bool taken() {
        const auto now = std::chrono::steady_clock::now();
        if (askedAt_ && now - *std::exchange(askedAt_, std::nullopt) < OwnChoiceTime)
            return true;
        // fluxbox offers it twice as it maps the window.
        if (appearing_ || (mappedAt_ && now - *mappedAt_ < OwnChoiceTime))
            return false;
        const QWidget* active = QApplication::activeWindow();
        return !(lastHidden && now - *lastHidden < OwnChoiceTime &&
                 (!active || !active->isVisible()));
    }

    QWidget& window_;
    xcb_connection_t* connection_;
    xcb_atom_t protocols_;
    xcb_atom_t takeFocus_;
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
    // Shown by the program and not yet mapped; then when it was mapped.
    bool appearing_ = false;
    std::optional<std::chrono::steady_clock::time_point> mappedAt_;
};

#else

class FocusOffers final : public QObject {
public:
    void ask() {}
    void appear() {}
};

#endif

QRect placedInside(const QRect& window, const QRect& area) {
    const int x =
        std::max(std::min(window.x(), area.x() + area.width() - window.width()), area.x());
    const int y =
        std::max(std::min(window.y(), area.y() + area.height() - window.height()), area.y());
    return QRect(QPoint(x, y), window.size());
}

Form::Form(const QString& name, QWidget* parent)
    : QMainWindow(parent)
    , client_(new QWidget(this)) {
    setObjectName(name);
    client_->setObjectName(name + QStringLiteral("Client"));
    setCentralWidget(client_);
    setBackground(*this, Cream);
    // Each window's own rather than the application's: with an application icon Qt would
    // convert the icon for the window system twice for each window it maps.
    setWindowIcon(programIcon());
    // A resolution change, a screen unplugged or a panel added can leave a window off the
    // screen that was on it.
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this,
                [this, screen](const QRect& area) {
                    if (this->screen() == screen)
                        keepInside(area);
                });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
}

void Form::present(Activation activation) {
    // A minimised window would otherwise stay an icon, shown only in name. The window manager
    // maps it again as it maps a window shown anew.
    if (focusOffers_ && isVisible() && isMinimized())
        focusOffers_->appear();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (activation == Activation::Keep || (windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
        const bool before = testAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        // Qt hands the attribute to the window system only when it creates the native window,
        // which may be long before this showing (ui::TaskBar creates them early on Windows).
        QWindow* window = windowHandle();
        const QVariant native = window ? window->property(ShowWithoutActivating) : QVariant();
        if (window)
            window->setProperty(ShowWithoutActivating, true);
        show();
        raise();
        if (window)
            window->setProperty(ShowWithoutActivating, native);
        setAttribute(Qt::WA_ShowWithoutActivating, before);
        return;
    }
    if (focusOffers_ && !isActiveWindow())
        focusOffers_->ask();
    show();
    raise();
    activateWindow();
}

void Form::refuseActivation() {
#ifdef Q_OS_WIN
    // Qt answers the window's activation messages with MA_NOACTIVATE, which Wine's X11 driver
    // asks for when the window manager offers the window the focus; a window shown by Windows
    // with activation would still get it, so present() shows this one without.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
#elif defined(LUMIVEX_XCB)
    // Not Qt::WindowDoesNotAcceptFocus: Qt would then ignore every request for the window's
    // activation, the user's too, and a screen reader would never read it.
    xcb_connection_t* c = xcbConnection();
    if (c && !focusOffers_)
        focusOffers_ = new FocusOffers(*this, c);
#endif
}

void Form::setVisible(bool visible) {
    if (visible && !taskBarEntry_ && !isVisible())
        keepOutOfTaskBar(*this);
    if (visible && focusOffers_ && !isVisible())
        focusOffers_->appear();
    if (!visible && isVisible())
        lastHidden = std::chrono::steady_clock::now();
    // Read while the window is still framed: once it is unmapped the window manager may take it
    // out of its frame at any moment, and it then reads as lying at the frame's place.
    if (!visible && isVisible() && windowHandle() && windowHandle()->isExposed()) {
        const QMargins m = frameMargins();
        hiddenAt_ = clientOnScreen(*this) - QPoint(m.left(), m.top());
    }
    QMainWindow::setVisible(visible);
    if (visible)
        dropGroupTransience();
    // The frame can be known from the window's first exposure on, with no move to tell of it.
    if (visible && windowHandle() && !watchingExposure_) {
        windowHandle()->installEventFilter(this);
#ifdef LUMIVEX_XCB
        // kwin publishes the frame of a window mapped again only once it is exposed, and with no
        // move to tell of it.
        if (xcb_connection_t* c = xcbConnection()) {
            new PropertyWatch(this, *this, frameExtentsAtom(c), [this](xcb_timestamp_t) {
                QTimer::singleShot(0, this, [this] { frameMayHaveChanged(false); });
            });
        }
#endif
        watchingExposure_ = true;
    }
}

void Form::withdrawAgain() {
#ifdef LUMIVEX_XCB
    const QWindow* window = windowHandle();
    xcb_connection_t* c = xcbConnection();
    if (!window || !c || isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_unmap_window(c, id);
    // The synthetic UnmapNotify that the ICCCM asks of a withdrawal, as Qt sends it on hiding.
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = root;
    notice.window = id;
    char event[32] = {};
    std::memcpy(event, &notice, sizeof notice);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   event);
    xcb_flush(c);
#endif
}

bool Form::givenUpByWindowManager() const {
#ifdef LUMIVEX_XCB
    const QWindow* window = windowHandle();
    xcb_connection_t* c = xcbConnection();
    if (!window || !c)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr);
    const bool framed = tree && tree->parent != tree->root;
    std::free(tree);
    if (framed)
        return false;
    static const xcb_atom_t wmState = internAtom(c, "WM_STATE");
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    // WithdrawnState is 0.
    const bool withdrawn = !r || r->format != 32 || xcb_get_property_value_length(r) < 4 ||
                           *static_cast<const uint32_t*>(xcb_get_property_value(r)) == 0;
    std::free(r);
    return withdrawn;
#else
    return false;
#endif
}

void Form::dropGroupTransience() {
#ifdef LUMIVEX_XCB
    // Qt makes a dialog with no parent window transient for its unmapped group leader, which
    // metacity reads as transient for every window of the program: kept above the main window
    // even after a click on it, over its controls where a small screen makes the windows
    // overlap. Without it a click brings any window to the front. The window manager reads the
    // change as it comes, mapped or not.
    const auto [c, id] = parentlessDialog(*this);
    if (!c)
        return;
    xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
#endif
}

void Form::adjustHints() {
#ifdef LUMIVEX_XCB
    // Written before each mapping, when the window manager reads them, over what Qt wrote.
    const bool dialog = parentlessDialog(*this).first != nullptr;
    xcb_connection_t* c = xcbConnection();
    if (!c || !windowHandle() || (!dialog && !focusOffers_))
        return;
    const auto id = static_cast<xcb_window_t>(windowHandle()->winId());
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 36) {
        // Nine fields, the first of them the flags.
        uint32_t hints[9];
        std::memcpy(hints, xcb_get_property_value(r), sizeof hints);
        // metacity holds a dialog with no parent above its whole window group too: it leaves
        // the group (WindowGroupHint, bit 6).
        if (dialog) {
            hints[0] &= ~(1u << 6);
            hints[8] = 0;
        }
        // The window takes the keyboard itself when the window manager offers it (InputHint,
        // bit 0, and the input field false; Qt lists WM_TAKE_FOCUS among the protocols).
        if (focusOffers_) {
            hints[0] |= 1u;
            hints[1] = 0;
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            9, hints);
    }
    std::free(r);
#endif
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        frameMayHaveChanged(false);
    // A click in the window, for which Qt asks the window's activation.
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress && focusOffers_ &&
        !isActiveWindow())
        focusOffers_->ask();
    return QMainWindow::eventFilter(watched, event);
}

QMargins Form::frameMargins() const {
    const QWindow* window = windowHandle();
    if (!window)
        return frame_.value_or(QMargins());
    // Read afresh while mapped; while the frame is not known, the one last known holds.
    if (window->isExposed() || !frame_) {
        const std::optional<QMargins> frame = currentFrame(*window);
        if (!frame)
            return frame_.value_or(QMargins());
        if (window->isExposed())
            frame_ = frame;
        return *frame;
    }
    return *frame_;
}

QSize Form::contentSize() const {
    int right = 0;
    int bottom = 0;
    for (const QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = child->geometry();
        if (g.left() >= 0)
            right = std::max(right, g.x() + g.width());
        if (g.top() >= 0)
            bottom = std::max(bottom, g.y() + g.height());
    }
    int above = 0;
    if (const QWidget* menu = menuWidget(); menu && !menu->isHidden()) {
        above = menu->sizeHint().height();
        if (menu->hasHeightForWidth())
            above = std::max(above, menu->heightForWidth(std::max(right, width())));
    }
    return {right, above + bottom};
}

void Form::setOuterGeometry(const QRect& outer) {
    outer_ = outer;
    fixedClient_ = QSize();
    placed_ = true;
    applyGeometry();
}

void Form::setFixedClientGeometry(const QPoint& topLeft, const QSize& clientSize) {
    outer_ = QRect(topLeft, QSize());
    fixedClient_ = clientSize;
    placed_ = true;
    setFixedSize(clientSize);
    applyGeometry();
}

void Form::setDialogBorder() {
    // Qt tells the window manager all it reads: the dialog window type, Motif hints without
    // minimise and maximise, and a fixed size in the size hints. Windows gives a fixed size no
    // sizing border of its own accord only with the last flag; elsewhere it is ignored.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    fixedSize_ = true;
    applyGeometry();
}

void Form::applyGeometry() {
    if (!placed_)
        return;
    const QMargins m = frameMargins();
    applied_ = m;
    // A fixed client area keeps its size whatever the frame. Otherwise the outer size holds
    // where the frame leaves the content room; a thicker frame adds to the client area instead
    // of cutting off the bottom row.
    if (!fixedClient_.isValid()) {
        const QSize client = outer_.size().shrunkBy(m).expandedTo(contentSize());
        if (fixedSize_)
            setFixedSize(client);
        else
            resize(client);
    }
    asked_ = size();
    QRect designed(outer_.topLeft(), size().grownBy(m));
    if (above_.intersects(designed))
        designed.moveTop(above_.bottom() + 1);
    emit outerPlaced(designed);
    // A small screen, or a large scale factor, would leave part of the window out of reach.
    QScreen* screen = QGuiApplication::screenAt(designed.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    placeFrameAt(screen ? placedInside(designed, screen->availableGeometry()).topLeft()
                        : designed.topLeft());
}

void Form::placeFrameAt(const QPoint& topLeft) {
    QWindow* window = windowHandle();
    if (!window || !isVisible()) {
        move(topLeft);
        return;
    }
    // About to be mapped: asked as the frame's place, which the window manager honours when it
    // frames the window (i3 takes any place asked then as its frame's). QWidget::move would
    // ask nothing where the place it works out from the last frame has not changed.
    if (!window->isExposed()) {
        window->setFramePosition(topLeft);
        return;
    }
    // Framed: the client's place, from the frame as read now.
    const QMargins m = frameMargins();
    window->setPosition(topLeft + QPoint(m.left(), m.top()));
}

void Form::setBelow(Form& above) {
    connect(&above, &Form::outerPlaced, this, [this](const QRect& outer) {
        // Placed again only when the other covers, or covered, its designed place.
        const QRect designed(outer_.topLeft(), size().grownBy(frameMargins()));
        const bool matters = outer.intersects(designed) || above_.intersects(designed);
        above_ = outer;
        if (matters)
            applyGeometry();
    });
}

void Form::keepInside(const QRect& area) {
    if (!isVisible())
        return;
    const QRect outer = QRect(clientOnScreen(*this), size()).marginsAdded(frameMargins());
    const QRect inside = placedInside(outer, area);
    if (inside != outer)
        placeFrameAt(inside.topLeft());
}

void Form::frameMayHaveChanged(bool fromWindowSystem) {
    // The window manager gave the window a size other than the one asked (a tiling one, or
    // one that keeps windows on the screen; or the user dragged the border): asking again would
    // be refused without a word, and Qt would then paint only as far as the size asked. The
    // size is taken as it is until the window manager grants the one asked.
    if (fromWindowSystem && placed_ && isVisible() && asked_.isValid())
        sizeImposed_ = std::abs(size().width() - asked_.width()) > 1 ||
                       std::abs(size().height() - asked_.height()) > 1;
    const QWindow* window = windowHandle();
    if (!placed_ || !window || !window->isExposed())
        return;
    // A maximised window's frame is the user's business.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    if (sizeImposed_) {
        applied_ = frameMargins();
        return;
    }
    // The window manager adds its frame some time after showing; once it is known, the outer
    // size is made good again.
    if (frameMargins() != applied_)
        applyGeometry();
}

bool Form::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous())
            adjustHints();
        // Back where it was when the program hid it, as far as the screen allows: some window
        // managers (metacity) put the client where the frame was when it is hidden, and others
        // (i3) frame it where the client was, so that each hiding would move it by the frame.
        if (hiddenAt_ && !event->spontaneous()) {
            const QRect outer(*std::exchange(hiddenAt_, std::nullopt),
                              size().grownBy(frameMargins()));
            QScreen* screen = QGuiApplication::screenAt(outer.topLeft());
            if (!screen)
                screen = this->screen();
            const QPoint place = screen ? placedInside(outer, screen->availableGeometry()).topLeft()
                                        : outer.topLeft();
            // Qt maps the window at its client's place; where that becomes the frame's, the
            // frame's place is asked as the client's.
            if (frameIsPublished()) {
                placeFrameAt(place);
            } else {
                setGeometry(QRect(place, size()));
                askPlace(*this, place);
            }
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        frameMayHaveChanged(event->spontaneous());
        break;
    case QEvent::Hide:
        // A window hidden before it was ever exposed keeps the place it was given.
        if (!event->spontaneous() && !hiddenAt_) {
            const QMargins m = frameMargins();
            hiddenAt_ = geometry().topLeft() - QPoint(m.left(), m.top());
        }
        // Hidden by the program (OK, the title bar's close) while it had the keyboard, which by
        // now may have left it for no window: the keyboard goes back to the owner rather than
        // wherever the window manager puts it. It is asked for once this window is really gone,
        // so that nothing of its hiding comes after.
        if (!event->spontaneous() && owner_ &&
            (!QApplication::activeWindow() || QApplication::activeWindow() == this)) {
            QTimer::singleShot(0, this, [this] {
                if (owner_->isVisible() && !isVisible())
                    activateNow(*owner_);
            });
        }
        break;
    default:
        break;
    }
    return handled;
}

} // namespace ui
