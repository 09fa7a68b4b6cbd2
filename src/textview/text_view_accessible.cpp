// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_view_accessible.h"

#include "text_view.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace scribix::textview {

// Serves a TextView to assistive technology through Qt's accessible text interfaces. Queries are
// answered from the view and its store at the moment of the call, and changes go through the
// view's own setters and replaceRange. Offsets are the view's positions, in UTF-16 units, so text
// handed out must keep its length: a NUL is swapped for the one-unit symbol U+2400. Lookups by
// unit build on each other: the text before or after an offset is found by textAtOffset, which
// gets its limits from boundary.
QString spokenText(QString text)
{
    text.replace(QChar(0), QChar(0x2400));
    return text;
}

// The name must match exactly, as the cast below rests on it; null leaves the object to other
// factories.
QAccessibleInterface *textViewAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(TextView::staticMetaObject.className()))
        return nullptr;
    return new TextViewAccessible(static_cast<TextView *>(object));
}

TextViewAccessible::TextViewAccessible(TextView *view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
    view->m_heard = true;
}

// The result travels as void*, so each cast must pick its base first: with several bases, their
// addresses within the object can differ.
void *TextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.readOnly = view()->locked();
    state.editable = !view()->locked();
    return state;
}

QString TextViewAccessible::text(QAccessible::Text type) const
{
    // A negative end stands for the end of the text, so this is the whole document.
    if (type == QAccessible::Value)
        return text(0, -1);
    return QAccessibleWidget::text(type);
}

void TextViewAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

// The whole text is reported as a single run without attributes, whatever the offset, so a client
// stepping from run to run is done after one.
QString TextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TextViewAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TextViewAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

TextView *TextViewAccessible::view() const
{
    return static_cast<TextView *>(widget());
}

void TextViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || view()->selLength() == 0)
        return;
    *startOffset = int(view()->selStart());
    *endOffset = int(view()->selStart() + view()->selLength());
}

int TextViewAccessible::selectionCount() const
{
    return view()->selLength() > 0 ? 1 : 0;
}

void TextViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->setSelStart(view()->caretPosition());
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The ends may come in either order: 9 and 4 select the same 5 units from 4 as 4 and 9 do. The
    // start is set first because the length counts from it.
    view()->setSelStart(std::min(startOffset, endOffset));
    view()->setSelLength(std::abs(endOffset - startOffset));
}

int TextViewAccessible::cursorPosition() const
{
    return int(view()->caretPosition());
}

void TextViewAccessible::setCursorPosition(int position)
{
    view()->setSelStart(position);
}

QString TextViewAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype length = view()->store().length();
    const qsizetype from = std::clamp<qsizetype>(startOffset, 0, length);
    // Clamping the end to at least from keeps the length from going negative: in a text of 10
    // units, (8, 20) gives the last 2 and (8, 3) gives nothing.
    const qsizetype to = endOffset < 0 ? length : std::clamp<qsizetype>(endOffset, from, length);
    return spokenText(view()->store().text(from, to - from));
}

// Finds the half-open range [from, to) of the unit around offset, which the caller keeps within
// the text.
void TextViewAccessible::boundary(
    qsizetype offset, QAccessible::TextBoundaryType type, qsizetype *from, qsizetype *to) const
{
    const TextStore &store = view()->store();
    if (type == QAccessible::NoBoundary) {
        *from = 0;
        *to = store.length();
        return;
    }
    // A line runs to the start of the next one, its break included.
    const qsizetype line = store.lineOfPosition(offset);
    const qsizetype lineStart = store.lineStart(line);
    const qsizetype lineEnd = line + 1 < store.lineCount() ? store.lineStart(line + 1) : store.length();
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
        *from = lineStart;
        *to = lineEnd;
        return;
    }
    // Characters, words and sentences are looked for in the line alone.
    const QString text = store.text(lineStart, lineEnd - lineStart);
    const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
        : type == QAccessible::WordBoundary                                          ? QTextBoundaryFinder::Word
                                                                                     : QTextBoundaryFinder::Sentence;
    // The finder counts from the line's start. In "one two" starting at 100, offset 105 becomes 5,
    // the word's limits are 4 and 7, and the result is 104 to 107.
    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(offset - lineStart);
    const qsizetype start = finder.isAtBoundary() ? offset - lineStart : finder.toPreviousBoundary();
    // toPreviousBoundary may have moved the finder, so it is put back before looking forward.
    finder.setPosition(offset - lineStart);
    const qsizetype end = finder.toNextBoundary();
    *from = lineStart + std::max<qsizetype>(0, start);
    *to = end < 0 ? lineEnd : lineStart + end;
}

QString TextViewAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const qsizetype length = view()->store().length();
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > length)
        return {};
    qsizetype from = length;
    qsizetype to = length;
    // The offset just past the last character is valid but has no unit: it gives an empty range at
    // the end. Lines are the exception, so a caret at the end still gets its line: in "ab", offset
    // 2 gives 0 to 2.
    if (offset < length || boundaryType == QAccessible::LineBoundary)
        boundary(std::min<qsizetype>(offset, length), boundaryType, &from, &to);
    *startOffset = int(from);
    *endOffset = int(to);
    return text(*startOffset, *endOffset);
}

QString TextViewAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    int from = 0;
    int to = 0;
    // Only the limits are wanted here. An offset out of range leaves from at -1, so the test below
    // covers both that and the first unit.
    textAtOffset(offset, boundaryType, &from, &to);
    *startOffset = *endOffset = -1;
    if (from <= 0)
        return {};
    // The unit holding the character just before this one is the previous unit: for words in "one
    // two", offset 5 gives from 4, and position 3 yields the space.
    return textAtOffset(from - 1, boundaryType, startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    int from = 0;
    int to = 0;
    textAtOffset(offset, boundaryType, &from, &to);
    *startOffset = *endOffset = -1;
    if (to < 0 || to >= characterCount())
        return {};
    // A unit's end is the next one's start: for words in "one two", offset 1 ends at 3, where the
    // space begins.
    return textAtOffset(to, boundaryType, startOffset, endOffset);
}

int TextViewAccessible::characterCount() const
{
    return int(view()->store().length());
}

QRect TextViewAccessible::characterRect(int offset) const
{
    const QRect box = view()->characterRect(offset);
    // An empty box is returned as it is, since mapping it would give a character off screen a
    // place on it.
    if (box.isNull())
        return {};
    return QRect(view()->viewport()->mapToGlobal(box.topLeft()), box.size());
}

int TextViewAccessible::offsetAtPoint(const QPoint &point) const
{
    // The view's -1, for a point with no display line, passes through unchanged.
    return int(view()->positionOnScreen(view()->viewport()->mapFromGlobal(point)));
}

// The view scrolls only to its caret: the caret goes to the start of the substring.
void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    view()->setSelStart(startIndex);
}

// Like typing: nothing while the view is locked.
void TextViewAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Insertion and deletion come through here too: equal offsets remove nothing, and an empty
    // text puts nothing in.
    view()->replaceRange(startOffset, endOffset - startOffset, text);
}

} // namespace scribix::textview
