/*
 * Keeps mark_ as the truth about an item's check mark and brings QAction's own checked state back
 * to it after every trigger.
 */
#include "ui/MenuItem.h"

#include <QActionGroup>

namespace ui {

MenuItem::MenuItem(const QString& name, const QString& caption, QObject* parent)
    : QAction(caption, parent) {
    setObjectName(name);
    connect(this, &QAction::triggered, this, [this] {
        // Runs before clicked, so the handler finds the old marks and whatever it sets through
        // setCheckMark stays.
        restoreMarks();
        emit clicked();
    });
}

void MenuItem::setCheckItem() {
    setCheckable(true);
    setChecked(mark_);
}

void MenuItem::setRadioItem(QActionGroup* group) {
    setCheckItem();
    setActionGroup(group);
}

void MenuItem::setCheckMark(bool on) {
    // Kept even while the item is not checkable; setCheckItem shows it later.
    mark_ = on;
    if (isCheckable())
        setChecked(on);
}

void MenuItem::restoreMarks() {
    // Triggering has already flipped this item and, in a group, cleared the others.
    if (!isCheckable())
        return;
    setChecked(mark_);
    // Checking the marked item again makes the exclusive group uncheck the one just triggered.
    if (QActionGroup* group = actionGroup()) {
        for (QAction* action : group->actions()) {
            if (auto* item = qobject_cast<MenuItem*>(action); item && item->mark_)
                item->setChecked(true);
        }
    }
}

QActionGroup* radioGroup(QObject* parent) {
    auto* group = new QActionGroup(parent);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

} // namespace ui
