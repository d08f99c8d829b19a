#include "ui/MenuKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace ui {

namespace {

class F10Filter final : public QObject {
public:
    explicit F10Filter(QMainWindow& window)
        : QObject(&window)
        , window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
            return false;
        QMenuBar* bar = window_.menuBar();
        if (!bar->isVisible() || bar->actions().isEmpty())
            return false;
        // The menu bar has no public way into its keyboard navigation: the control that has the
        // keyboard is handed the Alt key alone, pressed and released, the way the menu bar
        // watches for it, so that F10 does just what Alt does, the way back out included.
        QWidget* target = window_.focusWidget() ? window_.focusWidget() : &window_;
        QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        over.ignore();
        QCoreApplication::sendEvent(target, &over);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        return true;
    }

private:
    QMainWindow& window_;
};

} // namespace

void openMenuBarWithF10(QMainWindow& window) {
    window.installEventFilter(new F10Filter(window));
}

} // namespace ui
