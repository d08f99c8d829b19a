#pragma once

#include <QPushButton>

namespace ui {

/// A push button that Space and Enter press while it has the focus, and that reports when the
/// focus moves to it from another control (not when its window is activated again).
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption);

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace ui
