#include "KeyDispatch.h"

#include "AnswerKeys.h"
#include "Practice.h"
#include "Unit4.h"

namespace keys {

namespace {

/// Whether `text` is one whole character. A lone surrogate has no UTF-8 form and would reach the
/// comparison as "?", and a longer text could be the prompt that a waiting side holds.
bool isOneCharacter(const QString& text) {
    if (text.size() == 1)
        return !text[0].isSurrogate();
    return text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
}

} // namespace

void DispatchKey(const QString& ch, const TForm4& Form4, trials::Practice& practice) {
    if (!isOneCharacter(ch))
        return;
    switch (ChosenSide(ch.toStdString(), Form4.WhiteKey().toStdString(),
                       Form4.BlackKey().toStdString())) {
    case Side::Black:
        practice.RecordChoice(false);
        break;
    case Side::White:
        practice.RecordChoice(true);
        break;
    case Side::None:
        break;
    }
}

} // namespace keys
