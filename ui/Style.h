#pragma once

class QColor;
class QStyle;
class QWidget;

namespace ui {

/// The program's style: Fusion, except that the menu bar's overflow button reads its picture
/// when it is first drawn. Qt's own style reads it from a PNG file as the menu bar is built,
/// which makes QImageReader load every image-format plugin at start-up; the button only appears
/// once the window is too narrow for the menu.
QStyle* style();

/// An opaque background of `colour` for `widget`, which would otherwise show its parent's.
void setBackground(QWidget& widget, const QColor& colour);

} // namespace ui
