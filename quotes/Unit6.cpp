#include "quotes/Unit6.h"

#include "quotes/Quotations.h"
#include "ui/Utf8.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>
#include <string>

namespace {

constexpr int FirstInterval = 1;
constexpr int MinuteInterval = 60000;
constexpr std::int32_t PracticeMinutes = 30;
// Long enough for a window manager to map or withdraw a window.
constexpr int MapCheckInterval = 300;

} // namespace

TForm6::TForm6(trials::RandomSource& random, quotes::QuotesView& mainWindow, QWidget* parent)
    : ui::Form(QStringLiteral("Form6"), parent)
    , random_(random)
    , mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("Цитаты :)))    (написаны для этой программы)"));
    setDialogBorder();
    // It shows advice, never asks for input: the keyboard stays in the main window.
    refuseActivation();
    setFixedClientGeometry(QPoint(194, 432), QSize(473, 103));

    Label1 = ui::makeLabel(client(), {.name = "Label1",
                                      .geometry = {8, 8, 457, 89},
                                      .pixelSize = 13,
                                      .bold = true,
                                      .alignment = Qt::AlignCenter,
                                      .wrapped = true});
    Label1->setAccessibleCaption(
        QStringLiteral("Цитата"),
        QStringLiteral("Каждую минуту появляется новая цитата; щелчок показывает другую"));

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), FirstInterval, true);

    mapCheck_.setSingleShot(true);
    mapCheck_.setInterval(MapCheckInterval);
    connect(&mapCheck_, &QTimer::timeout, this, &TForm6::MakeShowingTrue);

    connect(Label1, &ui::Label::clicked, this, &TForm6::ShowRandomQuote);
    connect(Timer1, &ui::Timer::ticked, this, &TForm6::Timer1Timer);
}

void TForm6::ShowRandomQuote() {
    quoteIndex_ = quotes::DrawQuotation(random_);
    Label1->setText(ui::fromUtf8(quotes::Quotations[quoteIndex_]));
}

void TForm6::Timer1Timer() {
    if (Timer1->interval() == FirstInterval) {
        Timer1->setInterval(MinuteInterval);
        // Shown without taking the activation, so that the main window keeps the keyboard even
        // where the window manager would hand it to a newly mapped window.
        present(Activation::Keep);
        mainWindow_.FocusMainWindow();
        minutesElapsed_ = -1;
    }
    ++minutesElapsed_;
    mainWindow_.SetMinutesText(std::to_string(minutesElapsed_));
    if (minutesElapsed_ == PracticeMinutes)
        mainWindow_.ShowPracticeDone();
    ShowRandomQuote();
}

void TForm6::ToggleQuotes(ui::Form::Activation activation) {
    // What the user sees decides: a minimised window is on only in name, and the press brings
    // it back rather than turning off what is not to be seen.
    const bool on = !mainWindow_.QuotesMarked() || (isVisible() && isMinimized());
    mainWindow_.SetQuotesMark(on);
    Timer1->setEnabled(on);
    if (on) {
        present(activation);
        // Checked once the presses have stopped and the window manager has done its part.
        mapCheck_.start();
    } else {
        hide();
    }
}

void TForm6::MakeShowingTrue() {
    // Withdrawn and mapped again in quick succession, a window can be left unmapped by the
    // window manager (openbox, when the withdrawal's notice reaches it after the new map)
    // while Qt holds it shown: the mark, the accessible state and the screen would disagree. It
    // is withdrawn once more and, when the window manager is done with that, shown again.
    QWindow* window = windowHandle();
    if (!mainWindow_.QuotesMarked() || !isVisible() || isMinimized() || !window ||
        window->isExposed() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    hide();
    QTimer::singleShot(MapCheckInterval, this, [this] {
        if (mainWindow_.QuotesMarked() && !isVisible())
            present(Activation::Keep);
    });
}

void TForm6::FormClose() {
    hide();
    mainWindow_.SetQuotesMark(false);
}

void TForm6::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClose();
}
