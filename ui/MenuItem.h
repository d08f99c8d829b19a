#pragma once

#include <QAction>

class QActionGroup;

namespace ui {

/// A menu item whose check mark only the program moves: a click reports `clicked` and leaves
/// the mark as it was, so the handler decides where it goes.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString& name, const QString& caption, QObject* parent);

    /// Shows a check mark that setCheckMark sets; off until set.
    void setCheckItem();
    /// Joins a radio group: its items show a radio mark and at most one carries it.
    void setRadioItem(QActionGroup* group);

    void setCheckMark(bool on);
    bool checkMark() const { return mark_; }

signals:
    void clicked();

private:
    void restoreMarks();

    bool mark_ = false;
};

/// A radio group for MenuItem::setRadioItem.
QActionGroup* radioGroup(QObject* parent);

} // namespace ui
