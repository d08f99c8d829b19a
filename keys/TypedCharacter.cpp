#include "TypedCharacter.h"

#include <QKeyEvent>

namespace keys {

QString TypedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    char32_t code = 0;
    if (text.size() == 1 && !text[0].isSurrogate())
        code = text[0].unicode();
    else if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        code = QChar::surrogateToUcs4(text[0], text[1]);
    else
        return {};
    if (!QChar::isPrint(code) || QChar::isSpace(code))
        return {};
    return text;
}

} // namespace keys
