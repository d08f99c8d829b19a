#include "ui/TimeOfDay.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

struct Piece {
    QString text;
    bool quoted;
};

/// Splits a time format into quoted literals (quotes included) and the text between them.
std::vector<Piece> splitFormat(const QString& format) {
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
void removeEmptyBrackets(QString& text) {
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

bool isSeparator(QChar c) {
    return c.isSpace() || c == u',';
}

/// One field of a time format (a run of one pattern letter, or the AM/PM mark) or the literal
/// text between fields, quoted pieces kept as they stand.
struct Token {
    QString text;
    QChar field; // the pattern letter, lower case; null for literal text
};

std::vector<Token> tokenize(const QString& format) {
    std::vector<Token> tokens;
    auto literal = [&](const QString& text) {
        if (!tokens.empty() && tokens.back().field.isNull())
            tokens.back().text += text;
        else
            tokens.push_back({text, QChar()});
    };
    for (const Piece& p : splitFormat(format)) {
        if (p.quoted) {
            literal(p.text);
            continue;
        }
        const QString& t = p.text;
        for (qsizetype i = 0; i < t.size();) {
            const QChar c = t[i];
            const QChar lower = c.toLower();
            qsizetype j = i + 1;
            if (lower == u'a') {
                if (j < t.size() && t[j].toLower() == u'p')
                    ++j;
            } else if (QStringView(u"hmsz").contains(lower)) {
                while (j < t.size() && t[j] == c)
                    ++j;
            } else {
                literal(QString(c));
                ++i;
                continue;
            }
            tokens.push_back({t.mid(i, j - i), lower});
            i = j;
        }
    }
    return tokens;
}

qsizetype findField(const std::vector<Token>& tokens, QChar field) {
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].field == field)
            return qsizetype(i);
    return -1;
}

QString join(const std::vector<Token>& tokens) {
    QString format;
    for (const Token& t : tokens)
        format += t.text;
    return format;
}

bool hasLetter(const Token& t) {
    return std::any_of(t.text.begin(), t.text.end(), [](QChar c) { return c.isLetter(); });
}

/// `format` without its seconds and milliseconds. Where the fields carry words ("16 h 35 min
/// 39 s") each goes with the word after it; otherwise with the separator before it ("16:35:39").
QString withoutSeconds(const QString& format) {
    std::vector<Token> tokens = tokenize(format);
    for (const QChar field : {u'z', u's'}) {
        const qsizetype i = findField(tokens, field);
        if (i == -1)
            continue;
        const bool literalBefore = i > 0 && tokens[i - 1].field.isNull();
        const bool literalAfter = i + 1 < qsizetype(tokens.size()) && tokens[i + 1].field.isNull();
        qsizetype first = i;
        qsizetype last = i;
        if (literalBefore && hasLetter(tokens[i - 1]) && literalAfter) {
            last = i + 1;
            // The space that led up to the field goes with it.
            QString& before = tokens[i - 1].text;
            while (!before.isEmpty() && before.back().isSpace())
                before.chop(1);
        } else if (literalBefore) {
            first = i - 1;
        } else if (literalAfter) {
            last = i + 1;
        }
        tokens.erase(tokens.begin() + first, tokens.begin() + last + 1);
    }
    return join(tokens);
}

/// The 24-hour hours and minutes with the separator `format` puts between them.
QString hoursAndMinutes(const QString& format) {
    const std::vector<Token> tokens = tokenize(format);
    const qsizetype hour = findField(tokens, u'h');
    const qsizetype minute = findField(tokens, u'm');
    // Words between them ("16 h 35", "16시 35분") would lose their minute's word; a colon reads
    // in every script.
    QString separator = QStringLiteral(":");
    if (hour != -1 && minute == hour + 2 && tokens[hour + 1].field.isNull() &&
        std::none_of(tokens[hour + 1].text.begin(), tokens[hour + 1].text.end(),
                     [](QChar c) { return c.isLetter() || c == u'\''; }))
        separator = tokens[hour + 1].text;
    const QString hours =
        hour != -1 && tokens[hour].text.size() > 1 ? QStringLiteral("HH") : QStringLiteral("H");
    return hours + separator + QStringLiteral("mm");
}

} // namespace

QString longTimeFormatWithoutZone(const QLocale& locale) {
    std::vector<Piece> pieces = splitFormat(locale.timeFormat(QLocale::LongFormat));
    for (Piece& p : pieces) {
        if (p.quoted)
            continue;
        p.text.remove(u't');
        removeEmptyBrackets(p.text);
    }
    // Separators that stood between the zone and the time are left at an end.
    while (!pieces.empty() && !pieces.front().quoted) {
        QString& t = pieces.front().text;
        while (!t.isEmpty() && isSeparator(t.front()))
            t.remove(0, 1);
        if (!pieces.front().text.isEmpty())
            break;
        pieces.erase(pieces.begin());
    }
    while (!pieces.empty() && !pieces.back().quoted) {
        QString& t = pieces.back().text;
        while (!t.isEmpty() && isSeparator(t.back()))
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

QString longTimeOfDay(const QLocale& locale, const QTime& time) {
    return locale.toString(time, longTimeFormatWithoutZone(locale));
}

QString fittedTimeOfDay(const QLocale& locale, const QTime& time, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    const QString longFormat = longTimeFormatWithoutZone(locale);
    QString text;
    for (const QString& format :
         {longFormat, withoutSeconds(longFormat), hoursAndMinutes(longFormat)}) {
        text = locale.toString(time, format);
        if (metrics.horizontalAdvance(text) <= width)
            break;
    }
    return text;
}

} // namespace ui
