/*
 * Builds the window that shows and changes the two answer keys, which this class stores nowhere
 * but in the captions of Label4 and Label5. A click on "Изменить" replaces a caption with the
 * prompt, and a suitable character typed while that button has the focus then replaces the prompt
 * through keyPressEvent. OK, loss of activation and the title bar all run PutBackDefaults, so that
 * a prompt does not remain as the key once the window is left.
 */
#include "keys/Unit4.h"

#include "keys/AnswerKeys.h"
#include "keys/TypedCharacter.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/PixelArt.h"
#include "ui/Utf8.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {
// The pictures are compiled in: a file or resource would go through QImageReader, which loads
// every image-format plugin to ask it about the file.
#include "keys/HandLeft.xpm"
#include "keys/HandRight.xpm"
} // namespace

TForm4::TForm4(QWidget* parent)
    : ui::Form(QStringLiteral("Form4"), parent) {
    setWindowTitle(QStringLiteral("Lumivex"));
    setDialogBorder();
    setFont(ui::font(ui::MsSansSerif, 11));
    // The controls come first: NameControls and the connections use their pointers, and
    // TakeComposedCharacters looks for buttons that already exist.
    CreateControls();
    NameControls();
    // A key may be any one character, a composed one too.
    keys::TakeComposedCharacters(*this);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    setOuterGeometry(QRect(321, 152, 224, 228));
}

void TForm4::CreateControls() {
    QWidget* c = client();
    Label2 = ui::makeLabel(c, {.name = "Label2",
                               .geometry = {8, 8, 202, 33},
                               .text = QStringLiteral("Настройка используемых клавиш:"),
                               .pixelSize = 13,
                               .bold = true,
                               .wrapped = true});

    // Builds a picture label from XPM data held in memory, aligned to the top left so that the
    // pixmap is not centred in a larger label.
    auto image = [&](const char* name, const QRect& geometry, const char* const picture[]) {
        auto* i = new QLabel(c);
        i->setObjectName(QString::fromLatin1(name));
        i->setGeometry(geometry);
        i->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        i->setPixmap(QPixmap::fromImage(ui::pixelArt(picture)));
        return i;
    };
    const auto label = [c](const ui::LabelDesign& design) {
        return ui::makeLabel(c, design);
    };
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    Image1 = image("Image1", QRect(32, 64, 41, 33), hand_left);
    Label1 = label({.name = "Label1",
                    .geometry = {8, 104, 89, 17},
                    .text = QStringLiteral("Белая карта"),
                    .alignment = centred});
    Image2 = image("Image2", QRect(144, 64, 41, 33), hand_right);
    Label3 = label({.name = "Label3",
                    .geometry = {120, 104, 89, 17},
                    .text = QStringLiteral("Чёрная карта"),
                    .alignment = centred});
    // This caption is the white key itself, as WhiteKey returns it, so the default has to be in
    // place from the start.
    Label4 = label({.name = "Label4",
                    .geometry = {8, 120, 97, 33},
                    .text = ui::fromUtf8(keys::DefaultWhiteKey),
                    .colour = Qt::blue,
                    .alignment = centred,
                    .wrapped = true});
    Label5 = label({.name = "Label5",
                    .geometry = {112, 120, 97, 33},
                    .text = ui::fromUtf8(keys::DefaultBlackKey),
                    .colour = Qt::blue,
                    .alignment = centred,
                    .wrapped = true});

    Button1 =
        new ui::Button(c, QStringLiteral("Button1"), QRect(64, 178, 81, 17), QStringLiteral("OK"));
    Button2 = new ui::Button(c, QStringLiteral("Button2"), QRect(8, 152, 89, 17),
                             QStringLiteral("Изменить"));
    Button3 = new ui::Button(c, QStringLiteral("Button3"), QRect(120, 152, 89, 17),
                             QStringLiteral("Изменить"));
    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, Button3);
    // The focus starts on OK, where a typed character changes neither key; the user has to move to
    // an "Изменить" button first.
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm4::NameControls() {
    ui::setAccessibleText(Image1, QStringLiteral("Рука, указывающая влево"));
    ui::setAccessibleText(Image2, QStringLiteral("Рука, указывающая вправо"));
    // The visible text of these labels is just the key, so the caption tells which side it belongs
    // to.
    Label4->setAccessibleCaption(QStringLiteral("Клавиша белой карты"));
    Label5->setAccessibleCaption(QStringLiteral("Клавиша чёрной карты"));
    ui::setAccessibleText(
        Button2, QStringLiteral("Изменить клавишу белой карты"),
        QStringLiteral("Затем нажмите клавишу, которая будет выбирать белую карту"));
    ui::setAccessibleText(
        Button3, QStringLiteral("Изменить клавишу чёрной карты"),
        QStringLiteral("Затем нажмите клавишу, которая будет выбирать чёрную карту"));
    Button1->setAccessibleDescription(QStringLiteral("Закрыть окно клавиш"));
}

void TForm4::PutBackDefaults() {
    // The prompt in the caption is the sign that a side is waiting, so it must never equal a real
    // key. The earlier key was overwritten by the prompt and cannot come back: if white was
    // changed to "a" and "Изменить" is then pressed and left unanswered, white gets
    // DefaultWhiteKey, not "a". A side that is not waiting keeps its key.
    if (Label4->text() == ui::fromUtf8(keys::KeyPrompt))
        Label4->setText(ui::fromUtf8(keys::DefaultWhiteKey));
    if (Label5->text() == ui::fromUtf8(keys::KeyPrompt))
        Label5->setText(ui::fromUtf8(keys::DefaultBlackKey));
}

void TForm4::Button1Click() {
    PutBackDefaults();
    hide();
}

void TForm4::Button2Click() {
    // From here until a character or the default replaces it, WhiteKey returns the prompt.
    Label4->setText(ui::fromUtf8(keys::KeyPrompt));
}

void TForm4::Button3Click() {
    Label5->setText(ui::fromUtf8(keys::KeyPrompt));
}

// Stores the text unchecked; keyPressEvent passes only what TypedCharacter accepted, and another
// caller must keep to one character too.
void TForm4::Button2KeyPress(const QString& key) {
    Label4->setText(key);
}

void TForm4::Button3KeyPress(const QString& key) {
    Label5->setText(key);
}

// Switching to another window ends the visit just as OK does.
void TForm4::FormDeactivate() {
    PutBackDefaults();
    hide();
}

bool TForm4::event(QEvent* event) {
    // The base class handles the event before the window hides itself, and its answer is returned
    // unchanged.
    const bool handled = ui::Form::event(event);
    if (event->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    return handled;
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    // The buttons pass on every key they do not use themselves; only the two "Изменить"
    // buttons take typed characters.
    const QString key = keys::TypedCharacter(*event);
    QWidget* focused = focusWidget();
    // The focus alone picks the side, so a character typed on an "Изменить" button sets that key
    // even when its prompt is not showing. Other presses go to the base class.
    if (key.isEmpty() || (focused != Button2 && focused != Button3)) {
        ui::Form::keyPressEvent(event);
        return;
    }
    event->accept();
    if (focused == Button2)
        Button2KeyPress(key);
    else
        Button3KeyPress(key);
}

void TForm4::closeEvent(QCloseEvent* event) {
    // Closed through the title bar: no side may stay without a key.
    PutBackDefaults();
    event->accept();
}
