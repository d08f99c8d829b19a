#pragma once

#include <QGuiApplication>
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

/// Presses and releases a named key in the window that has the keyboard focus now.
inline void press(const QString& name) {
    const auto named = NamedKeys.value(name);
    QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), named.first, named.second,
                        Qt::NoModifier);
}

/// Types a character into the window that has the keyboard focus now, as typing does.
inline void type(const QString& text) {
    QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), keyFor(text), text,
                        Qt::NoModifier);
}
