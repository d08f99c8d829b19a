#pragma once

#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Label.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QtTest>
#include <initializer_list>

/// What every window has from its design: its form name, its title, the cream background and the
/// font its buttons take.
inline void checkWindowDesign(const ui::Form& form, const char* name, const QString& title) {
    QCOMPARE(form.objectName(), QString::fromLatin1(name));
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(255, 251, 240));
    QCOMPARE(form.font().family(), ui::font(ui::MsSansSerif, 11).family());
    QCOMPARE(form.font().pixelSize(), 11);
}

/// Checks that the control `name` of `form` stands on the form's client area at `geometry`.
inline void checkPlacement(const ui::Form& form, const QString& name, const QRect& geometry) {
    QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget(), form.client());
    QCOMPARE(control->geometry(), geometry);
}

/// Checks a button of a layout table: its caption, the windows' button font, and that it takes
/// the keyboard.
inline void checkButton(const QPushButton& button, const QString& caption) {
    QCOMPARE(button.text(), caption);
    QCOMPARE(button.font().family(), ui::font(ui::MsSansSerif, 11).family());
    QCOMPARE(button.font().pixelSize(), 11);
    QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
}

/// A row of a window's layout table for one label, in the shape the windows' designs give it
/// (ui::LabelDesign). A null `text` is a text left to us, checked only for being there.
using LabelRow = ui::LabelDesign;
Q_DECLARE_METATYPE(LabelRow)

/// The data of a layout test: one case for each row.
inline void addLabelRows(std::initializer_list<LabelRow> rows) {
    QTest::addColumn<LabelRow>("row");
    for (const LabelRow& row : rows)
        QTest::newRow(row.name) << row;
}

/// Checks the label of the current row of `addLabelRows` in `form`.
inline void checkLabelRow(const ui::Form& form) {
    QFETCH(LabelRow, row);
    auto* label = form.findChild<ui::Label*>(QString::fromLatin1(row.name));
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), form.client());
    QCOMPARE(label->pos(), row.geometry.topLeft());
    QCOMPARE(label->fitsText(), row.geometry.height() < 0);
    if (row.geometry.width() < 0) {
        QCOMPARE(label->size(), label->sizeHint());
    } else if (row.geometry.height() < 0) {
        QCOMPARE(label->width(), row.geometry.width());
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
        QVERIFY(needed.height() > QFontMetrics(label->font()).height());
        QCOMPARE(label->height(), needed.height());
    } else {
        QCOMPARE(label->size(), row.geometry.size());
    }
    if (row.text.isNull())
        QVERIFY(!label->text().isEmpty());
    else
        QCOMPARE(label->text(), row.text);
    QCOMPARE(label->font().family(), ui::font(row.family, 11).family());
    QCOMPARE(label->font().pixelSize(), row.pixelSize);
    QCOMPARE(label->font().bold(), row.bold);
    QCOMPARE(label->font().italic(), row.italic);
    QCOMPARE(label->colour(), row.colour);
    QCOMPARE(label->alignment(), row.alignment);
    QCOMPARE(label->wordWrap(), row.wrapped);
    QCOMPARE(label->isVisibleTo(&form), row.visible);
    QCOMPARE(label->toolTip(), row.hint);
    QCOMPARE(label->isTransparent(), !row.background.isValid());
    if (row.background.isValid())
        QCOMPARE(label->palette().color(QPalette::Window), row.background);
}
