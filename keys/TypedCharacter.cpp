#include "TypedCharacter.h"

#include <QKeyEvent>

namespace keys {

bool IsOneCharacter(const QString& text) {
    if (text.size() == 1)
        return !text[0].isSurrogate();
    return text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
}

QString TypedCharacter(const QKeyEvent& event) {
    // With Alt held a character is a menu accelerator, never a typed character.
    if (event.modifiers() & Qt::AltModifier)
        return {};
    const QString text = event.text();
    if (!IsOneCharacter(text))
        return {};
    const char32_t code =
        text.size() == 1 ? text[0].unicode() : QChar::surrogateToUcs4(text[0], text[1]);
    if (!QChar::isPrint(code) || QChar::isSpace(code))
        return {};
    return text;
}

} // namespace keys
