#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

/// A rectangle with a fill (or none) and an outline drawn inside its bounds. Any mouse button
/// released after a press on it is reported.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(QWidget* parent, const QString& name, const QRect& geometry);

    void setFill(const QColor& colour);
    void setNoFill();
    QColor fill() const { return fill_; }
    bool filled() const { return filled_; }
    void setPen(const QColor& colour, int width);
    void setPenWidth(int width);
    QColor penColour() const { return penColour_; }
    int penWidth() const { return penWidth_; }

signals:
    void mouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor fill_ = Qt::white;
    bool filled_ = true;
    QColor penColour_ = Qt::black;
    int penWidth_ = 1;
};

} // namespace ui
