#include "Form.h"

#include "Label.h"
#include "ProgramIcon.h"

#include <QEvent>

namespace ui {

Form::Form(const QString& name, QWidget* parent)
    : QMainWindow(parent)
    , client_(new QWidget(this)) {
    setObjectName(name);
    client_->setObjectName(name + QStringLiteral("Client"));
    setCentralWidget(client_);
    setBackground(Cream);
    // Each window's own rather than the application's: with an application icon Qt would
    // convert the icon for the window system twice for each window it maps.
    setWindowIcon(ProgramIcon());
}

void Form::setBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::showInFront() {
    // A minimised window would otherwise stay an icon, shown only in name.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form::layOutText() {
    for (Label* label : findChildren<Label*>())
        label->layOutText();
}

void Form::setVisible(bool visible) {
    // Before the window is mapped, so that its first paint shows every label at its size.
    if (visible)
        layOutText();
    QMainWindow::setVisible(visible);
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

void Form::applyGeometry() {
    if (!placed_)
        return;
    const QMargins m = frameMargins();
    applied_ = m;
    if (!fixedClient_.isValid())
        resize(outer_.width() - m.left() - m.right(), outer_.height() - m.top() - m.bottom());
    move(outer_.topLeft());
}

bool Form::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager adds its frame some time after showing; once it is known, the
        // outer size is made good again. A maximised window's frame is the user's business.
        if (placed_ &&
            !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
            frameMargins() != applied_)
            applyGeometry();
        break;
    default:
        break;
    }
    return handled;
}

} // namespace ui
