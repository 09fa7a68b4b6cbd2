// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

namespace scribix::textview {

class TextView;

// The accessibility bus carries text as C strings, which end at the first NUL: a file
// "abc\0def" would read as "abc". Each NUL goes as U+2400 SYMBOL FOR NULL, one character
// for one, so that every offset stays where it is.
QString spokenText(QString text);

// The accessible interface of a TextView, or nullptr for any other object: an entry for
// QAccessible::installFactory.
QAccessibleInterface *textViewAccessible(const QString &className, QObject *object);

// A TextView as a screen reader meets it: the exact text, CRLF as its two characters,
// read from the store a slice at a time; a line is the store's line, whatever its break.
// Character boxes and positions at a point are known only for what is on screen.
class TextViewAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface
{
public:
    explicit TextViewAccessible(TextView *view);

    void *interface_cast(QAccessible::InterfaceType type) override;
    // Editable unless the view is locked.
    QAccessible::State state() const override;
    // The value is the whole text, as text(0, -1) reads it.
    QString text(QAccessible::Text type) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // The text of a range, beside the text by kind (name, value...) above.
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Each edit is a replacement of a range.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    TextView *view() const;
    // The stretch of the given kind that holds offset, as [*from, *to).
    void boundary(qsizetype offset, QAccessible::TextBoundaryType type, qsizetype *from, qsizetype *to) const;
};

} // namespace scribix::textview
