#include "ui/Style.h"

#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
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

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Fusion marks a menu title only while its menu is open. With the keyboard in the menu
        // bar (after Alt or F10, or Esc out of a menu) the title the arrows start from is marked
        // too, so that the user sees where the keyboard is.
        if (element == CE_MenuBarItem && (option->state & State_Selected) &&
            !(option->state & State_Sunken) && qobject_cast<const QMenuBar*>(widget) &&
            widget->hasFocus()) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem markedItem = *item;
                markedItem.state |= State_Sunken;
                QProxyStyle::drawControl(element, &markedItem, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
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
