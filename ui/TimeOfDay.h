#pragma once

#include <QFont>
#include <QLocale>
#include <QString>
#include <QTime>

namespace ui {

/// The locale's long time format without its time zone: the zone token and whatever only
/// framed it (brackets, a comma, spaces) are dropped, quoted literal text is kept.
QString longTimeFormatWithoutZone(const QLocale& locale);

/// The time of day in the locale's long time format, without the zone Qt's long format adds.
QString longTimeOfDay(const QLocale& locale, const QTime& time);

/// The time of day as it fits `width` pixels in `font`, never cut inside a field: the long time
/// where it fits, else the same without its seconds, else the 24-hour hours and minutes, which
/// drop a 12-hour mark, in the locale's digits and hour separator.
QString fittedTimeOfDay(const QLocale& locale, const QTime& time, const QFont& font, int width);

} // namespace ui
