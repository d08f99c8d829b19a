#include "keys/KeyDispatch.h"

#include "keys/AnswerKeys.h"
#include "keys/TypedCharacter.h"
#include "keys/Unit4.h"
#include "trials/Practice.h"

namespace keys {

void DispatchKey(const QString& ch, const TForm4& Form4, trials::Practice& practice) {
    // A lone surrogate has no UTF-8 form and would be compared as "?", and a longer text could
    // be the prompt that a waiting side holds.
    if (!IsOneCharacter(ch))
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
