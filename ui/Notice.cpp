#include "ui/Notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace ui {

namespace {

// A screen reader reads a message's name when it gets round to the message, which may be after
// more messages have come: each of these many keeps its words until the ring comes back to it.
constexpr std::size_t Messages = 16;

// Qt gives a plain widget the role of a client area; these two take the roles of their own.
class StatusLine final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class Message final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

QAccessibleInterface* accessibleOf(const QString&, QObject* object) {
    if (auto* line = qobject_cast<StatusLine*>(object))
        return new QAccessibleWidget(line, QAccessible::StatusBar);
    if (auto* message = qobject_cast<Message*>(object))
        return new QAccessibleWidget(message, QAccessible::Notification);
    return nullptr;
}

void prepare(QWidget* widget, QAccessible::Role role) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setGeometry(0, 0, 0, 0);
    // Asked while the widget was still being built, the cast above fails and Qt keeps its own
    // interface: that one goes, so that the next question finds ours.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && iface->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

Notice::Notice(QWidget* host) {
    // Qt consults the factory installed last first, and QApplication installs its own: ours goes
    // in once an application exists, which any widget needs anyway.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleOf);
        return true;
    }();
    (void)installed;

    line_ = new StatusLine(host);
    line_->setObjectName(QStringLiteral("NoticeLine"));
    line_->setAccessibleName(QStringLiteral("Сообщения"));
    prepare(line_, QAccessible::StatusBar);
    messages_.reserve(Messages);
    for (std::size_t i = 0; i < Messages; ++i) {
        auto* message = new Message(line_);
        // Named before it has anything to say, as every object a screen reader may come upon.
        message->setAccessibleName(QStringLiteral("Сообщение"));
        prepare(message, QAccessible::Notification);
        message->hide();
        messages_.push_back(message);
    }
    host->window()->installEventFilter(this);
}

bool Notice::eventFilter(QObject* watched, QEvent* event) {
    // Messages still shown would become showing again with their window, and be spoken again.
    if (event->type() == QEvent::Hide && watched == line_->window()) {
        for (QWidget* message : messages_)
            message->hide();
    }
    return QObject::eventFilter(watched, event);
}

void Notice::say(const QString& text) {
    if (text.isEmpty())
        return;
    lastSaid_ = text;
    QWidget* message = messages_[next_];
    next_ = (next_ + 1) % messages_.size();
    // Becoming showing is what is spoken: a message still shown from the last round hides first.
    message->hide();
    message->setAccessibleName(text);
    message->show();
}

} // namespace ui

#include "Notice.moc"
