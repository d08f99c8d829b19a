#pragma once

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMap>
#include <QPair>
#include <QtTest>

/// The key code a keyboard reports along with a character, as the X11 platform does: the
/// character itself, in upper case.
inline Qt::Key keyFor(const QString& text) {
    if (text.size() != 1)
        return Qt::Key_unknown;
    return Qt::Key(text.toUpper()[0].unicode());
}

/// Keys that type no character, or a control character, by the names the tests use.
inline const QMap<QString, QPair<Qt::Key, QString>> NamedKeys{
    {"Left", {Qt::Key_Left, {}}},
    {"Right", {Qt::Key_Right, {}}},
    {"F5", {Qt::Key_F5, {}}},
    {"F12", {Qt::Key_F12, {}}},
    {"Shift", {Qt::Key_Shift, {}}},
    {"Tab", {Qt::Key_Tab, "\t"}},
    {"Enter", {Qt::Key_Return, "\r"}},
    {"Space", {Qt::Key_Space, " "}},
    {"Escape", {Qt::Key_Escape, "\x1b"}},
    {"Backspace", {Qt::Key_Backspace, "\b"}},
};

/// The key code and text of a named key, or of the character `name` typed.
inline QPair<Qt::Key, QString> keyOf(const QString& name) {
    return NamedKeys.contains(name) ? NamedKeys.value(name) : qMakePair(keyFor(name), name);
}

/// One key event to the window that has the keyboard focus now, as typing delivers it.
inline void sendKey(QEvent::Type type, int key, const QString& text, bool autoRepeat = false) {
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard focus");
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QGuiApplication::sendEvent(window, &event);
}

/// A key pressed and released in the window that has the keyboard focus now.
inline void typeKey(int key, const QString& text) {
    sendKey(QEvent::KeyPress, key, text);
    sendKey(QEvent::KeyRelease, key, text);
}

/// Presses and releases a named key in the window that has the keyboard focus now.
inline void press(const QString& name) {
    const auto named = NamedKeys.value(name);
    typeKey(named.first, named.second);
}

/// A key pressed and released in the top-level window of `window` through the window system's
/// path, shortcuts and the menu bar's Alt first, with `modifiers` held.
inline void typeKeyInto(QWidget* window, Qt::Key key, const QString& text = {},
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, window->window()->windowHandle(), key, text, modifiers);
}

/// Types a character into the window that has the keyboard focus now, as typing does.
inline void type(const QString& text) {
    typeKey(keyFor(text), text);
}

/// Characters typed with a dead key first: the dead key, then the key after it with its text.
struct Composition {
    Qt::Key deadKey;
    Qt::Key key;
    QString keyText;
};
inline const QMap<QString, Composition> Compositions{
    {"á", {Qt::Key_Dead_Acute, Qt::Key_A, "a"}},
    {"ê", {Qt::Key_Dead_Circumflex, Qt::Key_E, "e"}},
    {"^", {Qt::Key_Dead_Circumflex, Qt::Key_Space, " "}}, // a dead key alone: it, then Space
};

/// Types `composed` with its dead key into the focus object, as Qt's compose input method on
/// X11 delivers it: to an object that takes input methods (Qt::ImEnabled) the character as
/// the commit string of an input method event, the dead key swallowed; to any other the dead
/// key as a key without text, then the key after it as it stands.
inline void compose(const QString& composed) {
    QVERIFY2(Compositions.contains(composed), qPrintable("no composition for " + composed));
    QObject* focus = QGuiApplication::focusObject();
    QVERIFY2(focus, "nothing has the keyboard focus");
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QGuiApplication::sendEvent(focus, &query);
    if (query.value(Qt::ImEnabled).toBool()) {
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QGuiApplication::sendEvent(focus, &commit);
        return;
    }
    const Composition& c = Compositions.value(composed);
    typeKey(c.deadKey, {});
    typeKey(c.key, c.keyText);
}
