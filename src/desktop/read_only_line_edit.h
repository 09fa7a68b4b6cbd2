// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

namespace scribix::platform {

// A one-line field whose text can be selected and copied, never changed. A screen
// reader finds it read-only only: Qt's own line edit reports itself editable as well.
class ReadOnlyLineEdit final : public QLineEdit
{
    Q_OBJECT
public:
    explicit ReadOnlyLineEdit(const QString &text, QWidget *parent = nullptr)
        : QLineEdit(text, parent)
    {
        setReadOnly(true);
    }
};

} // namespace scribix::platform
