#include "quotes/Unit6.h"

#include "quotes/Quotations.h"
#include "ui/Utf8.h"

#include <QCloseEvent>
#include <string>

namespace {

constexpr int FirstInterval = 1;
constexpr int MinuteInterval = 60000;
constexpr std::int32_t PracticeMinutes = 30;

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
    const bool on = !mainWindow_.QuotesMarked();
    mainWindow_.SetQuotesMark(on);
    Timer1->setEnabled(on);
    if (on)
        present(activation);
    else
        hide();
}

void TForm6::FormClose() {
    hide();
    mainWindow_.SetQuotesMark(false);
}

void TForm6::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClose();
}
