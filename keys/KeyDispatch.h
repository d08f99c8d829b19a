#pragma once

#include <QString>

class TForm4;

namespace trials {
class Practice;
}

namespace keys {

/// Handler of every character typed while the main window has the focus: `ch` chooses the
/// side whose key it is, as the keys window `Form4` shows them now; a text that is not exactly
/// one character chooses nothing. A choice made this way is refused like any other while input
/// is locked.
void DispatchKey(const QString& ch, const TForm4& Form4, trials::Practice& practice);

} // namespace keys
