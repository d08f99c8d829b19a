/*
 * Builds a key-press event from each data row, passes it to keys::TypedCharacter and compares the
 * returned string with the row's typed column. Rows that expect a key want its character back
 * unchanged, and the rest expect an empty string. The row helper must stream its values in the
 * order the columns are added, because the test then fetches them by column name.
 */
#include "keys/TypedCharacter.h"

#include <QKeyEvent>
#include <QtTest>

class TypedCharacterTest : public QObject {
    Q_OBJECT
private slots:
    void keyPressTypesAKeyOrNone_data();
    void keyPressTypesAKeyOrNone();
};

void TypedCharacterTest::keyPressTypesAKeyOrNone_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // Null and empty QStrings compare equal, so the rows that expect this accept either from
    // TypedCharacter.
    const QString nothing;
    auto row = [](const char* name, int key, int modifiers, const QString& text,
                  const QString& typed) {
        QTest::newRow(name) << key << modifiers << text << typed;
    };
    row("a Latin small letter is a key", Qt::Key_X, none, "x", "x");
    row("a Latin capital letter is a key", Qt::Key_X, shift, "X", "X");
    // The key code is the capital Ж, U+0416, while the text is the small ж, so an answer built
    // from the key code would have the wrong case.
    row("a Cyrillic small letter is a key", 0x416, none, "ж", "ж");
    row("a Cyrillic capital letter is a key", 0x401, shift, "Ё", "Ё");
    row("a digit is a key", Qt::Key_4, none, "4", "4");
    row("a keypad digit is a key", Qt::Key_6, Qt::KeypadModifier, "6", "6");
    row("punctuation is a key", Qt::Key_Period, none, ".", ".");
    row("a symbol is a key", Qt::Key_Dollar, shift, "$", "$");
    // 𝄞 is U+1D11E, stored as the two UTF-16 units 0xd834 and 0xdd1e. Its text has size 2, just
    // like "ab" below, so a length check alone cannot tell one character from two.
    row("a character outside the basic plane is one key", 0, none, "𝄞", "𝄞");
    row("an emoji is one key", 0, none, "😀", "😀");
    row("Tab is no key", Qt::Key_Tab, none, "\t", nothing);
    row("Enter is no key", Qt::Key_Return, none, "\r", nothing);
    row("keypad Enter is no key", Qt::Key_Enter, Qt::KeypadModifier, "\r", nothing);
    row("Escape is no key", Qt::Key_Escape, none, "\x1b", nothing);
    row("Backspace is no key", Qt::Key_Backspace, none, "\b", nothing);
    row("Delete is no key", Qt::Key_Delete, none, "\x7f", nothing);
    row("a control letter is no key", Qt::Key_C, Qt::ControlModifier, "\x03", nothing);
    row("Space is no key", Qt::Key_Space, none, " ", nothing);
    row("a no-break space is no key", 0, none, "\u00a0", nothing);
    row("the left arrow is no key", Qt::Key_Left, none, nothing, nothing);
    row("the down arrow is no key", Qt::Key_Down, none, nothing, nothing);
    row("a function key is no key", Qt::Key_F5, none, nothing, nothing);
    row("a modifier alone is no key", Qt::Key_Shift, shift, nothing, nothing);
    // The same text "4" counts as a key further up, so here Alt alone makes the difference.
    row("a digit typed with Alt is no key", Qt::Key_4, Qt::AltModifier, "4", nothing);
    row("a letter typed with Alt and Shift is no key", Qt::Key_Q, Qt::AltModifier | shift, "Q",
        nothing);
    row("a Cyrillic letter typed with Alt is no key", 0x439, Qt::AltModifier, "й", nothing);
    // AltGr types the third level of a layout, which is an ordinary character.
    row("a character typed with AltGr is a key", 0x20ac, Qt::GroupSwitchModifier, "€", "€");
    row("an empty text is no key", Qt::Key_unknown, none, nothing, nothing);
    row("two characters are no key", 0, none, "ab", nothing);
    // Shown as one letter, but made of two code points, U+0065 and U+0301.
    row("a letter with a combining accent is no key", 0, none, "e\u0301", nothing);
    // This row and the next hold the two halves of 𝄞, each without its partner.
    row("a high surrogate alone is no key", 0, none, QString(QChar(0xd834)), nothing);
    row("a low surrogate alone is no key", 0, none, QString(QChar(0xdd1e)), nothing);
    row("two characters outside the basic plane are no key", 0, none, "😀😀", nothing);
    row("an unassigned code point is no key", 0, none, QString(QChar(0x0378)), nothing);
}

void TypedCharacterTest::keyPressTypesAKeyOrNone() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QTEST(keys::TypedCharacter(event), "typed");
}

QTEST_MAIN(TypedCharacterTest)
#include "TypedCharacterTest.moc"
