#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace ui {

class Form;

/// The program's one task-bar button, whose text is the application title.
///
/// On Windows an application window of no size, titled with the application title, owns every
/// window of the program, as Windows programs of this kind have it: owned windows get no button
/// and the owner gets the one, there from start to exit whichever windows are shown. Clicking it
/// activates the owner, which brings every shown window forward, and the activation goes on to
/// the window that had it last. Minimising a window minimises the program, which the button
/// restores.
///
/// Elsewhere each window keeps its own entry, except those added as Button::None, which stay out
/// of the task bar where the window system lets a program say so (X11).
class TaskBar {
public:
    explicit TaskBar(const QString& title);
    ~TaskBar();
    TaskBar(const TaskBar&) = delete;
    TaskBar& operator=(const TaskBar&) = delete;

    /// Whether a window has an entry of its own where windows keep their own.
    enum class Button { Own, None };

    /// Makes `form`, which must outlive this, one of the program's windows; the first added is
    /// the one the activation goes to when none had it yet, and the one that closing the
    /// button closes.
    void add(Form& form, Button button);

private:
    struct Owner;
    std::unique_ptr<Owner> owner_;
};

/// Keeps `window`, a top-level window not yet shown, out of the task bar and pagers where the
/// window system allows it; called before each showing, since the window manager forgets it when
/// the window is hidden. Under mutter, which gives every dialog with no parent window an entry,
/// a dialog passes for a normal window.
void keepOutOfTaskBar(QWidget& window);

} // namespace ui
