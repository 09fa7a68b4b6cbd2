// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_area_accessible.h"

#include "plain_text_area.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace scribix::platform {

namespace {

QAccessible::UpdateHandler nextHandler = nullptr;

} // namespace

TextAreaAccessible::TextAreaAccessible(PlainTextArea *area)
    : ExactTextAccessible(area)
{
}

bool TextAreaAccessible::isLocked() const
{
    return area()->locked();
}

PlainTextArea *TextAreaAccessible::area() const
{
    // The constructor takes only a PlainTextArea, so the static cast holds.
    return static_cast<PlainTextArea *>(widget());
}

QTextCursor TextAreaAccessible::cursorAt(int offset) const
{
    // A separate cursor on the same document: moving it leaves the user's caret alone until it is
    // passed to setTextCursor.
    QTextCursor cursor(area()->document());
    cursor.setPosition(area()->toDocument(offset));
    return cursor;
}

void TextAreaAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is one selection at most, with index 0; other requests get the empty range 0 to 0. The
    // start is the smaller position even when the user selected backwards.
    const QTextCursor cursor = area()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = int(area()->toExact(cursor.selectionStart()));
    *endOffset = int(area()->toExact(cursor.selectionEnd()));
}

int TextAreaAccessible::selectionCount() const
{
    return area()->textCursor().hasSelection() ? 1 : 0;
}

void TextAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor returns a copy, so the change shows only after setTextCursor. The caret stays
    // where it was.
    QTextCursor cursor = area()->textCursor();
    cursor.clearSelection();
    area()->setTextCursor(cursor);
}

void TextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The anchor goes to startOffset and the caret to endOffset, so an end before the start gives
    // a backward selection.
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(area()->toDocument(endOffset), QTextCursor::KeepAnchor);
    area()->setTextCursor(cursor);
}

int TextAreaAccessible::cursorPosition() const
{
    // In "a", CRLF, "b", the caret before "b" is at document position 2 but exact offset 3, since
    // the break is one character in the document.
    return int(area()->toExact(area()->textCursor().position()));
}

void TextAreaAccessible::setCursorPosition(int position)
{
    area()->setTextCursor(cursorAt(position));
}

QString TextAreaAccessible::text(int startOffset, int endOffset) const
{
    const QString text = area()->text();
    const int from = std::clamp(startOffset, 0, int(text.size()));
    // A negative end means the end of the text, and an end before the start gives an empty string:
    // with 10 characters, 4 and -1 give 4 to 10, while 8 and 3 give nothing.
    const int to = endOffset < 0 ? int(text.size()) : std::clamp(endOffset, from, int(text.size()));
    return textview::spokenText(text.mid(from, to - from));
}

int TextAreaAccessible::characterCount() const
{
    // Counts the exact string, so a CRLF is two characters and the start of a long line's piece is
    // none.
    return int(area()->text().size());
}

QRect TextAreaAccessible::characterRect(int offset) const
{
    QTextCursor cursor = cursorAt(offset);
    QRect rect = area()->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect next = area()->cursorRect(cursor);
    // cursorRect gives the caret, not the character, so the width comes from the next caret
    // position: left edges at 40 and 48 make the right edge 47. When the next position is on
    // another line or not further right, the caret's own rectangle stays.
    if (next.top() == rect.top() && next.left() > rect.left())
        rect.setRight(next.left() - 1);
    return QRect(area()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextAreaAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = area()->viewport()->mapFromGlobal(point);
    // Tested first because cursorForPosition also returns a position for points outside the
    // viewport.
    if (!area()->viewport()->rect().contains(local))
        return -1;
    return int(area()->toExact(area()->cursorForPosition(local).position()));
}

void TextAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    // QPlainTextEdit scrolls by display lines, and only to its own caret: the caret stays
    // where it is and the first display line of the substring comes to the top.
    const int position = area()->toDocument(startIndex);
    const QTextBlock block = area()->document()->findBlock(position);
    int line = block.firstLineNumber();
    // Adds the wrapped line inside the block, looked up by a position relative to the block. A
    // block not laid out yet has no lines, and its first line number is used alone.
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0)
        line += layout->lineForTextPosition(position - block.position()).lineNumber();
    const QRect shown = area()->viewport()->rect();
    if (!shown.contains(area()->cursorRect(cursorAt(startIndex))))
        area()->verticalScrollBar()->setValue(line);
}

// Like typing: nothing while the text area is locked.
void TextAreaAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (area()->locked())
        return;
    // Both offsets are converted before the edit, against the same text. The range is marked on a
    // separate cursor, not by moving the user's selection.
    QTextCursor range = cursorAt(startOffset);
    range.setPosition(area()->toDocument(endOffset), QTextCursor::KeepAnchor);
    area()->replaceRange(range, text);
}

// Hands an event on to whatever would have had it without the mapping.
void TextAreaAccessible::forward(QAccessibleEvent *event)
{
    if (nextHandler) {
        nextHandler(event);
        return;
    }
    // With mapEvent still installed, updateAccessibility would call it again without end. It is
    // taken out for this one call, so that Qt's own delivery runs, and put back afterwards.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(mapEvent);
}

// Qt's text control reports edits and caret moves in document positions: one character
// for every line break and one for every start of a long line's piece.
void TextAreaAccessible::mapEvent(QAccessibleEvent *event)
{
    // The handler receives the events of all objects in the application; those of other objects
    // pass through unchanged.
    auto *area = qobject_cast<PlainTextArea *>(event->object());
    if (!area) {
        forward(event);
        return;
    }
    const auto exact = [area](int position) { return int(area->toExact(position)); };
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        const int from = inserted->changePosition();
        // Has to come before exactText and toExact, so that they do not rely on block starts known
        // before the edit. The length below is in document positions: an inserted CRLF is reported
        // as one character and read back as two.
        area->forgetFrom(from);
        const QString text = textview::spokenText(area->exactText(from, from + int(inserted->textInserted().size())));
        QAccessibleTextInsertEvent mapped(area, exact(from), text);
        forward(&mapped);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        // The removed text can no longer be read from the document, so the event's own copy is
        // passed on.
        area->forgetFrom(removed->changePosition());
        QAccessibleTextRemoveEvent mapped(
            area, exact(removed->changePosition()), textview::spokenText(removed->textRemoved()));
        forward(&mapped);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        const int from = updated->changePosition();
        area->forgetFrom(from);
        const QString text = textview::spokenText(area->exactText(from, from + int(updated->textInserted().size())));
        QAccessibleTextUpdateEvent mapped(area, exact(from), textview::spokenText(updated->textRemoved()), text);
        forward(&mapped);
        return;
    }
    case QAccessible::TextCaretMoved: {
        QAccessibleTextCursorEvent mapped(
            area, exact(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition()));
        forward(&mapped);
        return;
    }
    case QAccessible::TextSelectionChanged: {
        const auto *selected = static_cast<QAccessibleTextSelectionEvent *>(event);
        QAccessibleTextSelectionEvent mapped(area, exact(selected->selectionStart()), exact(selected->selectionEnd()));
        // Start and end do not tell which side the caret is on; after selecting backwards it is at
        // the start.
        mapped.setCursorPosition(exact(selected->cursorPosition()));
        forward(&mapped);
        return;
    }
    default:
        forward(event);
        return;
    }
}

void TextAreaAccessible::installEventMapping()
{
    // To be called once: a second call would get mapEvent back as the previous handler, and
    // forward would then call it endlessly.
    nextHandler = QAccessible::installUpdateHandler(mapEvent);
}

} // namespace scribix::platform
