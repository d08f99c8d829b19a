// The floor the toolkit sets: one empty Qt Widgets window where and as large as the main window,
// and nothing else. The benchmark runs it beside the program under the same X server.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    // The benchmark's X server has no window manager, so the outer and inner rectangles coincide.
    window.setGeometry(194, 107, 483, 320);
    window.show();
    return QApplication::exec();
}
