// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

namespace scribix::platform {

// The document as the program's commands see it: one exact string in which CRLF, LF
// and CR are each a line break, with a selection counted in characters of that string
// (a CRLF counts 2). Commands reach the text area only through this interface.
class TextArea
{
public:
    enum Alignment { Left = 0, Right = 1, Center = 2 };

    virtual ~TextArea() = default;

    // Exactly the characters last set plus the user's edits.
    virtual QString text() const = 0;
    // Replaces the whole text; the caret goes to the start and nothing is selected.
    virtual void setText(const QString &text) = 0;
    // The size of text(), without building it.
    virtual qsizetype length() const = 0;
    bool isEmpty() const { return length() == 0; }
    // text() in pieces, in order, each as the text area keeps it (shared, not copied,
    // where it keeps pieces of its own): the way to read the whole text. A piece copied
    // in visit (a shared copy) keeps its characters through later edits.
    virtual void forEachChunk(const std::function<void(const QString &chunk)> &visit) const = 0;

    virtual qsizetype selStart() const = 0;
    // Moves the caret to start (clamped to the text) and selects nothing.
    virtual void setSelStart(qsizetype start) = 0;
    virtual qsizetype selLength() const = 0;
    // Selects length characters from selStart (clamped to the text).
    virtual void setSelLength(qsizetype length) = 0;
    // The selected characters, exactly as in text().
    virtual QString selText() const = 0;

    virtual Alignment alignment() const = 0;
    virtual void setAlignment(Alignment alignment) = 0;

    // Locked blocks editing from the keyboard only; setText still works.
    virtual bool locked() const = 0;
    virtual void setLocked(bool locked) = 0;

    virtual void setForeColor(const QColor &color) = 0;
    virtual void setBackColor(const QColor &color) = 0;

    virtual void setFocus() = 0;
    virtual bool hasFocus() const = 0;

    // The widget, for the window that places it.
    virtual QWidget *widget() = 0;
};

} // namespace scribix::platform
