#pragma once

#include <QChar>
#include <QList>
#include <QString>

/// What a side may hold once the keys window is left: one whole character, neither a control
/// character nor white space, and not the prompt.
inline bool isValidKey(const QString& key) {
    if (!key.isValidUtf16())
        return false;
    const QList<uint> cps = key.toUcs4();
    return cps.size() == 1 && QChar::category(cps[0]) != QChar::Other_Control &&
           !QChar::isSpace(cps[0]);
}
