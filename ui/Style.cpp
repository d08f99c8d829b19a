#include "ui/Style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ui {

namespace {

/// An icon that asks the style for the real one the first time it is drawn.
class LateIconEngine final : public QIconEngine {
public:
    LateIconEngine(const QStyle& style, QStyle::StandardPixmap which)
        : style_(style)
        , which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().actualSize(size, mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LateIconEngine(style_, which_); }
    QString key() const override { return QStringLiteral("LateIconEngine"); }

private:
    const QIcon& real() {
        if (!loaded_) {
            real_ = style_.standardIcon(which_);
            loaded_ = true;
        }
        return real_;
    }

    const QStyle& style_;
    const QStyle::StandardPixmap which_;
    QIcon real_;
    bool loaded_ = false;
};

class Style final : public QProxyStyle {
public:
    Style()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new LateIconEngine(*baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

QStyle* style() {
    return new Style;
}

void setBackground(QWidget& widget, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
    widget.setAutoFillBackground(true);
}

} // namespace ui
