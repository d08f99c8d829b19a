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

void TForm3::CreateControls() {
    QWidget* c = client();
    auto label = [c](const char* name, auto where, const QString& text, bool bold = false,
                     bool italic = false) {
        auto* l = new ui::Label(c, QString::fromLatin1(name), where);
        l->setFont(ui::font(ui::Verdana, 11, bold, italic));
        l->setText(text);
        return l;
    };
    // A word-wrapped label that fits keeps the width it is given and takes the height its text
    // needs.
    auto wrapped = [c](const char* name, const QPoint& position, int width, const QString& text,
                       bool bold = false, bool italic = false) {
        auto* l = new ui::Label(c, QString::fromLatin1(name), position);
        l->resize(width, l->height());
        l->setWordWrap(true);
        l->setFont(ui::font(ui::Verdana, 11, bold, italic));
        l->setText(text);
        return l;
    };

    Label1 = label("Label1", QPoint(16, 16), QString::fromLatin1(shell::NameAndVersion), true);
    Button1 =
        new ui::Button(c, QStringLiteral("Button1"), QRect(104, 336, 81, 17), QStringLiteral("OK"));
    Label2 = wrapped("Label2", QPoint(16, 133), 268,
                     QStringLiteral("Lumivex тренирует и проверяет интуицию методом угадывания "
                                    "цвета карт, который и воплощён в этой программе."));
    Label5 = label("Label5", QPoint(16, 48), QStringLiteral("© 2026 Разработчики Lumivex"));
    Label6 =
        label("Label6", QPoint(16, 32), QStringLiteral("[Издание на русском языке]"), false, true);
    Label6->setCursor(Qt::PointingHandCursor);
    Label7 = wrapped(
        "Label7", QPoint(16, 208), 273,
        QStringLiteral("Необходимо с помощью интуиции определить цвет закрытой карты (белый или "
                       "чёрный), и после этого выбрать один из двух вариантов. После этого карта "
                       "на какое-то время открывается, и вы смотрите - правильно определили или "
                       "нет :)"));
    Label10 = label("Label10", QPoint(16, 192), QStringLiteral("Краткое описание метода:"), true);
    Label3 = label("Label3", QRect(16, 296, 281, 29),
                   QStringLiteral("Help к программе не нужен, т.к. интерфейс интуитивно понятен "
                                  ":)))))"),
                   true, true);
    Label3->setWordWrap(true);
    Label4 = label("Label4", QRect(16, 72, 289, 41),
                   QStringLiteral("Lumivex — свободная программа: её можно распространять и "
                                  "изменять на условиях лицензии MIT."));
    Label4->setWordWrap(true);
    Label8 = label("Label8", QPoint(16, 120), QStringLiteral("Краткое описание:"), true);
}

void TForm3::Button1Click() {
    hide();
}

void TForm3::Label6Click() {
    Label6->setText(CommunityLine);
}

void TForm3::NameControls() {
    Button1->setAccessibleDescription(QStringLiteral("Закрыть окно «О программе»"));
    Label6->setAccessibleDescription(QStringLiteral("Щелчок показывает, где обсуждают программу"));
}
