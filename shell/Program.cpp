#include "Program.h"

#include "Fonts.h"
#include "QuotesLink.h"
#include "Style.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit6.h"

#include <QApplication>

namespace shell {

Program::Program() {
    // The windows in their fixed order; the main window's creation starts the practice run.
    form1_ = std::make_unique<TForm1>();
    form2_ = std::make_unique<TForm2>(form1_->Practice(), *form1_);
    form3_ = std::make_unique<TForm3>();
    form4_ = std::make_unique<TForm4>();
    quotesLink_ = std::make_unique<QuotesLink>(*form1_);
    // The quotations window's timer shows it a moment after start-up.
    form6_ = std::make_unique<TForm6>(form1_->Random(), *quotesLink_);

    form1_->AttachAbout(*form3_);
    form1_->AttachKeys(*form4_);
    form1_->AttachQuotes(*form6_);
    // The main window hides itself at the end of a test; the results take its place.
    QObject::connect(form1_.get(), &TForm1::testEnded, form2_.get(), &TForm2::showInFront);
    // Closing the main window ends the program, whatever other windows are open.
    QObject::connect(
        form1_.get(), &TForm1::closed, qApp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
}

Program::~Program() = default;

void Program::Show() {
    form1_->show();
}

void ConfigureApplication() {
    // The name, not the display name: Qt would append a display name to every window title.
    QApplication::setApplicationName(QStringLiteral("Lumivex"));
    // Wayland task bars find the window's icon through the installed menu entry of this name.
    QApplication::setDesktopFileName(QStringLiteral("org.lumivex.Lumivex"));
    QApplication::setStyle(ui::style());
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
