// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/text_area.h"
#include "platform/text_loader.h"
#include "textview/reserved_shortcuts.h"
#include "textview/row_table.h"
#include "textview/text_store.h"
#include "textview/undo_history.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QAccessibleEvent;
class QDrag;
class QMenu;

namespace scribix::textview {

// A text view over a TextStore: only the display lines on screen are laid out, each line
// in a QTextLayout kept until an edit touches it. Lines wrap at the viewport's width, at a
// word boundary or anywhere; there is no horizontal scrolling.
//
// Positions (caret, selection) count UTF-16 units of the store's exact string, so a CRLF
// counts 2; the caret never stops between its CR and its LF.
//
// A line longer than segmentLength is laid out in pieces of about that size, so that a
// line of millions of characters costs only the pieces on screen. Each piece starts where
// a row of one layout of the whole line would start, and the next starts at the start of
// its last row: the line wraps exactly as one layout of it would, with no break of the
// view's own, and Home, End and the caret keys walk it as one line. Where those row
// starts are not known yet (far into a long line, after a jump), a piece starts where
// it is estimated to and the rows there may differ until the pass in idle time has laid
// out the line from its start.
//
// The vertical scroll bar counts display lines. Lines not yet laid out count as one
// (pieces of a long line by their length) until a pass in idle time has laid out every
// line at the current width.
class TextView : public QAbstractScrollArea, public platform::TextArea, public platform::TextLoader
{
    Q_OBJECT
public:
    static constexpr qsizetype segmentLength = 1024;

    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    QString text() const override;
    // Replaces the whole text; the caret goes to the start, nothing is selected and the
    // undo history is forgotten.
    void setText(const QString &text) override;
    // The same with a store filled elsewhere (the loader builds one on worker threads).
    void setStore(TextStore &&store);
    const TextStore &store() const { return m_store; }

    qsizetype selStart() const override;
    void setSelStart(qsizetype start) override;
    qsizetype selLength() const override;
    void setSelLength(qsizetype length) override;
    QString selText() const override;
    qsizetype caretPosition() const { return m_caret; }

    Alignment alignment() const override { return m_alignment; }
    void setAlignment(Alignment alignment) override;

    // Locked refuses edits from the keyboard, the mouse and input methods; setText and
    // the selection still work.
    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override;

    void setForeColor(const QColor &color) override;
    void setBackColor(const QColor &color) override;

    using QAbstractScrollArea::setFocus;
    void setFocus() override;
    bool hasFocus() const override;
    QWidget *widget() override { return this; }

    // Builds the new text's store a part at a time beside the text on display, which
    // stays until the new one is complete; keyboard edits wait until then.
    std::unique_ptr<platform::TextLoad> load(QString text) override;

    // Keys that belong to the window's own shortcuts: the view lets them pass to the
    // window instead of acting on them. Cut, Copy and Paste always stay here.
    void setReservedShortcuts(const QList<QKeySequence> &keys);

    // One display line as laid out now: where it starts in the text, how many units it
    // shows, and its left and right edges in viewport coordinates.
    struct DisplayLine {
        qsizetype start = 0;
        qsizetype length = 0;
        qreal left = 0;
        qreal right = 0;
    };
    // The display lines on screen, from the top of the viewport down.
    QList<DisplayLine> visibleLines() const;
    // The box of the character at position in viewport coordinates, an empty rectangle
    // when it is not on screen.
    QRect characterRect(qsizetype position) const;
    // The position at point in the viewport, -1 where no display line is shown.
    qsizetype positionOnScreen(QPoint point) const;
    // Replaces length units at position with text as one edit, the caret after it;
    // nothing while locked.
    void replaceRange(qsizetype position, qsizetype length, QStringView text);

    // The width lines wrap at: the viewport's, less the room at either side.
    qreal wrapWidth() const;
    // Whether every line has been laid out at the current width, so that the scroll bar
    // covers the whole document exactly.
    bool wrapComplete() const;
    // Lays out the rest of the document now instead of in idle time.
    void completeWrap();

    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void selectAll();
    // Undo, Redo, Cut, Copy, Paste, Delete and Select All, each enabled as it can act,
    // in the words (and language) of Qt's own text fields. The caller owns it.
    QMenu *createStandardContextMenu();

    // Input methods are told about a stretch of the caret's line of at most
    // inputMethodReach units on either side of the caret, never a whole long line; the
    // positions and the selection they are given, and those they send back, are in that
    // stretch's terms.
    static constexpr qsizetype inputMethodReach = 1024;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Where the views send their accessibility events (edits, caret and selection
    // moves): QAccessible::updateAccessibility unless set otherwise, which drops them
    // while no assistive technology is active. nullptr puts that back.
    static void setAccessibilitySink(void (*sink)(QAccessibleEvent *event));
    // What runs a drag out of the views: QDrag::exec unless set otherwise. nullptr puts
    // that back.
    using DragRunner = Qt::DropAction (*)(QDrag *drag, Qt::DropActions actions, Qt::DropAction defaultAction);
    static void setDragRunner(DragRunner runner);

signals:
    void textChanged();
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // One piece of a line: where it starts in the line, its layout while cached, and
    // how many display lines it takes (-1 until it has been laid out).
    struct Segment {
        qsizetype from = 0;
        qsizetype length = 0;
        std::unique_ptr<QTextLayout> layout;
        // Units of the line its layout holds from from: its own and some after them.
        qsizetype laidOut = 0;
        int rows = -1;
        // The rows it is counted as until laid out, from its length.
        int estimate = 1;
        // Whether it ends where its own layout starts a row: then the next piece starts
        // at a row start of the whole line when this one does.
        bool joined = false;
        bool preedit = false;
    };
    struct Line {
        qsizetype length = 0; // without its line break
        std::vector<Segment> segments;
        // How many pieces from the first on are known to start at a row start of the
        // whole line.
        qsizetype exact = 1;
        // The direction of the whole line, in which the pieces after the first are laid
        // out, and where its first strong character is.
        std::optional<Qt::LayoutDirection> direction;
        qsizetype directionAt = 0;
    };
    // A display line: the line, the piece in it, and the row in that piece.
    struct Row {
        qsizetype line = 0;
        qsizetype segment = 0;
        int row = 0;
        bool operator==(const Row &) const = default;
    };
    // A change to the store about to be made: the lines it touches, and a long line's
    // pieces, whose layouts before the change stay.
    struct Change {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype first = 0;
        qsizetype last = 0;
        qsizetype linesBefore = 0;
        qsizetype offset = 0;
        std::optional<Line> kept;
    };

    // Lines and their layouts.
    Line &line(qsizetype index) const;
    // Pieces of about segmentLength over [from, to) of the line that starts at lineStart.
    std::vector<Segment> pieces(qsizetype lineStart, qsizetype from, qsizetype to) const;
    QTextLayout &layoutOf(qsizetype line, qsizetype segment) const;
    // Lays a piece out for the first time and decides its rows and where the next piece
    // starts; only with restructure may pieces after it be replaced.
    void settle(qsizetype index, Line &line, qsizetype segment, bool restructure) const;
    void relayout(qsizetype index, Line &line, qsizetype segment) const;
    bool holdsPreedit(qsizetype index, const Line &line, qsizetype segment) const;
    int usedRows(const Line &line, const Segment &segment) const;
    Qt::LayoutDirection directionOf(qsizetype index, Line &line) const;
    void editLine(qsizetype index, Line &line, const Change &change, qsizetype added) const;
    std::unique_ptr<QTextLayout> makeLayout(
        const QString &text, int preeditAt = -1, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) const;
    int segmentRows(qsizetype line, qsizetype segment) const;
    int estimateRows(qsizetype length) const;
    int countedRows(const Segment &segment) const;
    void invalidateLayouts();
    void updateRowCount(qsizetype line) const;
    // The display lines per line, with the lines changed since counted.
    RowTable &rowTable() const;
    qsizetype lineEnd(qsizetype line) const;
    qsizetype lineBreakLength(qsizetype line) const;

    // Display-line arithmetic.
    bool nextRow(Row &row) const;
    bool previousRow(Row &row) const;
    Row rowOf(qsizetype position) const;
    qsizetype rowStart(const Row &row) const;
    qsizetype rowEnd(const Row &row) const;
    qsizetype positionAt(const Row &row, qreal x) const;
    qreal xOf(qsizetype position) const;
    std::optional<Row> rowAt(qreal y, qreal *rowTop = nullptr) const;
    qsizetype positionAt(QPointF point) const;
    int visibleRows() const;
    qreal rowHeight() const;

    // Scrolling.
    Row topRow() const;
    void setTop(const Row &row);
    void syncScrollBar();
    void ensureCaretVisible();
    bool caretOnScreen() const;
    void scheduleWrap(qsizetype fromLine);
    void wrapSome(qint64 budgetNs);
    bool wrapLine(qsizetype index, const std::function<bool()> &outOfTime);

    // Caret movement and editing.
    qsizetype snap(qsizetype position) const;
    qsizetype nextPosition(qsizetype position, bool word) const;
    qsizetype previousPosition(qsizetype position, bool word) const;
    qsizetype previousCodePoint(qsizetype position) const;
    void wordAt(qsizetype position, qsizetype *from, qsizetype *to) const;
    void moveCaret(qsizetype position, bool select, bool keepX = false);
    bool moveByKey(QKeyEvent *event);
    bool editByKey(QKeyEvent *event);
    void replaceSelection(QStringView text, EditKind kind);
    // The first and last lines that replacing length units at position changes.
    std::pair<qsizetype, qsizetype> linesTouched(qsizetype position, qsizetype length) const;
    void edit(qsizetype position, qsizetype length, QStringView text, EditKind kind);
    void takeStep(UndoHistory::Span span, const std::function<std::optional<qsizetype>()> &step);
    Change beginChange(qsizetype position, qsizetype length);
    void endChange(Change &change, qsizetype added);
    void announceEdit(qsizetype position, const QString &removed, qsizetype insertedLength);
    void resetAfterNewText();
    void updatePrimarySelection() const;
    void restartBlink();
    // Drag and drop.
    bool onSelection(QPointF point) const;
    void startDrag();
    bool acceptsDrop(const QMimeData *data) const;
    void moveText(qsizetype from, qsizetype to, qsizetype at);
    void autoScrollTowards(QPointF point);
    void autoScrollStep();
    void extendSelectionTo(QPointF point);
    // The stretch of text input methods are told about.
    std::pair<qsizetype, qsizetype> inputMethodStretch() const;
    int caretInLayout(qsizetype segmentStart) const;
    bool isReserved(const QKeyEvent *event) const;
    bool handlesKey(const QKeyEvent *event) const;

    TextStore m_store;
    UndoHistory m_history { m_store };

    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    // The x the caret keeps while moving up and down, -1 when it follows the caret.
    qreal m_desiredX = -1;
    QString m_enterBreak = QStringLiteral("\r\n");
    QString m_preedit;
    // The caret's place in the text being composed, -1 where the input method hides it,
    // and the formats of its parts, from the start of that text.
    int m_preeditCaret = 0;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    Alignment m_alignment = Left;
    bool m_locked = false;
    class Load;
    Load *m_load = nullptr;
    textview::ReservedShortcuts m_reserved;

    // Where the first display line on screen starts.
    qsizetype m_topStart = 0;
    // Laid-out lines by index, cached until an edit or a width change touches them; a
    // long line's pieces stay (without their layouts) while it is away from the screen.
    mutable std::unordered_map<qsizetype, Line> m_lines;
    // Display lines per line, as far as known.
    mutable RowTable m_rowTable;
    mutable std::vector<qsizetype> m_staleRows;
    mutable qint64 m_layoutsMade = 0;
    qint64 m_nextSweep = 0;
    qsizetype m_wrapNext = 0;
    QTimer m_wrapTimer;
    // Whether the caret was on screen when the view was last drawn.
    bool m_caretWasShown = false;

    QBasicTimer m_blink;
    bool m_caretShown = false;
    bool m_dragging = false;
    // A press inside the selection: a drag of the selected text once the mouse moves far
    // enough, a click that places the caret otherwise.
    bool m_mightDrag = false;
    QPointF m_pressPoint;
    // The text this view is dragging out, while its drag runs.
    struct Range {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    std::optional<Range> m_dragged;
    // Where a drop over the view would put its text, -1 while nothing is dragged over it.
    qsizetype m_dropCaret = -1;
    // Scrolls while a selection is dragged beyond an edge, or a drag is held near one.
    QBasicTimer m_autoScroll;
    QPointF m_autoScrollPoint;
    QBasicTimer m_tripleClick;
    QPointF m_tripleClickPoint;
    qreal m_layoutWidth = -1;
    qreal m_charWidth = 1;
    // Display lines a unit of text is estimated to take before it is laid out.
    double m_rowsPerUnit = 0.01;
    // The advance of each printable ASCII character in the font.
    std::array<qreal, 128> m_asciiAdvance {};
    bool m_syncing = false;
    // Whether edits are told to a screen reader: once one has asked for the view's
    // accessible interface, or accessibility is on; otherwise what an edit takes out is
    // not copied for nobody.
    bool m_heard = false;
    bool heard() const;
    friend class TextViewAccessible;
};

} // namespace scribix::textview
