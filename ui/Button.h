#pragma once

#include <QPushButton>

namespace ui {

/// A push button that reports when it receives the focus. Space and Enter press it while it has
/// the focus.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption);

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
