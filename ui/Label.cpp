#include "ui/Label.h"

#include "ui/Accessible.h"
#include "ui/Form.h"

#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>

namespace ui {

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
    fit();
}

void Label::init(const QString& name) {
    setObjectName(name);
    // Texts such as typed keys are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setText(const QString& text) {
    QLabel::setText(text);
    fit();
    nameAfterText();
}

void Label::setAccessibleCaption(const QString& caption, const QString& description) {
    caption_ = caption;
    if (!description.isEmpty()) {
        description_ = description;
        describe();
    }
    nameAfterText();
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

void Label::nameAfterText() {
    if (caption_.isEmpty())
        return;
    // Runs of spaces that line texts up on screen mean nothing when read out.
    const QString value = text().simplified();
    setAccessibleText(this, value.isEmpty() ? caption_ : caption_ + QStringLiteral(": ") + value);
}

void Label::setFont(const QFont& font) {
    QLabel::setFont(font);
    fit();
}

void Label::setWordWrap(bool on) {
    QLabel::setWordWrap(on);
    fit();
}

void Label::fit() {
    if (!fits_)
        return;
    if (auto* form = qobject_cast<Form*>(window()); form && !form->isVisible()) {
        fitWaiting_ = true;
        return;
    }
    fitWaiting_ = false;
    resizeToText();
}

void Label::layOutText() {
    if (!fitWaiting_)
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

void Label::setColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor Label::colour() const {
    return palette().color(QPalette::WindowText);
}

void Label::setBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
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

} // namespace ui
