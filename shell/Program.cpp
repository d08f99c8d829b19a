#include "shell/Program.h"

#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Announcer.h"
#include "shell/DisplayStart.h"
#include "shell/MainWindowLink.h"
#include "shell/QuotesLink.h"
#include "shell/TimerLink.h"
#include "shell/Unit1.h"
#include "shell/Unit3.h"
#include "trials/Practice.h"
#include "trials/Random.h"
#include "ui/Fonts.h"
#include "ui/MenuKeys.h"
#include "ui/ProgramIcon.h"
#include "ui/Style.h"
#include "ui/TaskBar.h"
#include "ui/TimeOfDay.h"

#include <QApplication>
#include <QLocale>
#include <QTime>

namespace shell {

Program::Program()
    : ownRandom_(std::make_unique<trials::ClockRandom>())
    , random_(*ownRandom_) {
    Build();
}

Program::Program(trials::RandomSource& random)
    : random_(random) {
    Build();
}

void Program::Build() {
    taskBar_ = std::make_unique<ui::TaskBar>(QStringLiteral("Lumivex"));
    // The windows in their fixed order, each with what it shows through. The main window's
    // creation ends in its FormCreate, which starts the practice run: the run, built on the
    // links to the window and its timers, is attached to it first.
    form1_ = std::make_unique<TForm1>();
    form1Link_ = std::make_unique<MainWindowLink>(
        *form1_, [this]() -> const trials::PracticeState& { return practice_->State(); });
    revealLink_ = std::make_unique<TimerLink>(*form1_->Timer1);
    hideLink_ = std::make_unique<TimerLink>(*form1_->Timer2);
    // The start time's label keeps its size: the time is fitted to it, field by whole field.
    auto timeOfDay = [label = form1_->Label13] {
        return ui::fittedTimeOfDay(QLocale::system(), QTime::currentTime(), label->font(),
                                   label->width())
            .toStdString();
    };
    // What the run shows is also said, to whoever listens through a screen reader.
    announcer_ = std::make_unique<shell::Announcer>(*form1Link_, *form1_);
    practice_ = std::make_unique<trials::Practice>(
        trials::Practice::Parts{announcer_->View(), *revealLink_, *hideLink_, random_, timeOfDay});
    form1_->AttachPractice(*practice_);
    announcer_->AttachPractice(*practice_);
    form1_->FormCreate();
    form2_ = std::make_unique<TForm2>(*practice_, *form1_);
    form3_ = std::make_unique<TForm3>();
    form4_ = std::make_unique<TForm4>();
    quotesLink_ = std::make_unique<QuotesLink>(*form1_);
    // The quotations window's timer shows it a moment after start-up.
    form6_ = std::make_unique<TForm6>(random_, *quotesLink_);

    // The small windows belong to the main window.
    form3_->setOwner(*form1_);
    form4_->setOwner(*form1_);
    form6_->setOwner(*form1_);
    // The program's one button; the results stand in for the main window while it is hidden.
    using Button = ui::TaskBar::Button;
    taskBar_->add(*form1_, Button::Own);
    taskBar_->add(*form2_, Button::Own);
    taskBar_->add(*form3_, Button::None);
    taskBar_->add(*form4_, Button::None);
    taskBar_->add(*form6_, Button::None);
    // The quotations window lies just below the main window, which a thick frame makes taller.
    form6_->setBelow(*form1_);
    form1_->AttachAbout(*form3_);
    form1_->AttachKeys(*form4_);
    form1_->AttachQuotes(*form6_);
    ui::openMenuBarWithF10(*form1_);
    announcer_->AttachResults(*form2_);
    announcer_->AttachQuotes(*form6_);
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
    // Without a display Qt would abort, which desktops record as a crash.
    if (!PrepareDisplay(argc, argv))
        return 1;
    LeaveNoSessionBusBehind();
    StartGuard start(argc, argv);
    QApplication app(argc, argv);
    start.ApplicationMade();
    EndDisplayProbe();
    // Platforms that start without a screen, or without windows for widgets, fail only later.
    const std::string platform = QGuiApplication::platformName().toStdString();
    if (!QGuiApplication::primaryScreen())
        StartGuard::Fail(NoScreen(platform));
    if (!DrawsWidgets(platform))
        StartGuard::Fail(NoWindowShown(platform));
    ConfigureApplication();
    Program program;
    program.Show();
    start.Started();
    return QApplication::exec();
}

} // namespace shell
