#pragma once

#include <QFont>

namespace ui {

inline const QString Verdana = QStringLiteral("Verdana");
inline const QString MsSansSerif = QStringLiteral("MS Sans Serif");

/// A font by family and pixel height. A family this machine lacks is replaced by the stand-in,
/// a wide sans serif close to it in metrics.
QFont font(const QString& family, int pixelSize, bool bold = false, bool italic = false);

/// The family actually drawn for `family` on this machine.
QString standIn(const QString& family);

} // namespace ui
