#pragma once

// The texts the keys tests type, expect and judge.

#include <QChar>
#include <QList>
#include <QString>

/// What a side shows while it waits for its key.
inline const QString Prompt = QStringLiteral("нажмите (кроме стрелок)");

/// What a side may hold once the keys window is left: one whole character, neither a control
/// character nor white space, and not the prompt.
inline bool isValidKey(const QString& key) {
    if (!key.isValidUtf16())
        return false;
    const QList<uint> cps = key.toUcs4();
    return cps.size() == 1 && QChar::category(cps[0]) != QChar::Other_Control &&
           !QChar::isSpace(cps[0]);
}

/// The text of one code point; a surrogate code point stands alone, as no valid text holds it.
inline QString textOf(char32_t cp) {
    if (cp >= 0xd800 && cp <= 0xdfff)
        return QString(QChar(char16_t(cp)));
    return QString::fromUcs4(&cp, 1);
}
