// The floor for any window that shows text: the bare window with one label holding a Russian
// sentence in the program's stand-in face, in the default style. Drawing it loads fontconfig,
// a font file and the text shaper, which every window with text pays before its own work.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Text window"));
    // No window manager under the benchmark: outer and inner rectangles coincide.
    window.setGeometry(194, 107, 483, 320);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    auto* label =
        new QLabel(QStringLiteral("Определите цвет закрытой карты по интуиции."), &window);
    label->setFont(font);
    label->move(16, 16);
    window.show();
    return QApplication::exec();
}
