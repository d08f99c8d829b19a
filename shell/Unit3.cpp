/*
 * Fills the About window with fixed texts when it is constructed and afterwards reacts to two
 * clicks. The constructor creates the controls before it describes and connects them, because both
 * steps go through member pointers that hold nothing usable until then. Later the OK button hides
 * the window, and a click on the edition line replaces that label's text.
 */
#include "shell/Unit3.h"

#include "shell/Version.h"
#include "ui/Fonts.h"

namespace {

/// Where the edition line leads once clicked. The project has no site or forum of its own.
const QString CommunityLine = QStringLiteral("[Обсуждение — там, где вы нашли программу]");

} // namespace

TForm3::TForm3(QWidget* parent)
    : ui::Form(QStringLiteral("Form3"), parent) {
    setWindowTitle(QString::fromLatin1(shell::NameAndVersion) + QStringLiteral(" - О программе"));
    setDialogBorder();
    setFont(ui::font(ui::MsSansSerif, 11));
    CreateControls();
    NameControls();
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Label6, &ui::Label::clicked, this, &TForm3::Label6Click);
    setOuterGeometry(QRect(266, 114, 315, 391));
}

// Positions are fixed and do not follow the order of creation. From top to bottom the window shows
// Label1, Label6, Label5, Label4, Label8, Label2, Label10, Label7, Label3 and Button1, so a moved
// or longer text has to be checked against its neighbour in that order.
void TForm3::CreateControls() {
    QWidget* c = client();
    const auto label = [c](const ui::LabelDesign& design) {
        return ui::makeLabel(c, design);
    };
    // A height of -1: the label fits its text; with a width, a word-wrapped one keeps it and
    // takes the height its text needs.
    Label1 = label({.name = "Label1",
                    .geometry = {16, 16, -1, -1},
                    .text = QString::fromLatin1(shell::NameAndVersion),
                    .bold = true});
    Button1 =
        new ui::Button(c, QStringLiteral("Button1"), QRect(104, 336, 81, 17), QStringLiteral("OK"));
    // The height grows with the text, but Label10 starts at 192, which leaves 192 - 133 = 59
    // pixels before the two overlap.
    Label2 =
        label({.name = "Label2",
               .geometry = {16, 133, 268, -1},
               .text = QStringLiteral("Lumivex тренирует и проверяет интуицию методом угадывания "
                                      "цвета карт, который и воплощён в этой программе."),
               .wrapped = true});
    Label5 = label({.name = "Label5",
                    .geometry = {16, 48, -1, -1},
                    .text = QStringLiteral("© 2026 Разработчики Lumivex")});
    Label6 = label({.name = "Label6",
                    .geometry = {16, 32, -1, -1},
                    .text = QStringLiteral("[Издание на русском языке]"),
                    .italic = true});
    Label6->setCursor(Qt::PointingHandCursor);
    // Label3 starts at 296, so this text has 88 pixels of height to wrap into.
    Label7 = label({.name = "Label7",
                    .geometry = {16, 208, 273, -1},
                    .text = QStringLiteral(
                        "Необходимо с помощью интуиции определить цвет закрытой карты (белый или "
                        "чёрный), и после этого выбрать один из двух вариантов. После этого карта "
                        "на какое-то время открывается, и вы смотрите - правильно определили или "
                        "нет :)"),
                    .wrapped = true});
    Label10 = label({.name = "Label10",
                     .geometry = {16, 192, -1, -1},
                     .text = QStringLiteral("Краткое описание метода:"),
                     .bold = true});
    Label3 = label({.name = "Label3",
                    .geometry = {16, 296, 281, 29},
                    .text = QStringLiteral("Help к программе не нужен, т.к. интерфейс интуитивно "
                                           "понятен :)))))"),
                    .bold = true,
                    .italic = true,
                    .wrapped = true});
    Label4 = label({.name = "Label4",
                    .geometry = {16, 72, 289, 41},
                    .text = QStringLiteral("Lumivex — свободная программа: её можно распространять "
                                           "и изменять на условиях лицензии MIT."),
                    .wrapped = true});
    Label8 = label({.name = "Label8",
                    .geometry = {16, 120, -1, -1},
                    .text = QStringLiteral("Краткое описание:"),
                    .bold = true});
}

// Hiding keeps the controls and their present texts for the next time the window is shown.
void TForm3::Button1Click() {
    hide();
}

// Nothing here restores the first text, so the new one stays after the window is hidden and shown
// again, and further clicks change nothing.
void TForm3::Label6Click() {
    Label6->setText(CommunityLine);
}

void TForm3::NameControls() {
    Button1->setAccessibleDescription(QStringLiteral("Закрыть окно «О программе»"));
    Label6->setAccessibleDescription(QStringLiteral("Щелчок показывает, где обсуждают программу"));
}
