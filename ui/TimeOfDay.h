#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace ui {

/// The locale's long time format without its time zone: the zone token and whatever only
/// framed it (brackets, a comma, spaces) are dropped, quoted literal text is kept.
QString LongTimeFormatWithoutZone(const QLocale& locale);

/// The time of day in the locale's long time format, without the zone Qt's long format adds.
QString LongTimeOfDay(const QLocale& locale, const QTime& time);

} // namespace ui
