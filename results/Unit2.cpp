/*
 * Lays out a fixed results window once, with sample values in it, and refills the changing parts
 * whenever the program shows it. Each show that the program starts runs the assessment over the
 * state of the practice run and rewrites the score, share, level text and bar, so nothing has to
 * be passed in. Leaving by the button or by the title bar takes one path: hide, bring the main
 * window back, restart the run. The run and the main window are held by reference and must outlive
 * this window.
 */
#include "results/Unit2.h"

#include "results/Assessment.h"
#include "results/Chance.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/Utf8.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <utility>

namespace {

// The band captions and the bands' accessible names both come through here, so what is seen and
// what is spoken cannot drift apart.
QString levelName(results::Level level) {
    return ui::fromUtf8(results::LevelName(level));
}

} // namespace

TForm2::TForm2(trials::Practice& practice, ui::Form& mainWindow, QWidget* parent)
    : ui::Form(QStringLiteral("Form2"), parent)
    , practice_(practice)
    , mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("Lumivex - результаты тестирования"));
    setFont(ui::font(ui::MsSansSerif, 11));
    // The order matters: NameControls and the connection below dereference pointers that
    // CreateControls assigns.
    CreateControls();
    NameControls();
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    setOuterGeometry(QRect(206, 47, 464, 381));
}

// Controls are made in painting order, because Qt stacks a later sibling above an earlier one. The
// bands therefore come before the scale and the captions, which would otherwise be covered.
void TForm2::CreateControls() {
    QWidget* c = client();
    const auto label = [c](const ui::LabelDesign& design) {
        return ui::makeLabel(c, design);
    };
    auto band = [c](const char* name, const QRect& geometry, const QColor& fill) {
        auto* s = new ui::Shape(c, QString::fromLatin1(name), geometry);
        s->setFill(fill);
        return s;
    };

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    // Hidden until FormShow finds a result that is read inverted.
    Label12 = label({.name = "Label12",
                     .geometry = {295, 0, 66, 28},
                     .text = QStringLiteral("* в перевёр- нутом виде"),
                     .pixelSize = 9,
                     .colour = Qt::red,
                     .alignment = right,
                     .wrapped = true,
                     .visible = false});
    Label1 = label({.name = "Label1",
                    .geometry = {8, 8, 153, 25},
                    .text = QStringLiteral("Уровень интуиции:"),
                    .pixelSize = 14});

    // Each band starts one pixel above the end of the one before: Shape1 covers 32 to 87 and
    // Shape2 starts at 86. The negative left edge puts that side of the band outside the client
    // area.
    Shape1 = band("Shape1", {-10, 32, 470, 55}, QColor(250, 255, 250));
    Shape2 = band("Shape2", {-10, 86, 470, 73}, QColor(250, 250, 255));
    Shape3 = band("Shape3", {-2, 158, 470, 72}, QColor(255, 250, 250));
    Shape4 = band("Shape4", {-10, 229, 470, 83}, QColor(240, 240, 240));
    Shape5 = new ui::Shape(c, QStringLiteral("Shape5"), {320, 32, 25, 280});
    Shape5->setFill(Qt::white);
    Shape5->setPen(Qt::black, 2);
    // The bar stands on the floor of its frame: 64 + 248 and 32 + 280 both give 312, which is also
    // where the lowest band ends. FormShow replaces this top and height.
    Shape6 = new ui::Shape(c, QStringLiteral("Shape6"), {320, 64, 25, 248});
    Shape6->setFill(QColor(154, 255, 154));

    // The background repeats the fill of the band under the caption, so a change to a band's
    // colour has to be made in both places.
    auto caption = [&](const char* name, int top, results::Level level, const QColor& background) {
        return label({.name = name,
                      .geometry = {24, top, 193, 25},
                      .text = levelName(level),
                      .pixelSize = 14,
                      .bold = true,
                      .background = background});
    };
    Label2 = caption("Label2", 248, results::LevelLow, QColor(240, 240, 240));
    Label3 = caption("Label3", 168, results::LevelMedium, QColor(255, 250, 250));
    Label4 = caption("Label4", 96, results::LevelAboveAverage, QColor(250, 250, 255));
    Label5 = caption("Label5", 40, results::LevelHigh, QColor(250, 255, 250));

    Label6 = label({.name = "Label6",
                    .geometry = {160, 8, 145, 20},
                    .text = ui::fromUtf8(results::LevelText(results::LevelAboveAverage)),
                    .pixelSize = 14,
                    .bold = true});
    // Sample text for 20 right out of 30, matching the 66.67% in Label13. It stays only until the
    // first successful assessment.
    Label7 = label({.name = "Label7",
                    .geometry = {384, 1, 67, 16},
                    .text = QStringLiteral("(20/30)"),
                    .alignment = right});

    auto range = [&](const char* name, int top, const QString& text, bool bold) {
        return label({.name = name, .geometry = {24, top, 193, 17}, .text = text, .bold = bold});
    };
    // Each level has two ranges, one for many right answers and one for equally many wrong ones.
    // The second mirrors the first around 50%: 100 - 63.33 = 36.67, so 50 - 63.33% pairs with
    // 36.67 - 50% in Label14.
    Label8 = range("Label8", 266, QStringLiteral("(50 - 63.33%)"), true);
    Label9 = range("Label9", 186, QStringLiteral("(63.33 - 76.67%)"), true);
    Label10 = range("Label10", 114, QStringLiteral("(76.67 - 90%)"), true);
    Label11 = range("Label11", 58, QStringLiteral("(90 - 100%)"), true);
    Label13 = label({.name = "Label13",
                     .geometry = {376, 15, 75, 16},
                     .text = QStringLiteral("[ 66.67% ]"),
                     .bold = true,
                     .colour = Qt::blue,
                     .alignment = right});
    Label14 = range("Label14", 282, QStringLiteral("или (36.67 - 50%)"), false);
    Label15 = range("Label15", 202, QStringLiteral("или (23.33 - 36.67%)"), false);
    Label16 = range("Label16", 130, QStringLiteral("или (10 - 23.33%)"), false);
    Label17 = range("Label17", 71, QStringLiteral("или (0 - 10%)"), false);

    Button1 = new ui::Button(c, QStringLiteral("Button1"), {128, 320, 217, 25},
                             QStringLiteral("Начать заново"));
    // The window is not shown yet; Qt remembers the choice and gives the button the focus once the
    // window is activated.
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm2::NameControls() {
    // This pairing has to agree with the captions placed in CreateControls, where the topmost band
    // carries the highest level.
    const std::pair<ui::Shape*, results::Level> bands[] = {{Shape1, results::LevelHigh},
                                                           {Shape2, results::LevelAboveAverage},
                                                           {Shape3, results::LevelMedium},
                                                           {Shape4, results::LevelLow}};
    for (const auto& [shape, level] : bands)
        ui::setAccessibleText(shape, QStringLiteral("Полоса уровня «%1»").arg(levelName(level)));
    ui::setAccessibleText(Shape5, QStringLiteral("Шкала уровня"),
                          QStringLiteral("Чем выше столбик, тем дальше счёт от случайного"));
    // A name for the time before any assessment; FormShow puts the score in its place.
    ui::setAccessibleText(Shape6, QStringLiteral("Столбик"));
    Shape6->setAccessibleDescription(QStringLiteral(
        "Высота столбика: число угаданных карт или, в перевёрнутом виде, неугаданных"));
    Label6->setAccessibleCaption(QStringLiteral("Уровень интуиции"));
    Label7->setAccessibleCaption(QStringLiteral("Счёт"),
                                 QStringLiteral("Угадано карт из всех карт проверки"));
    Label13->setAccessibleCaption(QStringLiteral("Доля правильных"));
    // On screen the mark breaks a word across two lines.
    ui::setAccessibleText(
        Label12, QStringLiteral("Счёт в перевёрнутом виде"),
        QStringLiteral("Угадано меньше половины карт: уровень определён по неугаданным картам"));
    Button1->setAccessibleDescription(
        QStringLiteral("Вернуться в главное окно и начать новую проверку"));
}

// Reads the run as it stands, so it has to happen before Button1Click restarts the run.
void TForm2::FormShow() {
    const trials::PracticeState& state = practice_.State();
    const std::optional<results::Assessment> assessed = results::Assess(state);
    // With no assessment the method leaves before touching any control, so the window never mixes
    // old and new values. On a first show that means the sample values stay.
    if (!assessed)
        return;
    const results::Assessment& a = *assessed;
    Label7->setText(ui::fromUtf8(a.scoreText));
    Label13->setText(ui::fromUtf8(a.percentText));
    Label12->setVisible(a.inverted);
    Label6->setText(ui::fromUtf8(results::LevelText(a.level)));
    // The chance is worked out from the real right count, not from the effective score that the
    // bar uses.
    const QString chance = ui::fromUtf8(results::ChanceText(state.RightCount, state.CardCount));
    for (ui::Label* l : {Label7, Label6, Label13})
        l->setHint(chance);
    const results::Rgb fill = results::BarColour(a.level);
    Shape6->setFill(QColor(fill.r, fill.g, fill.b));
    // Only the top and the height follow the score; the column keeps its place and width inside
    // the scale.
    Shape6->setGeometry(Shape6->x(), a.bar.top, Shape6->width(), a.bar.height);
    // The name gives the score the bar stands for, which in the inverted reading is the number of
    // wrong guesses: 10 right out of 30 is spoken as 20 out of 30.
    ui::setAccessibleText(Shape6, QStringLiteral("Столбик: %1 из %2")
                                      .arg(a.effectiveScore)
                                      .arg(trials::TestLength(state.CurrentMode())));
}

// Hiding comes first, and the announcer reacts to that hide while the run still holds the finished
// test. It takes only the mode from the state, so the words for the new test are right even before
// the restart.
void TForm2::Button1Click() {
    hide();
    mainWindow_.showInFront();
    practice_.Restart();
}

// Qt delivers a show event of the program's own just before the window appears, so the new values
// are in place for the first paint.
void TForm2::showEvent(QShowEvent* event) {
    // A window restored from an icon shows nothing new; only showing it again assesses.
    if (!event->spontaneous())
        FormShow();
    ui::Form::showEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Closed through its title bar, the window would leave every window hidden: it starts a new
    // test instead, as its button does.
    event->accept();
    // The main window is brought back before Qt goes on with the close, so this is not the last
    // visible window when Qt checks whether to end the program.
    Button1Click();
}
