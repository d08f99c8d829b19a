#include "ui/Label.h"

#include "ui/Style.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QLayout>
#include <QMouseEvent>
#include <QToolTip>
#include <utility>

namespace ui {

namespace {

/// What assistive technology reads of a label: its name is asked of the label whenever it is
/// wanted, so that it follows the text however the text was set. As Qt's own labels do, it also
/// answers as an image, one that shows no picture and is described by the hint.
class LabelAccessible final : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit LabelAccessible(Label* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Label*>(widget())->spokenName();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString imageDescription() const override { return widget()->toolTip(); }
    QSize imageSize() const override { return {}; }
    QPoint imagePosition() const override { return {}; }
};

QAccessibleInterface* labelAccessible(const QString&, QObject* object) {
    if (auto* label = qobject_cast<Label*>(object))
        return new LabelAccessible(label);
    return nullptr;
}

} // namespace

/// Hears, for every label on the widget it is set on, what Qt's layout system hears: each time a
/// child's size hint may have changed (QWidget::updateGeometry, which QLabel calls whenever its
/// text, font or word wrap changes), Qt invalidates the parent's layout, at once. It lays out
/// nothing itself. While the window is hidden the labels only wait; when the widget is shown
/// they fit, before the window's first paint.
class FitWatch final : public QLayout {
public:
    explicit FitWatch(QWidget* parent)
        : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        setSizeConstraint(QLayout::SetNoConstraint);
        parent->installEventFilter(this);
    }

    /// The watch on `parent`, made for it if it has no layout; none if it has one of its own.
    static FitWatch* on(QWidget* parent) {
        if (!parent)
            return nullptr;
        if (!parent->layout())
            return new FitWatch(parent);
        return dynamic_cast<FitWatch*>(parent->layout());
    }

    /// The labels fit once the widget is shown.
    void wait() { waiting_ = true; }

    void invalidate() override {
        // No QLayout::invalidate: there is nothing to lay out again, and it would post a layout
        // request to the widget for each change.
        if (!parentWidget()->window()->isVisible()) {
            wait();
            return;
        }
        // Fitting resizes labels, which must not start a round of its own.
        if (std::exchange(inside_, true))
            return;
        fitAll();
        inside_ = false;
    }

    void addItem(QLayoutItem*) override {}
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override { return {}; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Show &&
            std::exchange(waiting_, false))
            fitAll();
        return QLayout::eventFilter(watched, event);
    }

private:
    void fitAll() {
        // A label being destroyed is no Label any more by now, and is passed over.
        for (QObject* child : parentWidget()->children()) {
            if (auto* label = qobject_cast<Label*>(child))
                label->layOutText();
        }
    }

    bool inside_ = false;
    bool waiting_ = false;
};

Label::Label(QWidget* parent, const QString& name, const QRect& geometry)
    : QLabel(parent)
    , fits_(false) {
    init(name);
    setGeometry(geometry);
}

Label::Label(QWidget* parent, const QString& name, const QPoint& position)
    : QLabel(parent)
    , fits_(true) {
    init(name);
    move(position);
    if (window()->isVisible())
        resizeToText();
    else if (FitWatch* watch = FitWatch::on(parentWidget()))
        watch->wait();
    else
        fitWaiting_ = true;
}

void Label::init(const QString& name) {
    static const bool accessible = (QAccessible::installFactory(labelAccessible), true);
    (void)accessible;
    setObjectName(name);
    // Texts such as typed keys are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (fits_) {
        // A hidden label tells its parent's layout of its changes too, so that it is fitted as
        // soon as a shown one; nothing lays the labels out but themselves.
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
        FitWatch::on(parentWidget());
    }
}

void Label::setAccessibleCaption(const QString& caption, const QString& description) {
    caption_ = caption;
    if (!description.isEmpty()) {
        description_ = description;
        describe();
    }
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString Label::spokenName() const {
    if (!accessibleName().isEmpty())
        return accessibleName();
    if (caption_.isEmpty())
        return text();
    // Runs of spaces that line texts up on screen mean nothing when read out.
    const QString value = text().simplified();
    return value.isEmpty() ? caption_ : caption_ + QStringLiteral(": ") + value;
}

void Label::setHint(const QString& hint) {
    const QString before = toolTip();
    setToolTip(hint);
    describe();
    // A tool tip is shown once, with the text of its moment: one showing over this label takes
    // the new text at once rather than when the pointer next rests here.
    if (hint != before && underMouse() && QToolTip::isVisible() && QToolTip::text() == before)
        QToolTip::showText(QCursor::pos(), hint, this);
}

void Label::describe() {
    const QString hint = toolTip();
    QString text = description_;
    if (!hint.isEmpty())
        text = text.isEmpty() ? hint : text + QStringLiteral(". ") + hint;
    // Set even when empty, so that a cleared hint is not heard on.
    if (accessibleDescription() != text)
        setAccessibleDescription(text);
}

void Label::layOutText() {
    if (!fits_)
        return;
    fitWaiting_ = false;
    resizeToText();
}

void Label::resizeToText() {
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
}

bool Label::event(QEvent* event) {
    // A label with no watch on its parent (a window of its own) fits as it is shown, before it
    // is first painted.
    if (event->type() == QEvent::Show && fitWaiting_)
        layOutText();
    return QLabel::event(event);
}

void Label::setColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor Label::colour() const {
    return palette().color(QPalette::WindowText);
}

void Label::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void layOutText(QWidget& window) {
    for (Label* label : window.findChildren<Label*>())
        label->layOutText();
}

Label* makeLabel(QWidget* parent, const LabelDesign& design) {
    const QString name = QString::fromLatin1(design.name);
    const QRect& g = design.geometry;
    Label* label =
        g.height() < 0 ? new Label(parent, name, g.topLeft()) : new Label(parent, name, g);
    if (g.height() < 0 && g.width() >= 0)
        label->resize(g.width(), label->height());
    label->setFont(font(design.family, design.pixelSize, design.bold, design.italic));
    if (design.colour != label->colour())
        label->setColour(design.colour);
    label->setAlignment(design.alignment);
    label->setWordWrap(design.wrapped);
    if (design.background.isValid())
        setBackground(*label, design.background);
    label->setText(design.text);
    if (!design.hint.isEmpty())
        label->setHint(design.hint);
    if (!design.visible)
        label->hide();
    return label;
}

} // namespace ui
