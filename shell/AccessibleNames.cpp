// What a screen reader says for the controls of the main window. Labels that show a
// value are called by what they show and the value together ("Правильных: 5"), since a label's
// accessible name takes the place of its text.
#include "shell/Unit1.h"
#include "trials/PracticeView.h"
#include "ui/Accessible.h"

#include <QMenuBar>

// Expects all controls to exist already. Most texts here are set once for good, but NameCard,
// NameFrame and NameToggles derive names from what the controls show at the moment, so each has to
// run again after its controls change.
void TForm1::NameControls() {
    menuBar()->setAccessibleName(QStringLiteral("Главное меню"));

    ui::setAccessibleText(Shape2, QStringLiteral("Белый прямоугольник"),
                          QStringLiteral("Щелчок по нему выбирает белую карту"));
    ui::setAccessibleText(Shape3, QStringLiteral("Чёрный прямоугольник"),
                          QStringLiteral("Щелчок по нему выбирает чёрную карту"));
    NameCard();
    // Only the purpose is fixed here; which rectangle the frame is at belongs to the name, set by
    // NameFrame.
    Shape4->setAccessibleDescription(
        QStringLiteral("Красная рамка у прямоугольника того цвета, который будет выбран"));
    NameFrame();

    Label5->setAccessibleCaption(QStringLiteral("Правильных"),
                                 QStringLiteral("Сколько карт угадано"));
    Label4->setAccessibleCaption(QStringLiteral("Неправильных"),
                                 QStringLiteral("Сколько карт не угадано"));
    Label6->setAccessibleCaption(
        QStringLiteral("Всего"),
        QStringLiteral("Сколько карт открыто и, в проверке, сколько осталось"));
    Label8->setAccessibleCaption(QStringLiteral("Доля правильных"),
                                 QStringLiteral("Доля угаданных карт в процентах"));
    // The sign carries the meaning: 3 and -3 are runs of equal length, one of right and one of
    // wrong guesses.
    Label9->setAccessibleCaption(
        QStringLiteral("Подряд"),
        QStringLiteral("Сколько раз подряд карта угадана (плюс) или не угадана (минус)"));
    Label11->setAccessibleCaption(QStringLiteral("Режим"),
                                  QStringLiteral("Режим выбирается в меню «Настройки»"));
    // The start time and the minutes keep the hint they show as their description.
    Label13->setAccessibleCaption(QStringLiteral("Время начала"));
    Label15->setAccessibleCaption(QStringLiteral("Прошло минут"));

    // The sign on the button says nothing when read aloud, so the name tells the action and the
    // description keeps the sign for finding the button on screen.
    ui::setAccessibleText(Button1, QStringLiteral("Выбрать белую карту"),
                          QStringLiteral("Кнопка «+»"));
    ui::setAccessibleText(Button2, QStringLiteral("Выбрать чёрную карту"),
                          QStringLiteral("Кнопка «-»"));
    // Worded for both directions, since it stays the same while NameToggles switches the name.
    Button3->setAccessibleDescription(
        QStringLiteral("Убирает и показывает числа правильных и неправильных ответов и их долю"));
    Button4->setAccessibleDescription(
        QStringLiteral("Убирает и показывает число пройденных и оставшихся карт"));
    NameToggles();
    Button5->setAccessibleDescription(QStringLiteral("Показать или убрать окно с цитатами"));
    // Gets a description only, which leaves its name alone; Button8 does the same job and is given
    // a name as well.
    Button7->setAccessibleDescription(QStringLiteral("Обнулить счёт и начать заново"));
    ui::setAccessibleText(Button8, QStringLiteral("Обнулить"),
                          QStringLiteral("Обнулить счёт и начать заново"));
    Label16->setAccessibleDescription(QStringLiteral("Щелчок убирает эту надпись"));
}

void TForm1::NameCard() {
    // Covered, the card is silver: only white and black are an open card's colours.
    const QColor fill = Shape1->fill();
    // The match is exact: a fill that differs even slightly from pure white or black is spoken as
    // a covered card.
    ui::setAccessibleText(Shape1, fill == Qt::white ? QStringLiteral("Карта открыта: белая")
                                  : fill == Qt::black ? QStringLiteral("Карта открыта: чёрная")
                                                      : QStringLiteral("Карта закрыта"));
}

// Goes by the frame's position, so it has to be called after the frame has moved. Any position
// other than BlackFrameLeft counts as the white rectangle.
void TForm1::NameFrame() {
    ui::setAccessibleText(Shape4, Shape4->x() == trials::BlackFrameLeft
                                      ? QStringLiteral("Рамка выбора у чёрного прямоугольника")
                                      : QStringLiteral("Рамка выбора у белого прямоугольника"));
}

void TForm1::NameToggles() {
    // "-" takes the group away, "+" brings it back.
    auto name = [](ui::Button* button, const QString& what) {
        // The button's text serves as the state of its group, so the text must be changed before
        // the name is made. Anything but "-" is taken as hidden.
        const QString action = button->text() == QStringLiteral("-") ? QStringLiteral("Убрать ")
                                                                     : QStringLiteral("Показать ");
        // With "-" on Button3 this gives "Убрать промежуточные результаты". The verb brings its
        // own trailing space, and the group's wording has to fit both verbs.
        ui::setAccessibleText(button, action + what);
    };
    name(Button3, QStringLiteral("промежуточные результаты"));
    name(Button4, QStringLiteral("количество пройденных и оставшихся карт"));
}
