// Every code point through the key dispatch, and texts that only look like a key: nothing but
// exactly the key of a side chooses that side.
#include "keys/KeyDispatch.h"

#include "keys/Unit4.h"
#include "tests/support/KeyTexts.h"
#include "tests/support/ProgramTest.h"

#include <QtTest>

// Calls the dispatch function directly with texts, past the windows and their key events, so texts
// no keyboard could produce are tried too. A choice is recognised by Timer1 being enabled.
class KeyDispatchTest : public ProgramTest {
    Q_OBJECT
public:
    KeyDispatchTest()
        : ProgramTest(8081) {}

private slots:
    void dispatchChoosesForNoCodePointButTheKeys();
    void dispatchComparesTheTypedTextExactly_data();
    void dispatchComparesTheTypedTextExactly();

private:
};

// Tries each value from 0 to U+10FFFF, surrogates included, against the default keys 4 and 6 and
// collects whatever chose a side.
void KeyDispatchTest::dispatchChoosesForNoCodePointButTheKeys() {
    // Symbol_Other is the last of Qt's categories, so one more than its value gives each category
    // a slot.
    bool seen[QChar::Symbol_Other + 1] = {};
    QStringList chosen;
    for (char32_t cp = 0; cp <= QChar::LastValidCodePoint; ++cp) {
        seen[QChar::category(cp)] = true;
        const QString text = textOf(cp);
        keys::DispatchKey(text, *form4, program->Practice());
        if (form1->Timer1->isEnabled()) {
            chosen << text + (program->Practice().State().ChoseWhite ? " white" : " black");
            // Cancels the choice before the next code point, which would otherwise seem to have
            // chosen as well. It also keeps the card from being counted.
            form1->Timer1->setEnabled(false);
        }
    }
    // The order is that of the code points, 4 before 6, and a third entry would name the character
    // that wrongly chose.
    QCOMPARE(chosen, QStringList({"4 white", "6 black"}));
    // Shows that the loop really met every category and did not pass by skipping a range.
    for (int category = QChar::Mark_NonSpacing; category <= QChar::Symbol_Other; ++category)
        QVERIFY2(seen[category], qPrintable(QString::number(category)));
    QCOMPARE(program->Practice().State().CardCount, 0);
}

void KeyDispatchTest::dispatchComparesTheTypedTextExactly_data() {
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("side"); // 1 white, 0 black, -1 nothing chosen
    const QString grinning = QStringLiteral("😀");
    const QString replacement(QChar(0xfffd));
    auto row = [](const char* name, const QString& white, const QString& black,
                  const QString& typed, int side) {
        QTest::newRow(name) << white << black << typed << side;
    };
    row("the question mark chooses its side", "?", "6", "?", 1);
    // Converting a lone surrogate to a narrower encoding can turn it into a question mark or
    // U+FFFD. This row and the similar ones below fail if the comparison goes through such a
    // conversion.
    row("a lone high surrogate is not the key ?", "?", "6", QString(QChar(0xd800)), -1);
    row("a lone low surrogate is not the key ?", "4", "?", QString(QChar(0xdfff)), -1);
    row("the replacement character chooses its side", replacement, "6", replacement, 1);
    row("a lone surrogate is not the replacement character", replacement, "6",
        QString(QChar(0xd83d)), -1);
    row("a character outside the basic plane chooses as a whole", grinning, "6", grinning, 1);
    // left(1) and right(1) cut by UTF-16 unit, so each takes half of the emoji's surrogate pair.
    row("its high half alone is not that character", grinning, "6", grinning.left(1), -1);
    row("its low half alone is not that character", "4", grinning, grinning.right(1), -1);
    // Both spellings look the same and are canonically equivalent, but the strings differ and no
    // normalisation is expected.
    row("a letter with a combining accent is not the precomposed letter", "é", "6", "e\u0301", -1);
    row("two characters are no key even when they begin with one", "4", "6", "44", -1);
    row("a key and a NUL are no key", "4", "6", QStringLiteral("4") + QChar(0), -1);
    row("a NUL alone chooses nothing", "4", "6", QString(QChar(0)), -1);
    row("an empty text chooses nothing", "4", "6", "", -1);
    // A waiting side reports the prompt as its key, so a plain comparison of texts would match
    // here.
    row("the prompt itself chooses nothing while white waits for its key", Prompt, "6", Prompt, -1);
    row("the prompt itself chooses nothing while both sides wait", Prompt, Prompt, Prompt, -1);
}

void KeyDispatchTest::dispatchComparesTheTypedTextExactly() {
    QFETCH(QString, white);
    QFETCH(QString, black);
    QFETCH(QString, typed);
    QFETCH(int, side);
    // The keys are handed straight to the handlers of the two buttons, and the keys window stays
    // closed throughout.
    form4->Button2KeyPress(white);
    form4->Button3KeyPress(black);
    keys::DispatchKey(typed, *form4, program->Practice());
    QCOMPARE(form1->Timer1->isEnabled(), side >= 0);
    // ChoseWhite has a meaning for the row only when something was chosen.
    if (side >= 0)
        QCOMPARE(program->Practice().State().ChoseWhite, side);
}

QTEST_MAIN(KeyDispatchTest)
#include "KeyDispatchTest.moc"
