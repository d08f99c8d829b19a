#pragma once

#include <QLabel>

namespace ui {

/// A plain-text label that either fits its text or keeps the size it was given. A word-wrapped
/// label that fits keeps its width and takes the height its text needs. On a Form that is hidden
/// the fitting waits until the Form is shown or asked to lay out its text (Form::layOutText):
/// measuring text loads font faces and shapes it, which a window nobody has opened need not pay.
class Label : public QLabel {
    Q_OBJECT
public:
    /// A label of fixed size.
    Label(QWidget* parent, const QString& name, const QRect& geometry);
    /// A label that fits its text, with its top left corner at `position`.
    Label(QWidget* parent, const QString& name, const QPoint& position);

    void setText(const QString& text);
    void setFont(const QFont& font);
    void setWordWrap(bool on);
    bool fitsText() const { return fits_; }
    /// Fits the label to its text now if the fitting is waiting.
    void layOutText();

    /// Makes assistive technology call the label "caption: text" from now on, as its text
    /// changes, so that a value is heard along with what it is; `description` says more.
    /// Without a caption a label is called by its text alone.
    void setAccessibleCaption(const QString& caption, const QString& description = QString());
    /// A tool tip over the label. Assistive technology hears it after the description given with
    /// the caption, which would otherwise take its place.
    void setHint(const QString& hint);

    void setColour(const QColor& colour);
    QColor colour() const;
    /// An opaque background; labels are transparent until one is set.
    void setBackground(const QColor& colour);
    bool isTransparent() const { return !autoFillBackground(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void init(const QString& name);
    void fit();
    void resizeToText();
    void nameAfterText();
    void describe();

    bool fits_;
    bool fitWaiting_ = false;
    QString caption_;
    QString description_;
    bool pressed_ = false;
};

} // namespace ui
