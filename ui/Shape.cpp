#include "ui/Shape.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// To assistive technology a shape is a picture, which it names, rather than a bare area.
QAccessibleInterface* shapeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(Shape::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

Shape::Shape(QWidget* parent, const QString& name, const QRect& geometry)
    : QWidget(parent) {
    // Installed once, by the first shape made.
    static const bool accessible = (QAccessible::installFactory(shapeAccessible), true);
    Q_UNUSED(accessible);
    setObjectName(name);
    setGeometry(geometry);
}

void Shape::setFill(const QColor& colour) {
    fill_ = colour;
    filled_ = true;
    update();
}

void Shape::setNoFill() {
    filled_ = false;
    update();
}

void Shape::setPen(const QColor& colour, int width) {
    penColour_ = colour;
    setPenWidth(width);
    update();
}

void Shape::setPenWidth(int width) {
    if (width == penWidth_)
        return;
    penWidth_ = width;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    if (filled_)
        painter.fillRect(all, fill_);
    // The outline is a band of penWidth pixels along the inner edge, so the shape never paints
    // outside its bounds whatever the width.
    const int w = qMin(penWidth_, qMin(all.width(), all.height()) / 2 + 1);
    if (w <= 0)
        return;
    painter.fillRect(QRect(0, 0, all.width(), w), penColour_);
    painter.fillRect(QRect(0, all.height() - w, all.width(), w), penColour_);
    painter.fillRect(QRect(0, 0, w, all.height()), penColour_);
    painter.fillRect(QRect(all.width() - w, 0, w, all.height()), penColour_);
}

void Shape::mousePressEvent(QMouseEvent* event) {
    // Taking the press makes the release come here wherever the pointer is let go.
    event->accept();
}

void Shape::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit mouseUp(event->button());
}

} // namespace ui
