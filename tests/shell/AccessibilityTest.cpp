// What assistive technology learns of the windows through Qt's accessibility interfaces: every
// control has a name, the names follow what the windows show, and the keyboard alone runs a
// test with each stop announced.
#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Unit3.h"
#include "tests/support/Hints.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/Typing.h"

#include <QAccessible>
#include <QtTest>

namespace {

// The names expected of the card, Shape1, in its three states. They are compared for equality, so
// a change of wording in the program has to be made here as well.
const QString Covered = QStringLiteral("Карта закрыта");
const QString OpenWhite = QStringLiteral("Карта открыта: белая");
const QString OpenBlack = QStringLiteral("Карта открыта: чёрная");
const QString StartHint = QStringLiteral(
    "Если с того времени прошло 30 минут, то можно завершать сегодняшние занятия... :)))");

// Ends the whole test program when there is no interface, so callers may use the result without a
// check. QVERIFY would not do here, as it returns without a value from the function it stands in.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(object);
    if (!i)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return i;
}

// Asks anew at each call, so it gives the name the control has at that moment.
QString nameOf(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

// For failure messages only. An interface need not have an object behind it, hence the stand-by
// texts for a null one.
QString describe(QAccessibleInterface* i) {
    QObject* o = i->object();
    return QStringLiteral("%1 (role %2, %3)")
        .arg(o ? o->objectName() : QString())
        .arg(int(i->role()))
        .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("no object"));
}

/// Every leaf of the accessible tree below `i`: what a screen reader stops at.
void collectLeaves(QAccessibleInterface* i, QList<QAccessibleInterface*>& leaves, int depth = 0) {
    // Stops a tree that loops back on itself from recursing without end. The window is at depth 0,
    // so a 21st level below it ends the program.
    if (depth > 20)
        qFatal("the accessible tree is deeper than any window of ours");
    if (i->childCount() == 0) {
        leaves << i;
        return;
    }
    for (int c = 0; c < i->childCount(); ++c) {
        // child() may return null for an index within the count; such a place is skipped.
        if (QAccessibleInterface* child = i->child(c))
            collectLeaves(child, leaves, depth + 1);
    }
}

} // namespace

// Comes at the names in three ways: a walk over the whole accessible tree of five windows, a table
// of single controls each read after a few scripted steps, and one full test played by keyboard.
// Timers are fired by hand, so the cases need not wait for the card to open or be covered.
class AccessibilityTest : public ProgramTest {
    Q_OBJECT
public:
    AccessibilityTest()
        : ProgramTest(3033) {}

private slots:
    void everyControlOfEveryWindowIsNamed();
    void namesFollowWhatTheWindowsShow_data();
    void namesFollowWhatTheWindowsShow();
    void theKeyboardAloneRunsATestAndEveryStopIsAnnounced();

private:
    /// Chooses so that the guess comes out right or wrong, and opens the card.
    void choose(bool right) {
        // Looks at the next card before choosing. Button1 chooses white and Button2 black: for a
        // black card, right gives false == true and so Button2, while wrong gives false == false
        // and so Button1.
        const bool white = program->NextCardIsWhite();
        ChooseAndOpen(*form1, white == right ? form1->Button1 : form1->Button2);
    }
    /// Opens a card of the given colour, after as many whole trials as that takes.
    void openCard(bool white) {
        // Each pass is a complete trial, with Timer2 covering the card again, and the last card is
        // left open. The extra trials change the counts, so a row that starts with this step
        // should look only at the card.
        while (program->NextCardIsWhite() != white) {
            choose(true);
            form1->Timer2->fire();
        }
        choose(true);
    }
    void run(const QString& step);
    /// The name of the control that has the keyboard in the active window, as a screen reader
    /// asks for it.
    static QString announced() {
        // The two bracketed answers are no control's name, so a lost focus shows up as a readable
        // difference in QCOMPARE and not as a crash.
        QWidget* active = QApplication::activeWindow();
        if (!active)
            return QStringLiteral("(no active window)");
        QAccessibleInterface* focus = accessible(active)->focusChild();
        return focus ? focus->text(QAccessible::Name) : QStringLiteral("(no focus)");
    }
};

void AccessibilityTest::everyControlOfEveryWindowIsNamed() {
    // Each window once as it first appears: the results after a test, the others opened.
    PlayTest(*program, 17);
    // The results must be up and active before the other windows are brought to the front over
    // them.
    QVERIFY(QTest::qWaitForWindowActive(form2));
    form3->showInFront();
    form4->showInFront();
    form6->Timer1->fire();
    for (const QString& name : QStringList{"main", "results", "About", "keys", "quotations"}) {
        QList<QAccessibleInterface*> leaves;
        collectLeaves(accessible(window(name)), leaves);
        QStringList unnamed;
        // A multimap keeps all objects under one name, so that count() finds a repeated name and
        // values() can list the buttons that share it.
        QMultiMap<QString, QString> buttons; // name → object
        for (QAccessibleInterface* leaf : leaves) {
            // A separator only divides, so it needs no name.
            if (leaf->role() == QAccessible::Separator)
                continue;
            // A name made of spaces alone counts as none, since nothing would be heard.
            if (leaf->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(leaf);
            if (leaf->role() == QAccessible::PushButton)
                buttons.insert(leaf->text(QAccessible::Name), describe(leaf));
        }
        // Tested after the loop, so that one message lists all unnamed controls of the window and
        // not just the first.
        QVERIFY2(unnamed.isEmpty(), qPrintable(name + ": unnamed: " + unnamed.join(", ")));
        // Two buttons of one name ("Изменить") could not be told apart by ear.
        for (const QString& button : buttons.uniqueKeys())
            QVERIFY2(buttons.count(button) == 1,
                     qPrintable(name + ": buttons called " + button + ": " +
                                QStringList(buttons.values(button)).join(", ")));
    }
}

// Carries out one word of a row's steps. "right" and "wrong" play a whole trial and cover the card
// again; "white" and "black" leave it open, and "cover" then covers it. The steps of a row share
// one program, so their order matters: "right wrong wrong" ends in a streak of two wrong guesses.
void AccessibilityTest::run(const QString& step) {
    if (step == "right" || step == "wrong") {
        choose(step == "right");
        form1->Timer2->fire();
    } else if (step == "white" || step == "black") {
        openCard(step == "white");
    } else if (step == "cover") {
        form1->Timer2->fire();
    } else if (step == "tab") {
        press("Tab");
    } else if (step == "restart") {
        QTest::mouseClick(form1->Button7, Qt::LeftButton);
    } else if (step == "hide-counts") {
        QTest::mouseClick(form1->Button3, Qt::LeftButton);
    } else if (step == "training") {
        form1->N8->trigger();
    } else if (step.startsWith("test")) {
        // The number follows the word directly: "test20" gives 20, the right guesses of a test of
        // 30 cards. Without digits toInt() gives 0.
        PlayTest(*program, step.mid(4).toInt());
        QVERIFY(QTest::qWaitForWindowActive(form2));
    } else if (step == "change-white") {
        // Leaves the keys window waiting for a new key, the state in which Label4 shows its
        // prompt.
        form4->showInFront();
        QTest::mouseClick(form4->Button2, Qt::LeftButton);
    } else {
        // A misspelt step fails the row, where ignoring it would check the name in the wrong
        // state.
        QFAIL(qPrintable("no step " + step));
    }
}

void AccessibilityTest::namesFollowWhatTheWindowsShow_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // not checked when empty
    // Copied into int because the column is declared as int, and Qt Test insists that the type of
    // a value matches that of its column.
    const int graphic = QAccessible::Graphic;
    const int text = QAccessible::StaticText;
    const int button = QAccessible::PushButton;
    auto row = [](const char* what, const QString& steps, const char* window, const char* control,
                  int role, const QString& name, const QString& description = QString()) {
        // Skipping empty parts turns "" into no steps at all. Otherwise it would become one empty
        // step, which run() rejects.
        QTest::newRow(what) << steps.split(' ', Qt::SkipEmptyParts) << QString::fromLatin1(window)
                            << QString::fromLatin1(control) << role << name << description;
    };

    row("the card at start", "", "main", "Shape1", graphic, Covered);
    row("the card open white", "white", "main", "Shape1", graphic, OpenWhite);
    row("the card open black", "black", "main", "Shape1", graphic, OpenBlack);
    row("the card covered again", "white cover", "main", "Shape1", graphic, Covered);
    row("the right count after a right guess", "right", "main", "Label5", text,
        QStringLiteral("Правильных: 1"), QStringLiteral("Сколько карт угадано"));
    row("the wrong count after a wrong guess", "wrong", "main", "Label4", text,
        QStringLiteral("Неправильных: 1"));
    // Two trials of a run of 30 leave 28.
    row("the total without its runs of spaces", "right wrong", "main", "Label6", text,
        QStringLiteral("Всего: 2 (осталось 28)"));
    row("the share of right guesses", "right wrong", "main", "Label8", text,
        QStringLiteral("Доля правильных: [ 50.00% ]"));
    // The chance over the share would be hidden behind the share's own description: it is
    // heard after it, and only while there is one.
    row("the share before the first card, described", "", "main", "Label8", text,
        QStringLiteral("Доля правильных: [ 0% ]"),
        QStringLiteral("Доля угаданных карт в процентах"));
    // The chance is that of doing at least as well by blind guessing: at least 1 right of 2 is 1 -
    // 1/4, or 75%.
    row("the share, described with the chance of the run", "right wrong", "main", "Label8", text,
        QStringLiteral("Доля правильных: [ 50.00% ]"),
        QStringLiteral("Доля угаданных карт в процентах. ") + AtLeast + "75.00%");
    // Compared for equality, so a chance left over from before the restart would fail the row.
    row("the share after a restart, described without a chance", "right restart", "main", "Label8",
        text, QStringLiteral("Доля правильных: [ 0% ]"),
        QStringLiteral("Доля угаданных карт в процентах"));
    // The sign gives the kind of streak and the number its length: the right guess is forgotten at
    // the first wrong one, and the second makes it -2.
    row("a streak of wrong guesses", "right wrong wrong", "main", "Label9", text,
        QStringLiteral("Подряд: -2"));
    row("the mode at start", "", "main", "Label11", text,
        QStringLiteral("Режим: Проверка (30 карт)"));
    row("the mode in training", "training", "main", "Label11", text,
        QStringLiteral("Режим: Тренировка (неогр. кол-во карт)"));
    row("the minutes, described by their hint", "", "main", "Label15", text,
        QStringLiteral("Прошло минут: 0"), StartHint);
    row("the frame at start", "", "main", "Shape4", graphic,
        QStringLiteral("Рамка выбора у белого прямоугольника"));
    // One Tab moves the keyboard from "+" to "-", and the frame's name has to follow it.
    row("the frame after Tab to -", "tab", "main", "Shape4", graphic,
        QStringLiteral("Рамка выбора у чёрного прямоугольника"));
    row("the white target", "", "main", "Shape2", graphic, QStringLiteral("Белый прямоугольник"),
        QStringLiteral("Щелчок по нему выбирает белую карту"));
    row("+", "", "main", "Button1", button, QStringLiteral("Выбрать белую карту"),
        QStringLiteral("Кнопка «+»"));
    row("-", "", "main", "Button2", button, QStringLiteral("Выбрать чёрную карту"),
        QStringLiteral("Кнопка «-»"));
    row("the counts' toggle", "", "main", "Button3", button,
        QStringLiteral("Убрать промежуточные результаты"));
    // The button is named by what its next click will do, so the name changes once the counts are
    // hidden.
    row("the counts' toggle once they are hidden", "hide-counts", "main", "Button3", button,
        QStringLiteral("Показать промежуточные результаты"));
    row("Клавиши, described by its hint", "", "main", "Button6", button, QStringLiteral("Клавиши"),
        QStringLiteral("Изменить клавиши выбора карты"));
    row("the zero button", "", "main", "Button8", button, QStringLiteral("Обнулить"));

    row("the score of a test", "test20", "results", "Label7", text,
        QStringLiteral("Счёт: (20/30)"));
    // 20 of 30 is 66.666…%, and the expected text is cut after two digits, not rounded to 66.67.
    row("the share of a test", "test20", "results", "Label13", text,
        QStringLiteral("Доля правильных: [ 66.66% ]"));
    row("the level of a test", "test20", "results", "Label6", text,
        QStringLiteral("Уровень интуиции: Средний!"));
    // The chance of 20 or more right out of 30 by blind guessing is about 0.0494, or roughly 1 in
    // 20.
    row("the level, described by the chance of its score", "test20", "results", "Label6", text,
        QStringLiteral("Уровень интуиции: Средний!"), AtLeast + "4.94% (примерно 1 из 20)");
    row("the score, described with its chance", "test20", "results", "Label7", text,
        QStringLiteral("Счёт: (20/30)"),
        QStringLiteral("Угадано карт из всех карт проверки. ") + AtLeast +
            "4.94% (примерно 1 из 20)");
    // A low score is measured from the other side, by the chance of 3 or fewer right: (1 + 30 +
    // 435 + 4060) / 2^30, about 1 in 237000, which the text gives as 240000.
    row("the share of an inverted score, described by its chance", "test3", "results", "Label13",
        text, QStringLiteral("Доля правильных: [ 10.00% ]"),
        AtMost + "менее 0.01% (примерно 1 из 240000)");
    row("the bar of a test", "test20", "results", "Shape6", graphic,
        QStringLiteral("Столбик: 20 из 30"));
    // The bar shows the inverted score: 30 - 3 = 27.
    row("the bar of an inverted score", "test3", "results", "Shape6", graphic,
        QStringLiteral("Столбик: 27 из 30"));
    row("the inverted mark, read as whole words", "test3", "results", "Label12", text,
        QStringLiteral("Счёт в перевёрнутом виде"));
    row("Начать заново", "test20", "results", "Button1", button, QStringLiteral("Начать заново"),
        QStringLiteral("Вернуться в главное окно и начать новую проверку"));

    row("the white key", "", "keys", "Label4", text, QStringLiteral("Клавиша белой карты: 4"));
    row("the white key waiting for a new one", "change-white", "keys", "Label4", text,
        QStringLiteral("Клавиша белой карты: нажмите (кроме стрелок)"));
    // The name says which key the button changes, as everyControlOfEveryWindowIsNamed allows no
    // two buttons of one name in a window.
    row("the black key's Изменить", "", "keys", "Button3", button,
        QStringLiteral("Изменить клавишу чёрной карты"));
    row("OK of About", "", "About", "Button1", button, QStringLiteral("OK"),
        QStringLiteral("Закрыть окно «О программе»"));
    // The label needs a name even while it has no quotation to read out.
    row("the quotation before the first one", "", "quotations", "Label1", text,
        QStringLiteral("Цитата"));
}

void AccessibilityTest::namesFollowWhatTheWindowsShow() {
    QFETCH(QStringList, steps);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    for (const QString& step : steps)
        run(step);
    // The local variable hides the method of the same name, so the method is called through
    // this->.
    QWidget* widget = this->window(window)->findChild<QWidget*>(control);
    QVERIFY(widget);
    // Asked for only after the steps have run, so that it is the resulting state that is read.
    QAccessibleInterface* i = accessible(widget);
    QCOMPARE(int(i->role()), role);
    QCOMPARE(i->text(QAccessible::Name), name);
    // An empty description in a row means that nothing is claimed about it, not that the control
    // has none.
    if (!description.isEmpty())
        QCOMPARE(i->text(QAccessible::Description), description);
}

void AccessibilityTest::theKeyboardAloneRunsATestAndEveryStopIsAnnounced() {
    // Tab goes round every button of the main window, each called by what it does.
    const QStringList stops{"Выбрать белую карту",
                            "Выбрать чёрную карту",
                            "Убрать промежуточные результаты",
                            "Убрать количество пройденных и оставшихся карт",
                            "Цитаты",
                            "Клавиши",
                            "Начать сначала",
                            "Обнулить",
                            "Выбрать белую карту"};
    QCOMPARE(announced(), stops.first());
    // Nine stops for eight buttons: the last repeats the first, which proves that the ring closes.
    // It also leaves the keyboard on "+", which the Space presses below depend on.
    for (const QString& stop : stops.mid(1)) {
        press("Tab");
        QCOMPARE(announced(), stop);
    }

    // A test of 30 cards by the answer keys and the focused "+", each card announced open and
    // covered and the counts as they change.
    int rights = 0;
    for (int card = 1; card <= 30; ++card) {
        // The answers go round in threes: card 1 is answered black with "6", card 2 white with
        // "4", card 3 white with Space on the focused "+". That makes 20 white and 10 black
        // answers in a test.
        const bool white = card % 3 != 1;
        if (card % 3 == 2)
            type("4");
        else if (card % 3 == 1)
            type("6");
        else
            press("Space");
        // Opens the card without waiting. The outcome and the colour are read between this and
        // Timer2, while the card is still open.
        form1->Timer1->fire();
        // The tally comes from the program's own state, so the labels are checked against it
        // whatever cards are dealt.
        rights += program->Practice().State().LastCorrect;
        QCOMPARE(nameOf(form1->Shape1),
                 program->Practice().State().CardIsBlack ? OpenBlack : OpenWhite);
        // Shows that the key chose the intended colour, which the counts alone would not tell.
        QCOMPARE(program->Practice().State().ChoseWhite, int(white));
        QCOMPARE(nameOf(form1->Label5), QStringLiteral("Правильных: %1").arg(rights));
        QCOMPARE(nameOf(form1->Label4), QStringLiteral("Неправильных: %1").arg(card - rights));
        form1->Timer2->fire();
        // The last card ends the test and brings up the results, so the covered card is looked at
        // again only after the return to the main window.
        if (card < 30)
            QCOMPARE(nameOf(form1->Shape1), Covered);
    }

    // The results take the keyboard on "Начать заново", which Enter presses.
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCOMPARE(announced(), QStringLiteral("Начать заново"));
    QCOMPARE(nameOf(form2->Label7), QStringLiteral("Счёт: (%1/30)").arg(rights));
    press("Enter");

    // Back in a zeroed main window, with the keyboard on "+".
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QVERIFY(!form2->isVisible());
    QCOMPARE(announced(), stops.first());
    QCOMPARE(nameOf(form1->Label5), QStringLiteral("Правильных: 0"));
    QCOMPARE(nameOf(form1->Label4), QStringLiteral("Неправильных: 0"));
    // In the zeroed window the total stands alone, without the part about the cards left that it
    // has during a run.
    QCOMPARE(nameOf(form1->Label6), QStringLiteral("Всего: 0"));
    QCOMPARE(nameOf(form1->Shape1), Covered);
}

// Q_OBJECT is used in a class defined in a .cpp, so the code moc generates for it is included
// here, after the class is complete.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
