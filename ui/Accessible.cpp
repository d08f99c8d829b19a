#include "ui/Accessible.h"

#include <QWidget>

namespace ui {

void setAccessibleText(QWidget* widget, const QString& name, const QString& description) {
    // Qt tells assistive technology of every call, changed or not.
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
    if (!description.isEmpty() && widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

} // namespace ui
