/*
 * Builds the main window and turns each mouse, button, menu, timer and key input into a call on
 * the attached practice run or another window. The constructor first creates the controls, menu
 * and timers, then connects them, because the control pointers hold no value until then. Choices
 * by rectangle, button or key pass the same visibility test before they reach the practice run,
 * and Timer1 and Timer2 then open and cover the card. The practice run is used without a null
 * check, so it must be attached before `FormCreate` and before any input, while the keys,
 * quotations and About windows may be absent. The window owns none of these four.
 */
#include "shell/Unit1.h"

#include "keys/KeyDispatch.h"
#include "keys/TypedCharacter.h"
#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "shell/Unit3.h"
#include "shell/Version.h"
#include "trials/PracticeTexts.h"
#include "ui/Fonts.h"
#include "ui/Utf8.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <chrono>
#include <iterator>

namespace {

const QColor SkyBlue(166, 202, 240);

// How long after the selection frame moves it is drawn again, and again after that: soon, and
// once more for a busy machine.
constexpr std::chrono::milliseconds FrameRedrawIntervals[] = {std::chrono::milliseconds(300),
                                                              std::chrono::milliseconds(1200)};

// Shared by Label12 to Label15, so the whole clock row shows one hint wherever the pointer rests.
const QString StartHint = QStringLiteral(
    "Если с того времени прошло 30 минут, то можно завершать сегодняшние занятия... :)))");

} // namespace

TForm1::TForm1(QWidget* parent)
    : ui::Form(QStringLiteral("Form1"), parent) {
    setWindowTitle(QString::fromLatin1(shell::NameAndVersion));
    setFont(ui::font(ui::MsSansSerif, 11));
    CreateControls();
    CreateMenu();

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 1, false);
    Timer2 = new ui::Timer(this, QStringLiteral("Timer2"), 500, true);

    BindEvents();
    NameControls();
    // Composed characters are typed characters too, and may be keys.
    keys::TakeComposedCharacters(*this);
    // The size includes the window frame. On a screen 640 wide the designed x of 194 would push
    // the right edge to 677, so the window opens at 157, where 157 + 483 = 640.
    setOuterGeometry(QRect(194, 107, 483, 320));
}

TForm1::~TForm1() = default;

// Creation order is painting order: siblings made later lie on top. Shape4 therefore comes before
// the targets it surrounds, and the targets before the buttons that lie on them.
void TForm1::CreateControls() {
    QWidget* c = client();

    // Overlaps the strip of the clock labels, so it starts hidden. Once shown, a click on it hides
    // it again.
    Label16 = ui::makeLabel(c, {.name = "Label16",
                                .geometry = {8, 0, 129, 33},
                                .text = QStringLiteral("30 минут прошли. На сегодня всё :)))"),
                                .bold = true,
                                .colour = Qt::red,
                                .wrapped = true,
                                .visible = false});

    // Starts around the white target with a gap of 8 on every side: 200 + 8 = 208 and 96 + 8 = 104
    // give the corner of Shape2, and 89 + 16 = 105 and 129 + 16 = 145 give the size. A change to
    // the targets' size or top needs the same change here.
    Shape4 = new ui::Shape(c, QStringLiteral("Shape4"), QRect(200, 96, 105, 145));
    Shape4->setNoFill();
    Shape4->setPen(Qt::red, 1);

    Shape1 = new ui::Shape(c, QStringLiteral("Shape1"), QRect(24, 32, 137, 201));
    Shape1->setFill(Silver);
    Shape1->setPen(SkyBlue, 2);
    Shape1->setToolTip(QStringLiteral(
        "Необходимо с помощью интуиции определить цвет этой карты (белый или чёрный), и после "
        "этого нажать на белый или чёрный прямоугольник справа."));

    Shape2 = new ui::Shape(c, QStringLiteral("Shape2"), QRect(208, 104, 89, 129));
    Shape2->setFill(Qt::white);
    Shape2->setPen(SkyBlue, 1);

    Shape3 = new ui::Shape(c, QStringLiteral("Shape3"), QRect(328, 104, 89, 129));
    Shape3->setFill(Qt::black);
    Shape3->setPen(SkyBlue, 1);

    const auto label = [c](const ui::LabelDesign& design) {
        return ui::makeLabel(c, design);
    };
    // A height of -1: the label fits its text.
    Label1 = label(
        {.name = "Label1", .geometry = {208, 32, -1, -1}, .text = QStringLiteral("Правильных:")});
    Label2 = label(
        {.name = "Label2", .geometry = {208, 16, -1, -1}, .text = QStringLiteral("Неправильных:")});
    Label3 =
        label({.name = "Label3", .geometry = {208, 48, -1, -1}, .text = QStringLiteral("Всего:")});
    // The numbers in the names do not follow the rows. Label5 holds the right answers beside
    // Label1 at y 32, and Label4 the wrong ones beside Label2 at y 16.
    Label5 = label({.name = "Label5", .geometry = {312, 32, 41, 17}, .text = QStringLiteral("0")});
    Label4 = label({.name = "Label4", .geometry = {312, 16, 41, 17}, .text = QStringLiteral("0")});
    // The 30 left agrees with Test30, the mode whose menu item starts checked. In training the
    // label shows the bare count.
    Label6 = label({.name = "Label6",
                    .geometry = {312, 48, 145, 17},
                    .text = QStringLiteral("0   (осталось 30)")});
    Label8 = label({.name = "Label8",
                    .geometry = {352, 32, 73, 17},
                    .text = QString::fromLatin1(trials::InitialPercentText)});
    // Label7 and Label9 form a pair that starts hidden. Button3 leaves both out of its group, so
    // toggling the results does not change them.
    Label7 = label({.name = "Label7",
                    .geometry = {208, 64, -1, -1},
                    .text = QStringLiteral("Подряд:"),
                    .colour = Qt::red,
                    .visible = false});
    Label9 = label({.name = "Label9",
                    .geometry = {312, 64, 41, 17},
                    .text = QStringLiteral("0"),
                    .colour = Qt::red,
                    .visible = false});
    Label11 = label({.name = "Label11",
                     .geometry = {344, 242, 125, 26},
                     .text = ui::fromUtf8(trials::ModeOf(trials::Test30).caption),
                     .colour = Silver,
                     .alignment = Qt::AlignRight | Qt::AlignBottom,
                     .wrapped = true});
    Label12 = label({.name = "Label12",
                     .geometry = {8, 8, -1, -1},
                     .text = QStringLiteral("Начало:"),
                     .hint = StartHint});
    Label13 = label(
        {.name = "Label13", .geometry = {58, 8, 33, 13}, .colour = Qt::blue, .hint = StartHint});
    Label14 = label({.name = "Label14",
                     .geometry = {96, 8, -1, -1},
                     .text = QStringLiteral("Прошло минут:"),
                     .hint = StartHint});
    Label15 = label({.name = "Label15",
                     .geometry = {186, 8, 23, 13},
                     .text = QStringLiteral("0"),
                     .colour = Qt::blue,
                     .hint = StartHint});

    auto button = [&](const char* name, const QRect& geometry, const QString& caption,
                      const QString& hint = QString()) {
        auto* b = new ui::Button(c, QString::fromLatin1(name), geometry, caption);
        b->setToolTip(hint);
        return b;
    };
    // Button1 and Button2 lie inside the targets, 8 from the left, right and bottom edges: Shape2
    // spans x 208 to 297 and Button1 216 to 289. A click there reaches the button, not the shape,
    // and both lead to the same choice.
    Button1 = button("Button1", QRect(216, 208, 73, 17), QStringLiteral("+"));
    Button2 = button("Button2", QRect(336, 208, 73, 17), QStringLiteral("-"));
    Button3 = button("Button3", QRect(440, 24, 25, 17), QStringLiteral("-"),
                     QStringLiteral("Убрать промежуточные результаты"));
    Button4 = button("Button4", QRect(440, 48, 25, 17), QStringLiteral("-"),
                     QStringLiteral("Убрать количество пройденных и оставшихся карт"));
    Button5 = button("Button5", QRect(128, 248, 97, 17), QStringLiteral("Цитаты"));
    Button6 = button("Button6", QRect(232, 248, 97, 17), QStringLiteral("Клавиши"),
                     QStringLiteral("Изменить клавиши выбора карты"));
    Button7 = button("Button7", QRect(8, 248, 113, 17), QStringLiteral("Начать сначала"));
    Button8 =
        button("Button8", QRect(440, 4, 25, 17), QStringLiteral("0"), QStringLiteral("Обнулить"));
    // Tab order follows the table, starting with "+".
    const std::initializer_list<QWidget*> order{Button1, Button2, Button3, Button4,
                                                Button5, Button6, Button7, Button8};
    // Each call places one button right after the one before it, so the pairs must be linked from
    // first to last: eight buttons give seven pairs. The loop stops when the next element would be
    // the end, which needs a list that is not empty.
    for (auto it = order.begin(); it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    N1 = bar->addMenu(QStringLiteral("Файл"));
    N1->setObjectName(QStringLiteral("N1"));
    // The window is the parent of the items because `QMenu::addAction` does not take ownership of
    // an action passed to it.
    N2 = new ui::MenuItem(QStringLiteral("N2"), QStringLiteral("Начать сначала"), this);
    N1->addAction(N2);
    N3 = N1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    N4 = new ui::MenuItem(QStringLiteral("N4"), QStringLiteral("Выход"), this);
    N1->addAction(N4);

    N7 = bar->addMenu(QStringLiteral("Настройки"));
    N7->setObjectName(QStringLiteral("N7"));
    QActionGroup* modes = ui::radioGroup(this);
    // Builds a mode item and records it with its mode in `modeItems_`, where `ModeItem` looks it
    // up. A further mode needs a call here and its own click connection in `BindEvents`.
    auto modeItem = [&](const char* name, const trials::ModeRow& mode) {
        auto* item = new ui::MenuItem(QString::fromLatin1(name), ui::fromUtf8(mode.menuText), this);
        item->setRadioItem(modes);
        N7->addAction(item);
        modeItems_.emplace_back(mode.mode, item);
        return item;
    };
    N8 = modeItem("N8", trials::ModeOf(trials::Training));
    N9 = modeItem("N9", trials::ModeOf(trials::Test30));
    N91 = modeItem("N91", trials::ModeOf(trials::Test100));
    // Must name the same mode as the first texts of Label6 and Label11, which are written for
    // Test30.
    N9->setCheckMark(true);
    N6 = N7->addSeparator();
    N6->setObjectName(QStringLiteral("N6"));
    N10 = new ui::MenuItem(QStringLiteral("N10"), QStringLiteral("Показывать цитаты"), this);
    N11 = new ui::MenuItem(QStringLiteral("N11"), QStringLiteral("Задержка после выбора"), this);
    for (ui::MenuItem* item : {N10, N11}) {
        item->setCheckItem();
        item->setCheckMark(true);
        N7->addAction(item);
    }

    // Sits directly on the menu bar, so one click opens the About window without a submenu.
    N5 = new ui::MenuItem(QStringLiteral("N5"), QStringLiteral("О программе"), this);
    bar->addAction(N5);
}

void TForm1::BindEvents() {
    // The handlers do not ask which mouse button was released: the soak test clicks Shape3 with
    // the right one and expects the card to count.
    connect(Shape2, &ui::Shape::mouseUp, this, &TForm1::Shape2MouseUp);
    connect(Shape3, &ui::Shape::mouseUp, this, &TForm1::Shape3MouseUp);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button1, &ui::Button::entered, this, &TForm1::Button1Enter);
    connect(Button2, &ui::Button::entered, this, &TForm1::Button2Enter);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Timer1, &ui::Timer::ticked, this, &TForm1::Timer1Timer);
    connect(Timer2, &ui::Timer::ticked, this, &TForm1::Timer2Timer);
    connect(N2, &ui::MenuItem::clicked, this, &TForm1::N2Click);
    connect(N4, &ui::MenuItem::clicked, this, &TForm1::N4Click);
    connect(N8, &ui::MenuItem::clicked, this, &TForm1::N8Click);
    connect(N9, &ui::MenuItem::clicked, this, &TForm1::N9Click);
    connect(N91, &ui::MenuItem::clicked, this, &TForm1::N91Click);
    connect(N11, &ui::MenuItem::clicked, this, &TForm1::N11Click);
    connect(N10, &ui::MenuItem::clicked, this, &TForm1::N10Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Label16, &ui::Label::clicked, this, &TForm1::Label16Click);
    connect(N5, &ui::MenuItem::clicked, this, &TForm1::N5Click);
}

void TForm1::FormCreate() {
    practice_->StartPractice();
}

bool TForm1::TakesChoices() const {
    // A hidden window takes no input. Keys typed faster than the cards are still queued for it
    // when the last card's cover ends a test and hides it; they must not count a card more.
    return isVisible();
}

// A choice made while the window is hidden is dropped, not kept for later.
void TForm1::Choose(bool white) {
    if (TakesChoices())
        practice_->RecordChoice(white);
}

void TForm1::Shape2MouseUp() {
    Choose(true);
}
void TForm1::Shape3MouseUp() {
    Choose(false);
}
void TForm1::Button1Click() {
    Choose(true);
}
void TForm1::Button2Click() {
    Choose(false);
}
void TForm1::Button1Enter() {
    MoveSelectionFrame(trials::WhiteFrameLeft);
}
void TForm1::Button2Enter() {
    MoveSelectionFrame(trials::BlackFrameLeft);
}

// The caption is the only state: "-" means the group is showing. A click on "-" gives `show`
// false, hides the group and writes "+"; the next click reads "+" and reverses this. Any other
// caption would count as hidden.
void TForm1::ToggleGroup(ui::Button* button, std::initializer_list<QWidget*> group) {
    const bool show = button->text() != QStringLiteral("-");
    button->setText(show ? QStringLiteral("-") : QStringLiteral("+"));
    for (QWidget* w : group)
        w->setVisible(show);
}

// The toggles are named after the switch, when the new caption is in place. The focus then returns
// to "+", since on Button3 the Space key would toggle the group again.
void TForm1::Button3Click() {
    ToggleGroup(Button3, {Label1, Label2, Label4, Label5, Label8});
    NameToggles();
    FocusWhiteButton();
}

void TForm1::Button4Click() {
    ToggleGroup(Button4, {Label3, Label6});
    NameToggles();
    FocusWhiteButton();
}

void TForm1::Button6Click() {
    if (keys_)
        keys_->showInFront();
}

// Serves both Button7 and Button8, so the two do exactly the same.
void TForm1::Button7Click() {
    practice_->Restart();
}
// A trial takes two ticks after the choice: Timer1 opens the card and Timer2 covers it. When
// Timer2 covers the last card of a test, the window is hidden and the results follow.
void TForm1::Timer1Timer() {
    practice_->RevealCard();
}
void TForm1::Timer2Timer() {
    practice_->HideCard();
}
void TForm1::N2Click() {
    practice_->Restart();
}
// Goes through `closeEvent`, so the menu item and the title bar both end in `closed()`.
void TForm1::N4Click() {
    close();
}
void TForm1::N8Click() {
    practice_->SelectMode(trials::Training);
}
void TForm1::N9Click() {
    practice_->SelectMode(trials::Test30);
}
void TForm1::N91Click() {
    practice_->SelectMode(trials::Test100);
}

// The mark is flipped first and then read back. In the other order the practice run would receive
// the setting from before the click.
void TForm1::N11Click() {
    N11->setCheckMark(!N11->checkMark());
    practice_->SetDelayAfterChoice(N11->checkMark());
}

// Here the quotations window may take the keyboard, unlike with Button5. Both switch the same
// window, so a state flipped only in this handler would fall out of step.
void TForm1::N10Click() {
    if (quotes_)
        quotes_->ToggleQuotes(ui::Form::Activation::Take);
}

void TForm1::Button5Click() {
    // The quotations window shown here must not take the activation once the window manager
    // maps it, some time after this handler: "+" keeps the keyboard.
    if (quotes_)
        quotes_->ToggleQuotes(ui::Form::Activation::Keep);
    // Focus receives keys only in the active window, so both calls are needed to bring typing back
    // to "+".
    activateWindow();
    FocusWhiteButton();
}

void TForm1::Label16Click() {
    Label16->hide();
}

void TForm1::N5Click() {
    if (about_)
        about_->showInFront();
}

// Tests `TakesChoices` itself because `DispatchKey` is handed the practice run directly and does
// not pass through `Choose`. Without the keys window there is no assignment to consult, and the
// key does nothing.
void TForm1::FormKeyPress(const QString& key) {
    if (keys_ && TakesChoices())
        keys::DispatchKey(key, *keys_, *practice_);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Every button passes on the characters it does not use, so they all arrive here.
    const QString key = keys::TypedCharacter(*event);
    if (key.isEmpty()) {
        ui::Form::keyPressEvent(event);
        return;
    }
    // A character counts as used even if no side is chosen by it, so it does not travel on to a
    // parent. Events without a character went to the base class above.
    event->accept();
    FormKeyPress(key);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

// Searches the pairs recorded by `CreateMenu`. Callers must be ready for a null result.
ui::MenuItem* TForm1::ModeItem(trials::Mode mode) const {
    for (const auto& [itemMode, item] : modeItems_) {
        if (itemMode == mode)
            return item;
    }
    return nullptr;
}

// Only the horizontal place changes. The frame is named after the move, so that its name can
// follow the new place.
void TForm1::MoveSelectionFrame(int left) {
    Shape4->move(left, Shape4->y());
    NameFrame();
    // mutter's compositor now and then drops what the window draws just after a click on it
    // (seen as a click on Цитаты hides the quotations): the window has the frame in its new
    // place, the screen keeps the old one until something else there is drawn. Both places are
    // drawn again once it has done.
    if (!frameRedraw_) {
        // Created and connected once, on the first move; connecting on every move would run the
        // redraw several times per timeout.
        frameRedraw_ = new QTimer(this);
        frameRedraw_->setSingleShot(true);
        connect(frameRedraw_, &QTimer::timeout, this, &TForm1::RedrawSelectionFrame);
    }
    // A move while a redraw is pending starts the sequence over. After a move at 0 ms the redraws
    // come at about 300 and 1500 ms; a second move at 200 ms shifts them to about 500 and 1700 ms.
    frameRedraws_ = 0;
    frameRedraw_->start(FrameRedrawIntervals[0]);
}

void TForm1::RedrawSelectionFrame() {
    const QRect white(trials::WhiteFrameLeft, Shape4->y(), Shape4->width(), Shape4->height());
    const QRect black(trials::BlackFrameLeft, Shape4->y(), Shape4->width(), Shape4->height());
    // The union spans both places and the gap between them, so it serves whichever way the frame
    // moved. The coordinates are those of the client area, the parent of Shape4.
    client()->update(white.united(black));
    // The count is raised before the test and then used as the index. After the first redraw it is
    // 1, which starts the 1200 ms wait; after the second it is 2, the size of the table, and the
    // timer stays stopped.
    if (++frameRedraws_ < std::size(FrameRedrawIntervals))
        frameRedraw_->start(FrameRedrawIntervals[frameRedraws_]);
}

// Moves the focus within this window but does not activate it, which `Button5Click` does
// separately.
void TForm1::FocusWhiteButton() {
    Button1->setFocus(Qt::OtherFocusReason);
}
