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
constexpr int SettleInterval = 300;
constexpr int MaxCorrections = 5;
constexpr int MaxChecks = 100;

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

    settle_.setSingleShot(true);
    settle_.setInterval(SettleInterval);
    connect(&settle_, &QTimer::timeout, this, &TForm6::MakeShowingTrue);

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
    // What the user sees decides, not what was last asked of the window manager: a minimised
    // window is on only in name, and so is one that the window manager unmapped behind the
    // program's back; one that it mapped after the program hid it is there to be turned off.
    const bool on = !Seen();
    mainWindow_.SetQuotesMark(on);
    Timer1->setEnabled(on);
    if (on) {
        // Shown in Qt's eyes, a window is mapped again only once it is hidden first.
        if (isVisible() && droppedByWm_)
            hide();
        present(activation);
    } else {
        hide();
        if (mappedByWm_)
            withdrawAgain();
    }
    droppedByWm_ = false;
    mappedByWm_ = false;
    // Checked once the presses have stopped and the window manager has done its part.
    settling_ = true;
    corrections_ = 0;
    checks_ = 0;
    settle_.start();
}

bool TForm6::Seen() const {
    if (!mainWindow_.QuotesMarked())
        return mappedByWm_;
    // Before the first quotation appears, it is about to.
    return !(isVisible() && isMinimized()) && !droppedByWm_;
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = ui::Form::eventFilter(watched, event);
    QWindow* window = windowHandle();
    // Elsewhere the window system reports no such thing, and a hidden window is never mapped.
    if (watched == window && event->type() == QEvent::Expose &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        // An unmap or map that the program did not ask for comes from the window manager,
        // acting late on a request that a later one overtook.
        if (isVisible())
            droppedByWm_ = !window->isExposed() && !isMinimized();
        else
            mappedByWm_ = window->isExposed();
        // However late the window manager acts, the check comes once it has stopped.
        if (settling_ || droppedByWm_ || mappedByWm_) {
            if (!settling_)
                corrections_ = checks_ = 0;
            settling_ = true;
            settle_.start();
        }
    }
    return handled;
}

void TForm6::MakeShowingTrue() {
    // Withdrawn and mapped again in quick succession, a window can be left by the window
    // manager unmapped while Qt holds it shown (openbox, when the withdrawal's notice reaches it
    // after the new map), or mapped while Qt holds it hidden (metacity, when it maps it after
    // the withdrawal): the mark, the accessible state and the screen would disagree. The window
    // is shown or withdrawn again as the mark says, and checked again once that has settled.
    if (!settling_)
        return;
    const bool marked = mainWindow_.QuotesMarked();
    const bool toBeSeen = marked && isVisible() && !isMinimized();
    if (toBeSeen && droppedByWm_ && givenUpByWindowManager()) {
        droppedByWm_ = false;
        hide();
        present(Activation::Keep);
        ++corrections_;
    } else if (!marked && !isVisible() && mappedByWm_) {
        withdrawAgain();
        ++corrections_;
    } else if (!toBeSeen || windowHandle()->isExposed() || droppedByWm_) {
        // As the mark says, or hidden by the window manager's own choice.
        settling_ = false;
        return;
    }
    // Otherwise the window manager has yet to map it. One that keeps undoing the program's
    // requests, or never maps the window, is left alone after a while.
    settling_ = corrections_ < MaxCorrections && ++checks_ < MaxChecks;
    if (settling_)
        settle_.start();
}

void TForm6::FormClose() {
    hide();
    mainWindow_.SetQuotesMark(false);
}

void TForm6::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClose();
}
