#include "ui/TimeOfDay.h"

#include <utility>
#include <vector>

namespace ui {

namespace {

struct Piece {
    QString text;
    bool quoted;
};

/// Splits a time format into quoted literals (quotes included) and the text between them.
std::vector<Piece> SplitFormat(const QString& format) {
    std::vector<Piece> pieces;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != u'\'') {
            current += c;
            continue;
        }
        if (!quoted) {
            if (!current.isEmpty())
                pieces.push_back({current, false});
            current = c;
            quoted = true;
        } else if (i + 1 < format.size() && format[i + 1] == u'\'') {
            current += QStringLiteral("''"); // a quote inside a literal
            ++i;
        } else {
            pieces.push_back({current + c, true});
            current.clear();
            quoted = false;
        }
    }
    if (!current.isEmpty())
        pieces.push_back({current, quoted});
    return pieces;
}

/// Drops a pair of brackets with nothing but spaces inside, which framed the zone.
void RemoveEmptyBrackets(QString& text) {
    for (const auto& [open, close] : {std::pair{u'(', u')'}, std::pair{u'[', u']'}}) {
        for (qsizetype i = text.indexOf(open); i != -1; i = text.indexOf(open, i + 1)) {
            qsizetype j = i + 1;
            while (j < text.size() && text[j].isSpace())
                ++j;
            if (j < text.size() && text[j] == close)
                text.remove(i, j - i + 1);
        }
    }
}

bool IsSeparator(QChar c) {
    return c.isSpace() || c == u',';
}

} // namespace

QString LongTimeFormatWithoutZone(const QLocale& locale) {
    std::vector<Piece> pieces = SplitFormat(locale.timeFormat(QLocale::LongFormat));
    for (Piece& p : pieces) {
        if (p.quoted)
            continue;
        p.text.remove(u't');
        RemoveEmptyBrackets(p.text);
    }
    // Separators that stood between the zone and the time are left at an end.
    while (!pieces.empty() && !pieces.front().quoted) {
        QString& t = pieces.front().text;
        while (!t.isEmpty() && IsSeparator(t.front()))
            t.remove(0, 1);
        if (!pieces.front().text.isEmpty())
            break;
        pieces.erase(pieces.begin());
    }
    while (!pieces.empty() && !pieces.back().quoted) {
        QString& t = pieces.back().text;
        while (!t.isEmpty() && IsSeparator(t.back()))
            t.chop(1);
        if (!pieces.back().text.isEmpty())
            break;
        pieces.pop_back();
    }
    QString format;
    for (const Piece& p : pieces)
        format += p.text;
    return format;
}

QString LongTimeOfDay(const QLocale& locale, const QTime& time) {
    return locale.toString(time, LongTimeFormatWithoutZone(locale));
}

} // namespace ui
