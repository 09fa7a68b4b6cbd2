// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text_view_accessible.h"

namespace scribix::platform {

class PlainTextArea;

// The text area as a screen reader meets it: the exact text, a long line whole where
// the area shows it in pieces and CRLF as its two characters, with every offset counted
// in that text, both in what it is asked and in the events Qt sends about edits and the
// caret, which Qt counts in its document.
class TextAreaAccessible final : public textview::ExactTextAccessible
{
public:
    explicit TextAreaAccessible(PlainTextArea *area);

    // Routes every accessibility event through the mapping of the text area's offsets.
    static void installEventMapping();

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // The text of a range, beside the base class's text by kind (name, value...).
    using ExactTextAccessible::text;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    bool isLocked() const override;

private:
    static void mapEvent(QAccessibleEvent *event);
    static void forward(QAccessibleEvent *event);

    PlainTextArea *area() const;
    QTextCursor cursorAt(int offset) const;
};

} // namespace scribix::platform
