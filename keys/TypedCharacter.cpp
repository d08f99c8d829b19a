/*
 * Decides which key presses count as one typed character, and turns text committed by an input
 * method into ordinary key presses so that both meet the same test. TakeComposedCharacters sets
 * one filter on a window and its buttons; the press that filter sends reaches the window's key
 * handling, which can ask TypedCharacter about it.
 */
#include "keys/TypedCharacter.h"

#include "keys/AnswerKeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStringView>

namespace keys {

namespace {

class ComposedKeyPresses : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethod)
            return false;
        auto* composed = static_cast<QInputMethodEvent*>(event);
        // An empty commit string means composition is still under way, so the event goes on to the
        // widget untouched.
        if (composed->commitString().isEmpty())
            return false;
        // A key press with the text alone: no key of the keyboard stands for it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, composed->commitString());
        QCoreApplication::sendEvent(watched, &press);
        composed->accept();
        return true;
    }
};

} // namespace

bool IsOneCharacter(const QString& text) {
    const QStringView units(text);
    return IsOneCharacter(std::u16string_view(units.utf16(), std::size_t(units.size())));
}

QString TypedCharacter(const QKeyEvent& event) {
    // With Alt held a character is a menu accelerator, never a typed character.
    if (event.modifiers() & Qt::AltModifier)
        return {};
    const QString text = event.text();
    if (!IsOneCharacter(text))
        return {};
    // IsOneCharacter has passed, so a text of two units is a surrogate pair.
    const char32_t code =
        text.size() == 1 ? text[0].unicode() : QChar::surrogateToUcs4(text[0], text[1]);
    if (!QChar::isPrint(code) || QChar::isSpace(code))
        return {};
    return text;
}

void TakeComposedCharacters(QWidget& window) {
    auto* filter = new ComposedKeyPresses(&window);
    QList<QWidget*> widgets{&window};
    // Finds the buttons that exist now; one created later gets no filter.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        widgets << b;
    for (QWidget* w : widgets) {
        w->setAttribute(Qt::WA_InputMethodEnabled);
        w->installEventFilter(filter);
    }
}

} // namespace keys
