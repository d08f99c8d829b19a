#include "keys/TypedCharacter.h"

#include "keys/AnswerKeys.h"

#include <QKeyEvent>
#include <QStringView>

namespace keys {

bool IsOneCharacter(const QString& text) {
    const QStringView units(text);
    return IsOneCharacter(std::u16string_view(units.utf16(), std::size_t(units.size())));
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
