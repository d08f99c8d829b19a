#pragma once

#include <QString>

class QWidget;

namespace ui {

/// Sets what assistive technology calls a control and, if given, how it describes it. A name
/// that changes is announced; setting the same one again is not.
void setAccessibleText(QWidget* widget, const QString& name,
                       const QString& description = QString());

} // namespace ui
