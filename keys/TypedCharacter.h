#pragma once

#include <QString>

class QKeyEvent;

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

} // namespace keys
