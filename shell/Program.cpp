#include "Program.h"

#include "Fonts.h"
#include "Unit1.h"
#include "Unit4.h"

#include <QApplication>
#include <QStyleFactory>

namespace shell {

Program::Program()
    : form1_(std::make_unique<TForm1>())
    , form4_(std::make_unique<TForm4>()) {
    form1_->UseKeysWindow(*form4_);
    // Closing the main window ends the program, whatever other windows are open.
    QObject::connect(
        form1_.get(), &TForm1::closed, qApp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // Until a test has a window of its own, its end leaves only the main window hidden.
}

Program::~Program() = default;

void Program::Show() {
    form1_->show();
}

void ConfigureApplication() {
    // The name, not the display name: Qt would append a display name to every window title.
    QApplication::setApplicationName(QStringLiteral("Lumivex"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(ui::font(ui::MsSansSerif, 11));
    // The main window ends the program; the other windows never do.
    QApplication::setQuitOnLastWindowClosed(false);
}

int Run(int argc, char** argv) {
    QApplication app(argc, argv);
    ConfigureApplication();
    Program program;
    program.Show();
    return QApplication::exec();
}

} // namespace shell
