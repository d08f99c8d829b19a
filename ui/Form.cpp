#include "ui/Form.h"

#include "ui/ProgramIcon.h"
#include "ui/Style.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace ui {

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
    setWindowIcon(ProgramIcon());
}

void Form::present(Activation activation) {
    // A minimised window would otherwise stay an icon, shown only in name.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (activation == Activation::Keep) {
        const bool before = testAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        raise();
        setAttribute(Qt::WA_ShowWithoutActivating, before);
        return;
    }
    show();
    raise();
    activateWindow();
}

QMargins Form::frameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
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
    // A fixed client area keeps its size whatever the frame.
    if (!fixedClient_.isValid()) {
        const QSize client(outer_.width() - m.left() - m.right(),
                           outer_.height() - m.top() - m.bottom());
        if (fixedSize_)
            setFixedSize(client);
        else
            resize(client);
    }
    const QRect designed(outer_.topLeft(),
                         fixedClient_.isValid() ? size().grownBy(m) : outer_.size());
    // A small screen, or a large scale factor, would leave part of the window out of reach.
    QScreen* screen = QGuiApplication::screenAt(designed.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(screen ? placedInside(designed, screen->availableGeometry()).topLeft()
                : designed.topLeft());
}

bool Form::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Some window managers (metacity) put the client where the frame was when it is
        // hidden, so that each hiding would move the window up by its title bar.
        if (hiddenAt_ && !event->spontaneous())
            move(*std::exchange(hiddenAt_, std::nullopt));
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager adds its frame some time after showing; once it is known, the
        // outer size is made good again. A maximised window's frame is the user's business.
        if (placed_ &&
            !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
            frameMargins() != applied_)
            applyGeometry();
        break;
    case QEvent::Hide:
        if (!event->spontaneous())
            hiddenAt_ = frameGeometry().topLeft();
        // Hidden by the program (OK, the title bar's close) while it had the keyboard, which by
        // now may have left it for no window: the keyboard goes back to the owner rather than
        // wherever the window manager puts it. It is asked for once this window is really gone,
        // so that nothing of its hiding comes after.
        if (!event->spontaneous() && owner_ &&
            (!QApplication::activeWindow() || QApplication::activeWindow() == this)) {
            QTimer::singleShot(0, this, [this] {
                if (owner_->isVisible() && !isVisible())
                    owner_->activateWindow();
            });
        }
        break;
    default:
        break;
    }
    return handled;
}

} // namespace ui
