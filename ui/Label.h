#pragma once

#include "ui/Fonts.h"

#include <QLabel>

namespace ui {

/// A plain-text label that either fits its text or keeps the size it was given. A word-wrapped
/// label that fits keeps its width and takes the height its text needs. It fits again whenever
/// Qt is told that its size hint may have changed (its text, font or word wrap, set through
/// QLabel or a connection to it alike), on a parent with no layout of its own, as every window's
/// client area is. On a window that is hidden the fitting waits until the window is shown, or
/// ui::layOutText asks: measuring text loads font faces and shapes it, which a window nobody has
/// opened need not pay.
class Label : public QLabel {
    Q_OBJECT
public:
    /// A label of fixed size.
    Label(QWidget* parent, const QString& name, const QRect& geometry);
    /// A label that fits its text, with its top left corner at `position`.
    Label(QWidget* parent, const QString& name, const QPoint& position);

    bool fitsText() const { return fits_; }
    /// Fits the label to its text now, whether or not the fitting waits.
    void layOutText();

    /// Makes assistive technology call the label "caption: text", as its text changes, so that
    /// a value is heard along with what it is; `description` says more. Without a caption a
    /// label is called by its text alone, and a name given to the widget outright wins.
    void setAccessibleCaption(const QString& caption, const QString& description = QString());
    /// What assistive technology calls the label now.
    QString spokenName() const;
    /// A tool tip over the label. Assistive technology hears it after the description given with
    /// the caption, which would otherwise take its place.
    void setHint(const QString& hint);

    void setColour(const QColor& colour);
    QColor colour() const;
    bool isTransparent() const { return !autoFillBackground(); }

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void init(const QString& name);
    void resizeToText();
    void describe();

    bool fits_;
    bool fitWaiting_ = false;
    QString caption_;
    QString description_;
    bool pressed_ = false;
};

/// Fits every label of `window` to its text, as showing it does; for whoever needs their sizes
/// before.
void layOutText(QWidget& window);

/// How a window's design gives a label: where it stands and how it shows its text. A height of
/// -1 in `geometry`: the label fits its text; with a width of -1 too it takes the size of its
/// text, with a width given it keeps that width and takes the height its text needs there.
struct LabelDesign {
    const char* name = "";
    QRect geometry = {};
    QString text = {};
    QString family = Verdana;
    int pixelSize = 11;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
    /// None: the label is transparent.
    QColor background = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrapped = false;
    /// Shown with its window.
    bool visible = true;
    QString hint = {};
};

/// The label `design` gives, on `parent`.
Label* makeLabel(QWidget* parent, const LabelDesign& design);

} // namespace ui
