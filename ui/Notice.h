#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <vector>

namespace ui {

/// What a window says to a screen reader unasked, without showing anything: a status line of
/// no size at the top left of the window `host`, whose messages are objects of the notification
/// role that become showing. A screen reader speaks such an object as it appears, whatever has the
/// focus, and leaves out the role's name for one inside a status bar (see docs/accessibility.md).
/// Nothing is drawn and no input is taken.
class Notice final : public QObject {
public:
    /// The status line becomes a child of `host`, which owns it; the notice itself belongs to
    /// whoever made it.
    explicit Notice(QWidget* host);

    /// Has `text` spoken now, after whatever the screen reader is saying. Messages that follow
    /// one another quickly each keep their own words until they are spoken.
    void say(const QString& text);

    /// The message said last, empty before the first.
    QString lastSaid() const { return lastSaid_; }
    /// The status line, for whoever needs to find it among the window's children.
    QWidget* line() const { return line_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* line_;
    std::vector<QWidget*> messages_;
    std::size_t next_ = 0;
    QString lastSaid_;
};

} // namespace ui
