#pragma once

#include "text_area.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>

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
class PlainTextArea : public QPlainTextEdit, public TextArea
{
    Q_OBJECT
public:
    explicit PlainTextArea(QWidget *parent = nullptr);
    ~PlainTextArea() override;

    QString text() const override;
    void setText(const QString &text) override;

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

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    enum class LineBreak : int { None = 0, CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd };
    class BreakReader;

    // Where a block starts, in the document and as the number of CRLF breaks before it
    // (the extra characters the exact string has up to there).
    struct BlockStart
    {
        int position;
        int crlfBefore;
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

    void markBreaks(const QString &text);
    void replaceRange(QTextCursor cursor, const QString &text);
    void insertExact(QTextCursor &cursor, const QString &text);
    bool joinBreaksAt(int position);
    bool replaceDeletion(QKeyEvent *event);
    bool isReserved(const QKeyEvent *event) const;

    void onContentsChange(int position, int removed, int added);
    void onContentsChanged();

    LineBreak m_defaultBreak = LineBreak::CrLf;
    LineBreak m_enterBreak = LineBreak::CrLf;
    Alignment m_alignment = Left;
    bool m_locked = false;
    QList<QKeyCombination> m_reserved;

    // Known block starts, valid for blocks 0..size()-1; cut back on every change.
    mutable std::vector<BlockStart> m_starts;

    // While setText hands the text to Qt, listeners that ask already get the new text.
    const QString *m_incomingText = nullptr;
    quint64 m_textGeneration = 0;
    // Set while this class edits, so its own changes are not checked for CR/LF joins.
    bool m_ownEdit = false;
    // The range of the last change made by Qt itself, checked once it is complete.
    int m_checkFrom = -1;
    int m_checkTo = -1;
};

} // namespace scribix::platform
