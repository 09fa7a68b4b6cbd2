// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "textview/text_view.h"

#include <QKeySequence>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Presses each key of a list written as QKeySequence reads it: "Shift+End", "x".
inline void press(QWidget *widget, const QStringList &keys)
{
    for (const QString &name : keys) {
        const QKeyCombination key = QKeySequence(name)[0];
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
    }
}

// A text view of a fixed size, shown, so that its lines have a width to wrap at.
struct ShownView {
    QWidget window;
    scribix::textview::TextView *view = new scribix::textview::TextView(&window);

    explicit ShownView(QSize size = QSize(320, 240))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(size);
        window.show();
    }
};
