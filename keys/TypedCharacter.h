#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace keys {

/// Whether `text` is exactly one whole code point (AnswerKeys.h states the rule).
bool IsOneCharacter(const QString& text);

/// The character a key press types, or an empty text when it types none that can be a key.
/// A key is exactly one printable character of any script (one code point, so a character
/// outside the basic plane counts once). Keys without text (arrows, function keys, modifiers),
/// control characters (Tab, Enter, Escape, Backspace), white space, which presses the focused
/// button, texts of any other length and anything typed with Alt held, which belongs to the
/// menu, are none.
QString TypedCharacter(const QKeyEvent& event);

/// Makes the characters the input method composes count as typed in `window` and on its
/// buttons. Qt's compose input method (a dead key, then a letter: "´" "a" gives "á") composes
/// only for a widget that takes input methods, and hands it the character as the commit string
/// of a QInputMethodEvent, never as a key press; elsewhere the dead key arrives as a key without
/// text and the letter alone after it. Each such character is passed on to the widget as the
/// key press that types it, which goes its way to the window's key handling.
void TakeComposedCharacters(QWidget& window);

} // namespace keys
