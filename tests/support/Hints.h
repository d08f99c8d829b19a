#pragma once

#include <QGuiApplication>
#include <QString>
#include <QtTest>

/// How the hints over the score begin, on each side of half.
inline const QString AtLeast =
    QStringLiteral("Вероятность при случайном выборе угадать столько же карт или больше: ");
inline const QString AtMost =
    QStringLiteral("Вероятность при случайном выборе угадать столько же карт или меньше: ");

/// Rests the pointer on the middle of `widget`, where a user hovers to see its tool tip.
inline void Hover(QWidget* widget) {
    // A double click by QTest may leave a button down in its bookkeeping, and no tool tip comes
    // while one is.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(widget, button);
    }
    QTest::mouseMove(widget, widget->rect().center());
}
