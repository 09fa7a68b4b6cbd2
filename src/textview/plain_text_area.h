// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/text_area.h"
#include "platform/text_loader.h"
#include "textview/reserved_shortcuts.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>

#include <memory>
#include <vector>

class QTextBlock;

namespace scribix::platform {

// The editor's text area. QTextDocument turns every CR, LF, CRLF, U+2029, U+FDD0 and
// U+FDD1 into the same block separator; this widget remembers which of them each
// separator stands for, so text() gives back exactly the string it was given plus the
// user's edits, and positions are counted in that string.
//
// Each separator character carries its kind in its QTextCharFormat (absent: the
// document's most common kind), set wherever a separator is created: setText, Enter,
// paste, drop and input-method text. Qt keeps a character's format through every edit,
// undo and redo, so nothing has to be rescanned per keystroke.
//
// The display always matches the string: when an edit leaves a CR break directly in
// front of an LF break, the two are joined into the one CRLF break the string now holds.
// The one exception is a very long line: Qt lays a block out whole on every keystroke,
// so a line of more than 200 000 characters is shown in pieces of about 32 Ki, each a
// block of its own, behind a separator that stands for no character. Each piece then
// ends a display line of its own; Home, End and line selection work on the pieces.
//
// A new text goes into a new document while it is on display, a part at a time (see
// load()); the document that showed before is kept until the new one is complete.
class PlainTextArea : public QPlainTextEdit, public TextArea, public TextLoader
{
    Q_OBJECT
public:
    explicit PlainTextArea(QWidget *parent = nullptr);
    ~PlainTextArea() override;

    QString text() const override;
    void setText(const QString &text) override;
    qsizetype length() const override;
    // The whole text, as one chunk.
    void forEachChunk(const std::function<void(const QString &)> &visit) const override;

    qsizetype selStart() const override;
    void setSelStart(qsizetype start) override;
    qsizetype selLength() const override;
    void setSelLength(qsizetype length) override;
    QString selText() const override;

    Alignment alignment() const override;
    void setAlignment(Alignment alignment) override;

    bool locked() const override;
    void setLocked(bool locked) override;

    void setForeColor(const QColor &color) override;
    void setBackColor(const QColor &color) override;

    using QPlainTextEdit::setFocus;
    void setFocus() override;
    bool hasFocus() const override;

    QWidget *widget() override;

    // Keys that belong to the window's own shortcuts: the text area lets them pass to
    // the window instead of acting on them. Cut, Copy and Paste always stay here.
    void setReservedShortcuts(const QList<QKeySequence> &keys);

    std::unique_ptr<TextLoad> load() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    friend class TextAreaAccessible;

    // Continuation: the start of the next piece of a long line, no character at all.
    enum class LineBreak : int { None = 0, CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd, Continuation };
    static constexpr int breakKinds = static_cast<int>(LineBreak::Continuation) + 1;
    class BreakReader;
    struct Census;
    class Load;

    // Where a block starts, in the document and as the difference to the exact string
    // there: one more for each CRLF before it, one less for each continuation.
    struct BlockStart {
        int position;
        int shift;
    };

    static LineBreak breakAt(QStringView text, qsizetype index, qsizetype *length);
    static QStringView breakText(LineBreak kind);
    QTextCharFormat breakFormat(QTextCharFormat format, LineBreak kind) const;
    LineBreak separatorAt(int position) const;

    bool hasMarks() const;
    QString exactText(int from, int to) const;
    qsizetype toExact(int position) const;
    int toDocument(qsizetype exact) const;
    int toDocumentUnmarked(qsizetype exact) const;
    void extendStarts(int blockNumber, qsizetype exact) const;

    void watch(QTextDocument *doc);
    void unwatch(QTextDocument *doc);
    QTextDocument *newDocument() const;
    void insertRange(QTextCursor &cursor, QStringView text, qsizetype from, qsizetype to,
        const std::vector<qsizetype> &pieces, std::size_t &nextPiece, const QTextCharFormat &plain,
        const QTextBlockFormat &blockFormat) const;
    void replaceRange(QTextCursor cursor, const QString &text);
    void insertExact(QTextCursor &cursor, const QString &text);
    bool joinBreaksAt(int position);
    bool replaceDeletion(QKeyEvent *event);
    void stepOverContinuation(QKeyEvent *event);
    bool isReserved(const QKeyEvent *event) const;

    void forgetFrom(int position) const;
    void onContentsChange(int position, int removed, int added);
    void onContentsChanged();

    LineBreak m_defaultBreak = LineBreak::CrLf;
    LineBreak m_enterBreak = LineBreak::CrLf;
    Alignment m_alignment = Left;
    bool m_locked = false;
    textview::ReservedShortcuts m_reserved;

    // Known block starts, valid for blocks 0..size()-1; cut back on every change.
    mutable std::vector<BlockStart> m_starts;

    // The exact text, kept from setText or the last text() until the next change.
    mutable QString m_text;
    mutable bool m_textValid = true;
    // While a load runs, text() already gives the new text.
    const QString *m_incomingText = nullptr;
    Load *m_load = nullptr;
    // Set while this class edits, so its own changes are not checked for CR/LF joins.
    bool m_ownEdit = false;
    // The range of the last change made by Qt itself, checked once it is complete.
    int m_checkFrom = -1;
    int m_checkTo = -1;
};

} // namespace scribix::platform
