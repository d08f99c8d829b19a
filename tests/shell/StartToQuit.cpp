// The program as main.cpp runs it, from start-up to quitting, for the leak checkers. A routine
// that Qt calls as the application object is made plays a short session on real timers once the
// event loop runs: a trial, the keys and About windows, then the main window closed as a user
// closes it. Everything between is the shipped start-up and shut-down, unchanged.
#include "shell/Program.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

QWidget* window(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    qFatal("no window %s", name);
}

template <typename T> T* control(const char* windowName, const char* name) {
    T* found = window(windowName)->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s in %s", name, windowName);
    return found;
}

void playASession() {
    auto at = [](int ms, auto what) {
        QTimer::singleShot(ms, qApp, what);
    };
    at(100, [] { control<QPushButton>("Form1", "Button1")->click(); });
    at(900, [] { control<QPushButton>("Form1", "Button2")->click(); });
    at(1000, [] { control<QPushButton>("Form1", "Button6")->click(); });
    at(1100, [] { control<QPushButton>("Form4", "Button2")->click(); });
    at(1200, [] { control<QAction>("Form1", "N5")->trigger(); });
    at(1300, [] { control<QPushButton>("Form1", "Button7")->click(); });
    at(1500, [] { window("Form1")->close(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(playASession)

int main(int argc, char** argv) {
    return shell::Run(argc, argv);
}
