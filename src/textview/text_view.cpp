// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_view.h"

#include "text_view_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace scribix::textview {

namespace {

// Room between the viewport's edges and the text.
constexpr qreal margin = 4;
// Where accessibility events go; see TextView::setAccessibilitySink.
void (*accessibilitySink)(QAccessibleEvent *event) = QAccessible::updateAccessibility;

TextView::DragRunner dragRunner = nullptr;

// Time the idle pass may take before it lets events through.
constexpr qint64 wrapSliceNs = 8'000'000;
// A piece of a long line is laid out with this much of the text after it, so that its
// last row sees what follows.
constexpr qsizetype lookahead = 256;
// How many pieces beyond those known to start at the line's own row starts a position
// may lie and still have the pieces before it laid out at once.
constexpr qsizetype settleReach = 16;
// How many layouts are made between two looks for layouts of pieces away from the screen.
constexpr qint64 sweepEvery = 64;

bool isRedoKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier);
}

// As Qt's own text fields take typed text: a printable character (one outside the BMP
// too), a format character (ZWJ, ZWNJ, the marks of direction, which some layouts type
// with Ctrl+Shift), a private-use character, or a tab; never with Ctrl alone or
// Ctrl+Shift, which are shortcuts (AltGr, Ctrl+Alt, still types).
bool isTypedText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const char32_t first = text.front().isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(text[0], text[1])
        : text.front().unicode();
    if (QChar::category(first) == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return QChar::isPrint(first) || QChar::category(first) == QChar::Other_PrivateUse || first == U'\t';
}

// The moves the view makes, each with its selecting twin.
struct Move {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
};
constexpr Move moves[] = {
    { QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar },
    { QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar },
    { QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord },
    { QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord },
    { QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine },
    { QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine },
    { QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine },
    { QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine },
    { QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument },
    { QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument },
    { QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage },
    { QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage },
};

constexpr QKeySequence::StandardKey editKeys[] = {
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::SelectAll,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::InsertParagraphSeparator,
    QKeySequence::InsertLineSeparator,
};

} // namespace

TextView::TextView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAcceptDrops(true);
    verticalScrollBar()->setSingleStep(1);
    m_wrapTimer.setSingleShot(true);
    m_wrapTimer.setInterval(0);
    connect(&m_wrapTimer, &QTimer::timeout, this, [this] { wrapSome(wrapSliceNs); });
    resetAfterNewText();
}

TextView::~TextView() = default;

QString TextView::text() const
{
    return m_store.text();
}

void TextView::setText(const QString &text)
{
    TextStore store;
    store.append(text);
    setStore(std::move(store));
}

void TextView::setStore(TextStore &&store)
{
    m_store = std::move(store);
    resetAfterNewText();
}

// Each step appends parts of the text to a store of its own, a few milliseconds' worth.
class TextView::Load final : public platform::TextLoad
{
public:
    Load(TextView &view, QString text)
        : m_view(view)
        , m_text(std::move(text))
    {
        m_view.m_load = this;
    }
    ~Load() override { m_view.m_load = nullptr; }

    bool step() override
    {
        constexpr qsizetype partsPerStep = 256;
        for (int i = 0; i < partsPerStep && m_done < m_text.size(); ++i) {
            const qsizetype length = std::min(TextStore::defaultMaxChunk, m_text.size() - m_done);
            m_store.append(m_text.sliced(m_done, length));
            m_done += length;
        }
        if (m_done < m_text.size())
            return false;
        m_text.clear();
        m_view.setStore(std::move(m_store));
        return true;
    }

    double progress() const override { return m_text.isEmpty() ? 1 : double(m_done) / double(m_text.size()); }

private:
    TextView &m_view;
    QString m_text;
    TextStore m_store;
    qsizetype m_done = 0;
};

std::unique_ptr<platform::TextLoad> TextView::load(QString text)
{
    Q_ASSERT(!m_load);
    return std::make_unique<Load>(*this, std::move(text));
}

void TextView::setFocus()
{
    QAbstractScrollArea::setFocus();
}

bool TextView::hasFocus() const
{
    return QAbstractScrollArea::hasFocus();
}

void TextView::resetAfterNewText()
{
    m_history.clear();
    m_anchor = m_caret = 0;
    m_desiredX = -1;
    m_topStart = 0;
    // Enter puts in the kind of the text's first line break, CRLF when it has none.
    const qsizetype breakLength = lineBreakLength(0);
    m_enterBreak = breakLength > 0 ? m_store.text(lineEnd(0), breakLength) : QStringLiteral("\r\n");
    invalidateLayouts();
    emit textChanged();
    emit selectionChanged();
}

qsizetype TextView::selStart() const
{
    return std::min(m_anchor, m_caret);
}

void TextView::setSelStart(qsizetype start)
{
    moveCaret(snap(std::clamp<qsizetype>(start, 0, m_store.length())), false);
}

qsizetype TextView::selLength() const
{
    return std::abs(m_caret - m_anchor);
}

void TextView::setSelLength(qsizetype length)
{
    const qsizetype start = selStart();
    m_anchor = start;
    moveCaret(snap(start + std::clamp<qsizetype>(length, 0, m_store.length() - start)), true);
}

QString TextView::selText() const
{
    return m_store.text(selStart(), selLength());
}

void TextView::setAlignment(Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    // Alignment moves lines sideways only: the display lines stay as they are wrapped.
    for (auto &[index, line] : m_lines) {
        for (Segment &segment : line.segments)
            segment.layout.reset();
    }
    viewport()->update();
}

void TextView::setLocked(bool locked)
{
    m_locked = locked;
    // Locked text takes nothing from input methods; Qt tells them when this changes.
    setAttribute(Qt::WA_InputMethodEnabled, !locked);
}

void TextView::setForeColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

void TextView::setBackColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

void TextView::setReservedShortcuts(const QList<QKeySequence> &keys)
{
    m_reserved.set(keys);
}

// ---- Lines and their layouts ----

qsizetype TextView::lineBreakLength(qsizetype index) const
{
    if (index + 1 >= m_store.lineCount())
        return 0;
    const qsizetype next = m_store.lineStart(index + 1);
    return next >= 2 && m_store.text(next - 2, 2) == u"\r\n" ? 2 : 1;
}

qsizetype TextView::lineEnd(qsizetype index) const
{
    if (index + 1 >= m_store.lineCount())
        return m_store.length();
    return m_store.lineStart(index + 1) - lineBreakLength(index);
}

TextView::Line &TextView::line(qsizetype index) const
{
    auto found = m_lines.find(index);
    if (found != m_lines.end())
        return found->second;
    Line &made = m_lines[index];
    const qsizetype start = m_store.lineStart(index);
    made.length = lineEnd(index) - start;
    made.segments = pieces(start, 0, made.length);
    return made;
}

std::vector<TextView::Segment> TextView::pieces(qsizetype lineStart, qsizetype from, qsizetype to) const
{
    // The last piece is up to half as long again, so that none is short; a cut never
    // falls between the two halves of a surrogate pair.
    std::vector<Segment> made;
    made.reserve(std::size_t((to - from) / segmentLength + 1));
    TextStore::Chunk chunk;
    const auto unitAt = [this, &chunk](qsizetype position) {
        if (position < chunk.start || position >= chunk.start + chunk.text.size())
            chunk = m_store.chunkAt(position);
        return chunk.text[position - chunk.start];
    };
    qsizetype at = from;
    do {
        qsizetype end = to - at < segmentLength * 3 / 2 ? to : at + segmentLength;
        if (end < to && unitAt(lineStart + end - 1).isHighSurrogate() && unitAt(lineStart + end).isLowSurrogate())
            --end;
        Segment &piece = made.emplace_back();
        piece.from = at;
        piece.length = end - at;
        piece.estimate = estimateRows(piece.length);
        at = end;
    } while (at < to);
    return made;
}

Qt::LayoutDirection TextView::directionOf(qsizetype index, Line &l) const
{
    if (l.direction)
        return *l.direction;
    // As one layout of the whole line finds it: its first strong character outside
    // isolates, left to right when it has none.
    l.direction = Qt::LeftToRight;
    l.directionAt = l.length;
    int isolates = 0;
    const qsizetype start = m_store.lineStart(index);
    for (qsizetype at = start, end = start + l.length; at < end;) {
        const TextStore::Chunk chunk = m_store.chunkAt(at);
        const QStringView text
            = chunk.text.sliced(at - chunk.start, std::min(end, chunk.start + chunk.text.size()) - at);
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            switch (QChar::direction(c)) {
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
                ++isolates;
                break;
            case QChar::DirPDI:
                isolates = std::max(0, isolates - 1);
                break;
            case QChar::DirL:
            case QChar::DirR:
            case QChar::DirAL:
                if (isolates == 0) {
                    l.direction = QChar::direction(c) == QChar::DirL ? Qt::LeftToRight : Qt::RightToLeft;
                    l.directionAt = at - start + i;
                    return *l.direction;
                }
                break;
            default:
                break;
            }
        }
        at += text.size();
    }
    return *l.direction;
}

std::unique_ptr<QTextLayout> TextView::makeLayout(
    const QString &text, int preeditAt, Qt::LayoutDirection direction) const
{
    ++m_layoutsMade;
    auto layout = std::make_unique<QTextLayout>(text, font());
    if (preeditAt >= 0) {
        layout->setPreeditArea(preeditAt, m_preedit);
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += preeditAt;
        layout->setFormats(formats);
    }
    QTextOption option(m_alignment == Right ? Qt::AlignRight
            : m_alignment == Center         ? Qt::AlignHCenter
                                            : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const qreal width = wrapWidth();
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return layout;
}

int TextView::usedRows(const Line &l, const Segment &segment) const
{
    const QTextLayout &layout = *segment.layout;
    if (segment.from + segment.length >= l.length)
        return std::max(1, layout.lineCount());
    // The rows that start inside the piece; the layout holds the start of the next.
    const qsizetype end = segment.length + (segment.preedit ? m_preedit.size() : 0);
    int rows = 0;
    while (rows < layout.lineCount() && layout.lineAt(rows).textStart() < end)
        ++rows;
    return std::max(1, rows);
}

void TextView::settle(qsizetype index, Line &l, qsizetype k, bool restructure) const
{
    const qsizetype lineStart = m_store.lineStart(index);
    const bool last = k + 1 == qsizetype(l.segments.size());
    const Qt::LayoutDirection direction = k == 0 ? Qt::LayoutDirectionAuto : directionOf(index, l);
    Segment &piece = l.segments[k];
    // Laid out with some of the text after it, so that its last row breaks as it does in
    // the whole line; with more where that gives fewer than two rows, as the last row
    // of the layout is cut short.
    qsizetype want = std::max(segmentLength, piece.length + lookahead);
    qsizetype to = 0;
    std::unique_ptr<QTextLayout> layout;
    for (;;) {
        to = last ? l.length : std::min(l.length, piece.from + want);
        layout = makeLayout(m_store.text(lineStart + piece.from, to - piece.from), -1, direction);
        if (to == l.length || layout->lineCount() >= 2)
            break;
        want *= 2;
    }
    // The next piece starts at the row the text was cut in.
    const qsizetype end = to == l.length ? l.length : piece.from + layout->lineAt(layout->lineCount() - 1).textStart();
    const auto startsRow = [&layout, &piece, end](const Segment &other) {
        const QTextLine holding = layout->lineForTextPosition(int(other.from - piece.from));
        return other.from <= end && holding.isValid() && holding.textStart() == other.from - piece.from;
    };
    qsizetype stop = end;
    bool joined = true;
    if (!last && restructure) {
        // A piece laid out before that starts at one of this one's rows ends it there,
        // and the rows from there on stay as they are; otherwise the pieces this one now
        // covers go, and the next starts where it ends.
        auto next = l.segments.begin() + k + 1;
        auto kept = next;
        while (kept != l.segments.end() && kept->from <= end && !(kept->rows >= 0 && startsRow(*kept)))
            ++kept;
        if (kept != l.segments.end() && kept->from <= end) {
            stop = kept->from;
            l.segments.erase(next, kept);
        } else if (end < l.length) {
            auto covered = next;
            while (covered != l.segments.end() && covered->from + covered->length <= end)
                ++covered;
            next = l.segments.erase(next, covered);
            if (next == l.segments.end()) {
                std::vector<Segment> rest = pieces(lineStart, end, l.length);
                l.segments.insert(
                    l.segments.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
            } else if (next->from != end) {
                std::vector<Segment> rest = pieces(lineStart, end, next->from + next->length);
                next = l.segments.erase(next);
                l.segments.insert(next, std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
            }
        } else {
            l.segments.erase(next, l.segments.end());
        }
    } else if (!last) {
        Segment &next = l.segments[k + 1];
        const qsizetype nextEnd = next.from + next.length;
        // A piece not laid out yet, or one after an edit here, moves to where this one
        // ends; any other stays where it is, and this one ends there, short, until the
        // pass in idle time lays the line out from its start.
        if (!startsRow(next) && end < nextEnd && (next.rows < 0 || k < l.exact)) {
            next.from = end;
            next.length = nextEnd - end;
            next.estimate = estimateRows(next.length);
            next.rows = -1;
            next.layout.reset();
        } else {
            stop = next.from;
            if (!startsRow(next)) {
                joined = false;
                to = stop;
                layout = makeLayout(m_store.text(lineStart + piece.from, to - piece.from), -1, direction);
            }
        }
    }
    Segment &done = l.segments[k];
    done.length = stop - done.from;
    done.laidOut = to - done.from;
    done.layout = std::move(layout);
    done.preedit = false;
    done.joined = joined;
    done.rows = usedRows(l, done);
    if (k < l.exact) {
        l.exact = k + 1;
        while (l.exact < qsizetype(l.segments.size()) && l.segments[l.exact - 1].rows >= 0
            && l.segments[l.exact - 1].joined)
            ++l.exact;
    }
}

bool TextView::holdsPreedit(qsizetype index, const Line &l, qsizetype k) const
{
    if (m_preedit.isEmpty() || m_store.lineOfPosition(m_caret) != index)
        return false;
    const Segment &piece = l.segments[k];
    const qsizetype offset = m_caret - m_store.lineStart(index) - piece.from;
    return offset >= 0 && (offset < piece.length || (offset == piece.length && piece.from + offset == l.length));
}

void TextView::relayout(qsizetype index, Line &l, qsizetype k) const
{
    // The same text as when it was settled, so the same rows, composed text aside.
    Segment &piece = l.segments[k];
    const qsizetype start = m_store.lineStart(index) + piece.from;
    piece.preedit = holdsPreedit(index, l, k);
    piece.layout = makeLayout(m_store.text(start, piece.laidOut), piece.preedit ? int(m_caret - start) : -1,
        k == 0 ? Qt::LayoutDirectionAuto : directionOf(index, l));
    const int rows = usedRows(l, piece);
    if (rows != piece.rows) {
        piece.rows = rows;
        updateRowCount(index);
    }
}

QTextLayout &TextView::layoutOf(qsizetype index, qsizetype k) const
{
    Line &l = line(index);
    if (l.segments[k].rows < 0) {
        settle(index, l, k, false);
        updateRowCount(index);
    }
    Segment &piece = l.segments[k];
    if (!piece.layout || piece.preedit != holdsPreedit(index, l, k))
        relayout(index, l, k);
    return *piece.layout;
}

void TextView::editLine(qsizetype index, Line &l, const Change &change, qsizetype added) const
{
    std::vector<Segment> &segments = l.segments;
    const qsizetype count = qsizetype(segments.size());
    const qsizetype removedEnd = change.offset + change.removed;
    // From the first piece whose layout reaches the edit to the last that starts in it.
    qsizetype a = 0;
    while (a + 1 < count && segments[a].from + std::max(segments[a].length, segments[a].laidOut) < change.offset)
        ++a;
    qsizetype b = a;
    while (b + 1 < count && segments[b + 1].from <= removedEnd)
        ++b;
    const qsizetype lineStart = m_store.lineStart(index);
    const qsizetype length = lineEnd(index) - lineStart;
    std::vector<Segment> after;
    qsizetype end = length;
    // Within the line, the pieces after the edit keep their layouts, moved by it.
    if (change.first == change.last && m_store.lineCount() == change.linesBefore && b + 1 < count) {
        const qsizetype delta = added - change.removed;
        end = segments[b + 1].from + delta;
        for (qsizetype j = b + 1; j < count; ++j) {
            segments[j].from += delta;
            after.push_back(std::move(segments[j]));
        }
    }
    const qsizetype from = segments[a].from;
    segments.resize(a);
    if (end > from || after.empty()) {
        std::vector<Segment> made = pieces(lineStart, from, end);
        segments.insert(segments.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
    segments.insert(segments.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    l.length = length;
    l.exact = std::min(l.exact, a + 1);
    if (change.offset <= l.directionAt)
        l.direction.reset();
}

int TextView::segmentRows(qsizetype index, qsizetype segment) const
{
    layoutOf(index, segment);
    return line(index).segments[segment].rows;
}

qreal TextView::wrapWidth() const
{
    return std::max<qreal>(1, viewport()->width() - 2 * margin);
}

int TextView::estimateRows(qsizetype length) const
{
    return std::max(1, int(std::ceil(double(length) * m_rowsPerUnit)));
}

int TextView::countedRows(const Segment &segment) const
{
    return segment.rows >= 0 ? segment.rows : segment.estimate;
}

void TextView::updateRowCount(qsizetype index) const
{
    // Counted when the table is next read: a long line's pieces change several times in
    // one keystroke, and adding them up each time was a fifth of it.
    if (std::find(m_staleRows.begin(), m_staleRows.end(), index) == m_staleRows.end())
        m_staleRows.push_back(index);
}

RowTable &TextView::rowTable() const
{
    for (const qsizetype index : m_staleRows) {
        const auto found = m_lines.find(index);
        if (index >= m_rowTable.lineCount() || found == m_lines.end())
            continue;
        const Line &l = found->second;
        int rows = 0;
        for (const Segment &segment : l.segments)
            rows += countedRows(segment);
        m_rowTable.set(index, rows, l.exact == qsizetype(l.segments.size()) && l.segments.back().rows >= 0);
    }
    m_staleRows.clear();
    return m_rowTable;
}

void TextView::invalidateLayouts()
{
    m_lines.clear();
    m_layoutWidth = viewport()->width();
    const QFontMetricsF metrics(font());
    m_charWidth = metrics.averageCharWidth();
    m_rowsPerUnit = m_charWidth / wrapWidth();
    for (char16_t c = 0x20; c < 0x7f; ++c)
        m_asciiAdvance[c] = metrics.horizontalAdvance(QChar(c));
    m_staleRows.clear();
    m_rowTable.reset(m_store.lineCount());
    m_wrapNext = 0;
    scheduleWrap(0);
    syncScrollBar();
    viewport()->update();
}

// ---- Display lines ----

bool TextView::nextRow(Row &row) const
{
    if (row.row + 1 < segmentRows(row.line, row.segment)) {
        ++row.row;
        return true;
    }
    if (row.segment + 1 < qsizetype(line(row.line).segments.size())) {
        row = { row.line, row.segment + 1, 0 };
        return true;
    }
    if (row.line + 1 < m_store.lineCount()) {
        row = { row.line + 1, 0, 0 };
        return true;
    }
    return false;
}

bool TextView::previousRow(Row &row) const
{
    if (row.row > 0) {
        --row.row;
        return true;
    }
    if (row.segment > 0) {
        row.segment -= 1;
        row.row = segmentRows(row.line, row.segment) - 1;
        return true;
    }
    if (row.line > 0) {
        row.line -= 1;
        row.segment = qsizetype(line(row.line).segments.size()) - 1;
        row.row = segmentRows(row.line, row.segment) - 1;
        return true;
    }
    return false;
}

TextView::Row TextView::rowOf(qsizetype position) const
{
    Row row;
    row.line = m_store.lineOfPosition(position);
    Line &l = line(row.line);
    const qsizetype offset = std::clamp<qsizetype>(position - m_store.lineStart(row.line), 0, l.length);
    const auto pieceAt = [&l, offset] {
        const auto after = std::upper_bound(l.segments.begin(), l.segments.end(), offset,
            [](qsizetype at, const Segment &piece) { return at < piece.from; });
        return qsizetype(after - l.segments.begin()) - 1;
    };
    qsizetype k = pieceAt();
    // Near the pieces known to start at the line's own row starts, the ones between are
    // laid out now, so that the rows here are the line's own; far beyond, they wait for
    // the pass in idle time.
    if (k >= l.exact && k - l.exact < settleReach) {
        for (qsizetype j = l.exact - 1; j < k; ++j)
            layoutOf(row.line, j);
        k = pieceAt();
    }
    row.segment = k;
    const QTextLayout &layout = layoutOf(row.line, k);
    const Segment &piece = l.segments[k];
    const int found = layout.lineForTextPosition(int(offset - piece.from)).lineNumber();
    row.row = found >= 0 ? std::min(found, piece.rows - 1) : piece.rows - 1;
    return row;
}

qsizetype TextView::rowStart(const Row &row) const
{
    const QTextLayout &layout = layoutOf(row.line, row.segment);
    return m_store.lineStart(row.line) + line(row.line).segments[row.segment].from + layout.lineAt(row.row).textStart();
}

qsizetype TextView::rowEnd(const Row &row) const
{
    const QTextLayout &layout = layoutOf(row.line, row.segment);
    const QTextLine shown = layout.lineAt(row.row);
    qsizetype end = rowStart(row) + shown.textLength();
    // The end of a row that continues on the next one is the same place as the start of
    // the next row: stop one short, before the space the line wrapped at.
    Row next = row;
    if (nextRow(next) && next.line == row.line && end > rowStart(row))
        --end;
    return end;
}

qsizetype TextView::positionAt(const Row &row, qreal x) const
{
    const QTextLayout &layout = layoutOf(row.line, row.segment);
    const qsizetype segmentStart = m_store.lineStart(row.line) + line(row.line).segments[row.segment].from;
    const qsizetype position = segmentStart + layout.lineAt(row.row).xToCursor(x - margin);
    return std::clamp(position, rowStart(row), rowEnd(row));
}

qreal TextView::xOf(qsizetype position) const
{
    const Row row = rowOf(position);
    const QTextLayout &layout = layoutOf(row.line, row.segment);
    const qsizetype segmentStart = m_store.lineStart(row.line) + line(row.line).segments[row.segment].from;
    return margin + layout.lineAt(row.row).cursorToX(int(position - segmentStart));
}

qreal TextView::rowHeight() const
{
    return QFontMetricsF(font()).height();
}

int TextView::visibleRows() const
{
    return std::max(1, int(viewport()->height() / rowHeight()));
}

std::optional<TextView::Row> TextView::rowAt(qreal y, qreal *rowTop) const
{
    Row row = topRow();
    qreal top = 0;
    for (;;) {
        const qreal height = layoutOf(row.line, row.segment).lineAt(row.row).height();
        if (y < top + height) {
            if (rowTop)
                *rowTop = top;
            return row;
        }
        Row next = row;
        if (!nextRow(next)) {
            if (rowTop)
                *rowTop = top;
            return row;
        }
        row = next;
        top += height;
        if (top > viewport()->height() + height)
            return std::nullopt;
    }
}

qsizetype TextView::positionAt(QPointF point) const
{
    const std::optional<Row> row = rowAt(std::max<qreal>(0, point.y()));
    return row ? positionAt(*row, point.x()) : m_store.length();
}

QList<TextView::DisplayLine> TextView::visibleLines() const
{
    QList<DisplayLine> shown;
    Row row = topRow();
    qreal y = 0;
    do {
        const QTextLine text = layoutOf(row.line, row.segment).lineAt(row.row);
        const qsizetype start = rowStart(row);
        shown.append({ start, text.textLength(), margin + text.naturalTextRect().left(),
            margin + text.naturalTextRect().right() });
        y += text.height();
    } while (y < viewport()->height() && nextRow(row));
    return shown;
}

// ---- Scrolling ----

QRect TextView::characterRect(qsizetype position) const
{
    Row row = topRow();
    qreal top = 0;
    do {
        const QTextLine shown = layoutOf(row.line, row.segment).lineAt(row.row);
        const qsizetype start = rowStart(row);
        const qsizetype end = rowEnd(row);
        if (position >= start && (position < end || (position == end && end == lineEnd(row.line)))) {
            const qsizetype segmentStart = m_store.lineStart(row.line) + line(row.line).segments[row.segment].from;
            const qreal x = shown.cursorToX(int(position - segmentStart));
            // A line break, or the end of the text, is as wide as an average character.
            const qreal next = position < end ? shown.cursorToX(int(position + 1 - segmentStart)) : x + m_charWidth;
            return QRectF(
                QPointF(margin + std::min(x, next), top), QPointF(margin + std::max(x, next), top + shown.height()))
                .toRect();
        }
        top += shown.height();
    } while (top < viewport()->height() && nextRow(row));
    return {};
}

qsizetype TextView::positionOnScreen(QPoint point) const
{
    if (!viewport()->rect().contains(point))
        return -1;
    qreal top = 0;
    const std::optional<Row> row = rowAt(point.y(), &top);
    if (!row || point.y() >= top + layoutOf(row->line, row->segment).lineAt(row->row).height())
        return -1;
    return positionAt(*row, point.x());
}

TextView::Row TextView::topRow() const
{
    return rowOf(std::min(m_topStart, m_store.length()));
}

void TextView::setTop(const Row &row)
{
    m_topStart = rowStart(row);
}

void TextView::syncScrollBar()
{
    const Row top = topRow();
    const Line &l = line(top.line);
    qint64 value = rowTable().rowsBefore(top.line) + top.row;
    for (qsizetype k = 0; k < top.segment; ++k)
        value += countedRows(l.segments[k]);
    const qint64 total = rowTable().totalRows();
    const int page = visibleRows();
    QScrollBar *bar = verticalScrollBar();
    m_syncing = true;
    bar->setPageStep(page);
    bar->setRange(0, int(std::clamp<qint64>(total - page, 0, INT_MAX)));
    bar->setValue(int(std::min<qint64>(value, INT_MAX)));
    m_syncing = false;
}

void TextView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    const auto [index, within] = rowTable().lineAtRow(verticalScrollBar()->value());
    const Line &l = line(index);
    qint64 value = within;
    qsizetype k = 0;
    while (k + 1 < qsizetype(l.segments.size()) && value >= countedRows(l.segments[k])) {
        value -= countedRows(l.segments[k]);
        ++k;
    }
    const Segment &piece = l.segments[k];
    if (piece.rows < 0) {
        // Rows not laid out yet: the place the row is estimated at, and its row.
        const qsizetype offset
            = piece.from + qsizetype(double(piece.length) * double(value) / double(countedRows(piece)));
        setTop(rowOf(m_store.lineStart(index) + std::min(offset, l.length)));
    } else {
        setTop({ index, k, int(std::min<qint64>(value, piece.rows - 1)) });
    }
    viewport()->update();
    updateMicroFocus(Qt::ImCursorRectangle);
}

bool TextView::caretOnScreen() const
{
    const Row caret = rowOf(m_caret);
    Row row = topRow();
    bool shown = row == caret;
    for (int i = 1; i < visibleRows() && !shown && nextRow(row); ++i)
        shown = row == caret;
    return shown;
}

void TextView::ensureCaretVisible()
{
    const Row caret = rowOf(m_caret);
    const Row top = topRow();
    const auto before = [](const Row &a, const Row &b) {
        return std::tie(a.line, a.segment, a.row) < std::tie(b.line, b.segment, b.row);
    };
    if (before(caret, top)) {
        setTop(caret);
    } else if (!caretOnScreen()) {
        Row row = caret;
        for (int i = 1; i < visibleRows() && previousRow(row); ++i) { }
        setTop(row);
    }
    syncScrollBar();
    viewport()->update();
}

void TextView::scheduleWrap(qsizetype fromLine)
{
    m_wrapNext = std::min(m_wrapNext, fromLine);
    if (!m_wrapTimer.isActive())
        m_wrapTimer.start();
}

bool TextView::wrapComplete() const
{
    return rowTable().nextUnknown(0) >= m_rowTable.lineCount() && !m_wrapTimer.isActive();
}

void TextView::completeWrap()
{
    m_wrapTimer.stop();
    wrapSome(-1);
}

bool TextView::wrapLine(qsizetype index, const std::function<bool()> &outOfTime)
{
    const qsizetype start = m_store.lineStart(index);
    const qsizetype length = lineEnd(index) - start;
    if (length < segmentLength * 3 / 2 && !m_lines.contains(index)) {
        // One layout, counted and let go.
        m_rowTable.set(index, std::max(1, makeLayout(m_store.text(start, length))->lineCount()), true);
        return true;
    }
    // A long line is laid out a piece at a time from the first whose start is known,
    // its pieces after that moved to where the rows before them end.
    Line &l = line(index);
    while (l.exact < qsizetype(l.segments.size()) || l.segments.back().rows < 0) {
        if (outOfTime()) {
            updateRowCount(index);
            return false;
        }
        const qsizetype k = l.exact - 1;
        l.segments[k].rows = -1;
        settle(index, l, k, true);
        // Only the pieces near the screen keep their layouts.
        l.segments[k].layout.reset();
    }
    updateRowCount(index);
    return true;
}

void TextView::wrapSome(qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    const auto outOfTime = [&clock, budgetNs] { return budgetNs >= 0 && clock.nsecsElapsed() > budgetNs; };
    // A line of printable ASCII whose advances add up to less than the width (with room
    // for kerning) is one row without a layout; other lines are laid out.
    const qreal limit = (wrapWidth() - 1) / 1.05;
    const qsizetype count = m_rowTable.lineCount();
    const qsizetype length = m_store.length();
    while ((m_wrapNext = rowTable().nextUnknown(m_wrapNext)) < count) {
        if (outOfTime()) {
            m_wrapTimer.start();
            syncScrollBar();
            return;
        }
        // The lines from here on that are not known, one pass over their chunks.
        qsizetype position = m_store.lineStart(m_wrapNext);
        TextStore::Chunk chunk;
        const auto unitAt = [this, &chunk](qsizetype at) {
            if (at < chunk.start || at >= chunk.start + chunk.text.size())
                chunk = m_store.chunkAt(at);
            return chunk.text[at - chunk.start].unicode();
        };
        for (int lines = 0; m_wrapNext < count && lines < 1024; ++lines) {
            qreal advance = 0;
            bool plain = true;
            while (position < length) {
                unitAt(position);
                const char16_t *const begin = chunk.text.utf16();
                const char16_t *p = begin + (position - chunk.start);
                const char16_t *const end = begin + chunk.text.size();
                while (p < end && char16_t(*p - 0x20) < 0x5f && advance <= limit)
                    advance += m_asciiAdvance[*p++];
                position = chunk.start + (p - begin);
                if (p < end) {
                    plain = *p == u'\n' || *p == u'\r';
                    break;
                }
            }
            if (plain && advance <= limit) {
                m_rowTable.set(m_wrapNext, 1, true);
                // Past the line break, a CRLF as one.
                if (position < length && unitAt(position++) == u'\r' && position < length && unitAt(position) == u'\n')
                    ++position;
            } else {
                if (!wrapLine(m_wrapNext, outOfTime))
                    break;
                position = -1;
            }
            ++m_wrapNext;
            if (position < 0 || m_wrapNext >= count || m_rowTable.known(m_wrapNext))
                break;
        }
    }
    syncScrollBar();
}

// ---- Painting ----

void TextView::paintEvent(QPaintEvent *)
{
    if (m_layoutWidth != viewport()->width())
        invalidateLayouts();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setPen(palette().color(QPalette::Text));

    const qsizetype selFrom = selStart();
    const qsizetype selTo = selFrom + selLength();
    const Row caret = rowOf(m_caret);
    // Where a drop would put the text, in no line while nothing is dragged over the view.
    const Row dropCaret = m_dropCaret >= 0 ? rowOf(m_dropCaret) : Row { -1, -1, 0 };
    const Row top = topRow();
    const qreal height = viewport()->height();
    Row row = top;
    qreal y = 0;
    bool more = true;
    m_caretWasShown = false;
    while (more && y < height) {
        QTextLayout &layout = layoutOf(row.line, row.segment);
        const Segment &segment = line(row.line).segments[row.segment];
        const qsizetype segmentStart = m_store.lineStart(row.line) + segment.from;
        const qreal firstY = layout.lineAt(row.row).y();
        const QPointF origin(margin, y - firstY);
        // Only the rows of this piece: its layout may hold the start of the next.
        const QTextLine lastRow = layout.lineAt(segment.rows - 1);
        const qreal bottom = y + lastRow.y() + lastRow.height() - firstY;

        QList<QTextLayout::FormatRange> selections;
        const qsizetype from = std::max(selFrom, segmentStart);
        qsizetype to = std::min(selTo, segmentStart + segment.length);
        // A selected line break shows as a highlight past the line's last character: the
        // layout draws one for a range that runs on beyond its text.
        if (segment.from + segment.length == line(row.line).length && selTo > segmentStart + segment.length)
            ++to;
        if (from < to) {
            QTextLayout::FormatRange range;
            range.start = int(from - segmentStart);
            range.length = int(to - from);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(range);
        }
        layout.draw(&painter, origin, selections, QRectF(0, y + 0.5, viewport()->width(), bottom - y - 1));
        if (caret.line == row.line && caret.segment == row.segment) {
            m_caretWasShown
                = m_caretWasShown || (caret.row >= row.row && y + layout.lineAt(caret.row).y() - firstY < height);
            if (m_caretShown && hasFocus() && (m_preedit.isEmpty() || m_preeditCaret >= 0))
                layout.drawCursor(&painter, origin, caretInLayout(segmentStart), 1);
        }
        if (dropCaret.line == row.line && dropCaret.segment == row.segment && m_dropCaret <= m_store.length())
            layout.drawCursor(&painter, origin, int(m_dropCaret - segmentStart), 1);

        // On to the first row of the next piece.
        y = bottom;
        row.row = segment.rows - 1;
        more = nextRow(row);
    }

    // Forget the layouts of lines far from the screen; a long line keeps its pieces.
    const qsizetype keep = 4 * qsizetype(visibleRows()) + 64;
    if (qsizetype(m_lines.size()) > 2 * keep) {
        for (auto it = m_lines.begin(); it != m_lines.end();) {
            if (std::abs(it->first - top.line) <= keep || std::abs(it->first - caret.line) <= keep) {
                ++it;
            } else if (it->second.segments.size() > 1) {
                for (Segment &segment : it->second.segments)
                    segment.layout.reset();
                ++it;
            } else {
                it = m_lines.erase(it);
            }
        }
    }
    // In the lines of the top and of the caret, only the pieces near those on screen and
    // near the caret keep their layouts.
    const auto near = [&](qsizetype index, qsizetype k) {
        const bool shown = (index > top.line || (index == top.line && k >= top.segment - 2))
            && (index < row.line || (index == row.line && k <= row.segment + 2));
        return shown || (index == caret.line && std::abs(k - caret.segment) <= 2);
    };
    if (m_layoutsMade >= m_nextSweep) {
        m_nextSweep = m_layoutsMade + sweepEvery;
        for (const qsizetype index : { top.line, caret.line }) {
            std::vector<Segment> &segments = line(index).segments;
            for (qsizetype k = 0; k < qsizetype(segments.size()); ++k) {
                if (!near(index, k))
                    segments[k].layout.reset();
            }
        }
    }
}

void TextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_layoutWidth != viewport()->width())
        invalidateLayouts();
    // The caret stays on screen when it was, whatever the rows it now takes.
    if (m_caretWasShown)
        ensureCaretVisible();
    else
        syncScrollBar();
}

void TextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        invalidateLayouts();
        if (m_caretWasShown)
            ensureCaretVisible();
    }
}

// ---- Caret and selection ----

qsizetype TextView::snap(qsizetype position) const
{
    // Between the CR and the LF of a CRLF is no place for the caret: it goes before the CR.
    if (position > 0 && position < m_store.length() && m_store.text(position - 1, 2) == u"\r\n")
        return position - 1;
    return position;
}

qsizetype TextView::nextPosition(qsizetype position, bool word) const
{
    const Row row = rowOf(position);
    const Line &l = line(row.line);
    const qsizetype lineStart = m_store.lineStart(row.line);
    if (position - lineStart >= l.length)
        return row.line + 1 < m_store.lineCount() ? m_store.lineStart(row.line + 1) : position;
    const Segment &segment = l.segments[row.segment];
    const int next = layoutOf(row.line, row.segment)
                         .nextCursorPosition(int(position - lineStart - segment.from),
                             word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    return lineStart + segment.from + next;
}

qsizetype TextView::previousPosition(qsizetype position, bool word) const
{
    const qsizetype index = m_store.lineOfPosition(position);
    const qsizetype lineStart = m_store.lineStart(index);
    if (position == lineStart)
        return index > 0 ? lineEnd(index - 1) : position;
    // The segment that holds the character before the caret.
    const Row row = rowOf(position - 1);
    const Segment &segment = line(index).segments[row.segment];
    const int previous = layoutOf(index, row.segment)
                             .previousCursorPosition(int(position - lineStart - segment.from),
                                 word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    return lineStart + segment.from + previous;
}

qsizetype TextView::previousCodePoint(qsizetype position) const
{
    if (position >= 2) {
        const QString two = m_store.text(position - 2, 2);
        if (two == u"\r\n" || (two[0].isHighSurrogate() && two[1].isLowSurrogate()))
            return position - 2;
    }
    return position - 1;
}

void TextView::wordAt(qsizetype position, qsizetype *from, qsizetype *to) const
{
    const Row row = rowOf(position);
    const Segment &segment = line(row.line).segments[row.segment];
    const qsizetype segmentStart = m_store.lineStart(row.line) + segment.from;
    const QString text = m_store.text(segmentStart, segment.length);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    // At the end of a line the word is the one before the caret.
    const qsizetype offset = std::max<qsizetype>(0, std::min(position - segmentStart, text.size() - 1));
    words.setPosition(offset);
    qsizetype start = words.isAtBoundary() ? offset : words.toPreviousBoundary();
    words.setPosition(offset);
    qsizetype end = words.toNextBoundary();
    if (end < 0)
        end = text.size();
    if (start < 0)
        start = 0;
    *from = segmentStart + start;
    *to = segmentStart + end;
}

void TextView::moveCaret(qsizetype position, bool select, bool keepX)
{
    const qsizetype oldAnchor = m_anchor;
    const qsizetype oldCaret = m_caret;
    m_caret = position;
    if (!select)
        m_anchor = position;
    if (!keepX)
        m_desiredX = -1;
    restartBlink();
    ensureCaretVisible();
    updateMicroFocus();
    if (oldAnchor != m_anchor || oldCaret != m_caret)
        emit selectionChanged();
    if (!heard())
        return;
    if (oldCaret != m_caret) {
        QAccessibleTextCursorEvent moved(this, int(m_caret));
        accessibilitySink(&moved);
    }
    if ((oldAnchor != m_anchor || oldCaret != m_caret) && (oldAnchor != oldCaret || m_anchor != m_caret)) {
        QAccessibleTextSelectionEvent selected(this, int(selStart()), int(selStart() + selLength()));
        selected.setCursorPosition(int(m_caret));
        accessibilitySink(&selected);
    }
}

bool TextView::moveByKey(QKeyEvent *event)
{
    for (const Move &move : moves) {
        const bool select = event->matches(move.select);
        if (!select && !event->matches(move.move))
            continue;
        qsizetype target = m_caret;
        bool keepX = false;
        switch (move.move) {
        case QKeySequence::MoveToNextChar:
            target = m_anchor != m_caret && !select ? std::max(m_anchor, m_caret) : nextPosition(m_caret, false);
            break;
        case QKeySequence::MoveToPreviousChar:
            target = m_anchor != m_caret && !select ? std::min(m_anchor, m_caret) : previousPosition(m_caret, false);
            break;
        case QKeySequence::MoveToNextWord:
            target = nextPosition(m_caret, true);
            break;
        case QKeySequence::MoveToPreviousWord:
            target = previousPosition(m_caret, true);
            break;
        case QKeySequence::MoveToNextLine:
        case QKeySequence::MoveToPreviousLine:
        case QKeySequence::MoveToNextPage:
        case QKeySequence::MoveToPreviousPage: {
            const bool down = move.move == QKeySequence::MoveToNextLine || move.move == QKeySequence::MoveToNextPage;
            const bool page
                = move.move == QKeySequence::MoveToNextPage || move.move == QKeySequence::MoveToPreviousPage;
            if (m_desiredX < 0)
                m_desiredX = xOf(m_caret);
            Row row = rowOf(m_caret);
            const int steps = page ? visibleRows() : 1;
            int moved = 0;
            while (moved < steps && (down ? nextRow(row) : previousRow(row)))
                ++moved;
            if (moved == 0) {
                target = down ? m_store.length() : 0;
                break;
            }
            target = positionAt(row, m_desiredX);
            keepX = true;
            if (page) {
                // The page moves with the caret, so the caret keeps its place on screen.
                Row top = topRow();
                for (int i = 0; i < moved && (down ? nextRow(top) : previousRow(top)); ++i) { }
                setTop(top);
            }
            break;
        }
        case QKeySequence::MoveToStartOfLine:
            target = rowStart(rowOf(m_caret));
            break;
        case QKeySequence::MoveToEndOfLine:
            target = rowEnd(rowOf(m_caret));
            break;
        case QKeySequence::MoveToStartOfDocument:
            target = 0;
            break;
        case QKeySequence::MoveToEndOfDocument:
            target = m_store.length();
            break;
        default:
            break;
        }
        moveCaret(target, select, keepX);
        if (select)
            updatePrimarySelection();
        return true;
    }
    return false;
}

std::pair<qsizetype, qsizetype> TextView::linesTouched(qsizetype position, qsizetype length) const
{
    // The line before may change too: a CR at its end and an LF put after it are one break.
    const qsizetype edited = m_store.lineOfPosition(position);
    const qsizetype first = edited > 0 && position == m_store.lineStart(edited) ? edited - 1 : edited;
    return { first, m_store.lineOfPosition(std::min(position + length, m_store.length())) };
}

void TextView::edit(qsizetype position, qsizetype length, QStringView text, EditKind kind)
{
    // What a screen reader is told the edit took out: read only while one listens.
    const QString removed = heard() ? m_store.text(position, length) : QString();
    Change change = beginChange(position, length);
    m_history.edit(position, length, text, kind);
    endChange(change, text.size());
    announceEdit(position, removed, text.size());
}

TextView::Change TextView::beginChange(qsizetype position, qsizetype length)
{
    rowTable();
    Change change;
    change.position = position;
    change.removed = std::clamp<qsizetype>(length, 0, m_store.length() - position);
    std::tie(change.first, change.last) = linesTouched(position, change.removed);
    change.linesBefore = m_store.lineCount();
    // A long line keeps the layouts of its pieces away from the edit. (At the start of a
    // line after the first, the edit may join the line break before: the line goes.)
    const qsizetype edited = m_store.lineOfPosition(position);
    change.offset = position - m_store.lineStart(edited);
    if (auto found = m_lines.find(edited);
        (change.offset > 0 || edited == 0) && found != m_lines.end() && found->second.segments.size() > 1)
        change.kept = std::move(found->second);
    return change;
}

void TextView::endChange(Change &change, qsizetype added)
{
    const qsizetype delta = m_store.lineCount() - change.linesBefore;
    std::unordered_map<qsizetype, Line> kept;
    for (auto &[index, entry] : m_lines) {
        if (index < change.first)
            kept.emplace(index, std::move(entry));
        else if (index > change.last)
            kept.emplace(index + delta, std::move(entry));
    }
    m_lines = std::move(kept);
    const qsizetype touched = change.last - change.first + 1;
    m_rowTable.replace(change.first, touched, touched + delta);
    if (change.kept) {
        editLine(change.first, *change.kept, change, added);
        m_lines[change.first] = std::move(*change.kept);
        updateRowCount(change.first);
    }

    // The top row stays on the text it showed.
    if (m_topStart >= change.position + change.removed)
        m_topStart += added - change.removed;
    else if (m_topStart > change.position)
        m_topStart = change.position;
    scheduleWrap(change.first);
    emit textChanged();
}

// Tells a screen reader what an edit at position took out and put in, both in the exact
// text's characters.
void TextView::announceEdit(qsizetype position, const QString &removed, qsizetype insertedLength)
{
    if (!heard())
        return;
    const QString inserted = spokenText(m_store.text(position, insertedLength));
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, int(position), inserted);
        accessibilitySink(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, int(position), spokenText(removed));
        accessibilitySink(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, int(position), spokenText(removed), inserted);
        accessibilitySink(&event);
    }
}

void TextView::setAccessibilitySink(void (*sink)(QAccessibleEvent *event))
{
    accessibilitySink = sink ? sink : QAccessible::updateAccessibility;
}

bool TextView::heard() const
{
    return m_heard || QAccessible::isActive();
}

void TextView::replaceRange(qsizetype position, qsizetype length, QStringView text)
{
    if (m_locked)
        return;
    const qsizetype from = snap(std::clamp<qsizetype>(position, 0, m_store.length()));
    m_anchor = from;
    m_caret = snap(std::clamp<qsizetype>(position + std::max<qsizetype>(0, length), from, m_store.length()));
    replaceSelection(text, EditKind::Other);
}

void TextView::replaceSelection(QStringView text, EditKind kind)
{
    const qsizetype start = selStart();
    edit(start, selLength(), text, kind);
    // A CR put in front of an LF makes one CRLF with it: the caret goes after the break.
    // A deletion that brings a CR and an LF together leaves the caret before the break.
    const qsizetype end = start + text.size();
    moveCaret(snap(end) == end || !text.endsWith(u'\r') ? snap(end) : end + 1, false);
}

bool TextView::editByKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool hasSelection = m_anchor != m_caret;
    if (event->key() == Qt::Key_Backspace && !(modifiers & Qt::ControlModifier)) {
        if (hasSelection)
            replaceSelection({}, EditKind::Other);
        else if (m_caret > 0) {
            const qsizetype from = previousCodePoint(m_caret);
            edit(from, m_caret - from, {}, EditKind::Erasing);
            moveCaret(snap(from), false);
        }
        return true;
    }
    if (event->matches(QKeySequence::Delete)) {
        if (hasSelection)
            replaceSelection({}, EditKind::Other);
        else if (m_caret < m_store.length()) {
            const qsizetype to = nextPosition(m_caret, false);
            edit(m_caret, to - m_caret, {}, EditKind::Erasing);
            moveCaret(snap(m_caret), false);
        }
        return true;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)) {
        if (!hasSelection) {
            const bool back = event->matches(QKeySequence::DeleteStartOfWord);
            m_anchor = back ? previousPosition(m_caret, true) : nextPosition(m_caret, true);
        }
        replaceSelection({}, EditKind::Other);
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        replaceSelection(m_enterBreak, EditKind::Typing);
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (isRedoKey(event)) {
        redo();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (isTypedText(event)) {
        replaceSelection(event->text(), EditKind::Typing);
        return true;
    }
    return false;
}

void TextView::undo()
{
    if (const std::optional<UndoHistory::Span> span = m_history.nextUndo())
        takeStep(*span, [this] { return m_history.undo(); });
}

void TextView::redo()
{
    if (const std::optional<UndoHistory::Span> span = m_history.nextRedo())
        takeStep(*span, [this] { return m_history.redo(); });
}

void TextView::takeStep(UndoHistory::Span span, const std::function<std::optional<qsizetype>()> &step)
{
    const QString removed = heard() ? m_store.text(span.position, span.length) : QString();
    Change change = beginChange(span.position, span.length);
    const qsizetype kept = m_store.length() - change.removed;
    if (const std::optional<qsizetype> caret = step()) {
        endChange(change, m_store.length() - kept);
        announceEdit(span.position, removed, m_store.length() - kept);
        moveCaret(snap(*caret), false);
    } else if (change.kept) {
        m_lines[change.first] = std::move(*change.kept);
    }
}

void TextView::copy() const
{
    if (m_anchor != m_caret)
        QGuiApplication::clipboard()->setText(selText());
}

void TextView::cut()
{
    if (m_locked || m_anchor == m_caret)
        return;
    copy();
    replaceSelection({}, EditKind::Other);
}

void TextView::paste()
{
    if (m_locked)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        replaceSelection(text, EditKind::Other);
}

void TextView::selectAll()
{
    m_anchor = 0;
    moveCaret(m_store.length(), true);
    updatePrimarySelection();
}

QMenu *TextView::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    const bool selected = m_anchor != m_caret;
    const auto add = [menu](const char *text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        // Qt's own text fields name these, so their translations are Qt's.
        QAction *action = menu->addAction(QCoreApplication::translate("QWidgetTextControl", text), slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    add("&Undo", QKeySequence::Undo, !m_locked && m_history.canUndo(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, !m_locked && m_history.canRedo(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, !m_locked && selected, [this] { cut(); });
    add("&Copy", QKeySequence::Copy, selected, [this] { copy(); });
    add("&Paste", QKeySequence::Paste, !m_locked && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add("Delete", QKeySequence::Delete, !m_locked && selected, [this] { replaceSelection({}, EditKind::Other); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !m_store.isEmpty(), [this] { selectAll(); });
    return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

void TextView::updatePrimarySelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_anchor != m_caret)
        clipboard->setText(selText(), QClipboard::Selection);
}

// ---- Keys ----

bool TextView::isReserved(const QKeyEvent *event) const
{
    return m_reserved.matches(event);
}

bool TextView::handlesKey(const QKeyEvent *event) const
{
    // Text typed with Alt is a menu's access key first (Alt+F opens File); it is typed
    // only when no shortcut takes it.
    if (isTypedText(event) && !(event->modifiers() & Qt::AltModifier))
        return true;
    if (isRedoKey(event) || event->key() == Qt::Key_Backspace)
        return true;
    for (const Move &move : moves) {
        if (event->matches(move.move) || event->matches(move.select))
            return true;
    }
    return std::any_of(std::begin(editKeys), std::end(editKeys), [event](auto key) { return event->matches(key); });
}

bool TextView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting keeps a key from the window's shortcuts; refusing hands it to them.
        if (isClipboardKey(key) || (!isReserved(key) && handlesKey(key))) {
            key->accept();
            return true;
        }
        if (isReserved(key)) {
            key->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab is a character here, not a move to the next control.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    // Reached only when the window's shortcut for the key is disabled; it is still the
    // window's key.
    if (isReserved(event)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    if (moveByKey(event)) {
        event->accept();
        return;
    }
    if (m_locked || m_load) {
        // Claimed from the window's shortcuts, so they end here, doing nothing.
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
            event->accept();
        else
            event->ignore();
        return;
    }
    if (editByKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- Input methods ----

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_locked || m_load) {
        event->ignore();
        return;
    }
    const qsizetype base = inputMethodStretch().first;
    if (event->replacementLength() > 0 || !event->commitString().isEmpty()) {
        // The selection goes, then the replacement, counted from where the selection
        // started, takes the commit string: all one edit, keeping the text between them.
        const qsizetype at = selStart();
        const qsizetype selected = selLength();
        const qsizetype length = m_store.length();
        const qsizetype replaceFrom = std::clamp<qsizetype>(at + event->replacementStart(), 0, length - selected);
        const qsizetype replaceTo
            = std::clamp<qsizetype>(replaceFrom + event->replacementLength(), replaceFrom, length - selected);
        const qsizetype from = std::min(replaceFrom, at);
        const qsizetype to = std::max(replaceTo, at) + selected;
        const QString after = replaceFrom > at ? m_store.text(at + selected, replaceFrom - at) : QString();
        const QString before = replaceTo < at ? m_store.text(replaceTo, at - replaceTo) : QString();
        if (to > from || !event->commitString().isEmpty()) {
            edit(from, to - from, after + event->commitString() + before, EditKind::Typing);
            const qsizetype end = replaceFrom > at ? at : from + event->commitString().size();
            moveCaret(snap(end) == end ? end : end + 1, false);
        }
    }
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        // Set in the terms of the stretch the input method was told about.
        const qsizetype anchor = std::clamp<qsizetype>(base + attribute.start, 0, m_store.length());
        m_anchor = snap(anchor);
        moveCaret(snap(std::clamp<qsizetype>(anchor + attribute.length, 0, m_store.length())), true);
    }
    // The caret shows inside the text being composed, where the input method puts it,
    // and the text in the formats it gives (an underline, the part being converted).
    m_preeditCaret = int(event->preeditString().size());
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCaret = attribute.length > 0 ? attribute.start : -1;
        const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
        if (attribute.type == QInputMethodEvent::TextFormat && format.isValid())
            formats.append({ attribute.start, attribute.length, format });
    }
    viewport()->update();
    if (event->preeditString() != m_preedit || formats != m_preeditFormats) {
        m_preedit = event->preeditString();
        m_preeditFormats = std::move(formats);
        const Row caret = rowOf(m_caret);
        line(caret.line).segments[caret.segment].layout.reset();
        viewport()->update();
    }
    event->accept();
}

// The caret's place in the layout of the segment that starts at segmentStart: inside
// the text being composed, if any.
int TextView::caretInLayout(qsizetype segmentStart) const
{
    return int(m_caret - segmentStart) + (m_preedit.isEmpty() ? 0 : std::max(0, m_preeditCaret));
}

std::pair<qsizetype, qsizetype> TextView::inputMethodStretch() const
{
    const qsizetype index = m_store.lineOfPosition(m_caret);
    const qsizetype lineStart = m_store.lineStart(index);
    qsizetype from = std::max(lineStart, m_caret - inputMethodReach);
    qsizetype to = std::min(lineEnd(index), m_caret + inputMethodReach);
    // Neither end cuts a surrogate pair in two.
    if (from > lineStart && m_store.text(from, 1).front().isLowSurrogate())
        ++from;
    if (to > m_caret && m_store.text(to - 1, 1).front().isHighSurrogate())
        --to;
    return { from, to };
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !m_locked;
    case Qt::ImReadOnly:
        return m_locked;
    case Qt::ImHints:
        return int(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        // The caret's place in widget coordinates; nothing while it is off screen.
        const qsizetype position = query == Qt::ImCursorRectangle ? m_caret : m_anchor;
        const QRect box = characterRect(position);
        if (box.isNull())
            return QRect();
        qreal x = xOf(position);
        if (position == m_caret && !m_preedit.isEmpty()) {
            const Row row = rowOf(m_caret);
            const qsizetype segmentStart = m_store.lineStart(row.line) + line(row.line).segments[row.segment].from;
            x = margin + layoutOf(row.line, row.segment).lineAt(row.row).cursorToX(caretInLayout(segmentStart));
        }
        return QRectF(x, box.top(), 1, box.height()).translated(viewport()->pos()).toRect();
    }
    case Qt::ImTextBeforeCursor: {
        // As much before (after) the caret as an input method is told about on its line,
        // here across line breaks, as Qt's text fields do.
        qsizetype from = std::max<qsizetype>(0, m_caret - inputMethodReach);
        if (from > 0 && (m_store.text(from, 1).front().isLowSurrogate() || snap(from) != from))
            ++from;
        return m_store.text(from, m_caret - from);
    }
    case Qt::ImTextAfterCursor: {
        qsizetype to = std::min(m_store.length(), m_caret + inputMethodReach);
        if (to > m_caret && to < m_store.length()
            && (m_store.text(to - 1, 1).front().isHighSurrogate() || snap(to) != to))
            --to;
        return m_store.text(m_caret, to - m_caret);
    }
    default:
        break;
    }
    const auto [from, to] = inputMethodStretch();
    const qsizetype caret = m_caret - from;
    const qsizetype anchor = std::clamp<qsizetype>(m_anchor - from, 0, to - from);
    switch (query) {
    case Qt::ImSurroundingText:
        return m_store.text(from, to - from);
    case Qt::ImCursorPosition:
        return int(caret);
    case Qt::ImAnchorPosition:
        return int(anchor);
    case Qt::ImCurrentSelection:
        return m_store.text(from + std::min(caret, anchor), std::abs(caret - anchor));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- Mouse ----

void TextView::mousePressEvent(QMouseEvent *event)
{
    const qsizetype position = snap(positionAt(event->position()));
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !m_locked) {
            const QString text = clipboard->text(QClipboard::Selection);
            moveCaret(position, false);
            if (!text.isEmpty())
                replaceSelection(text, EditKind::Other);
        }
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_tripleClick.isActive()
        && (event->position() - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        // A third click selects the line with its break.
        const qsizetype index = m_store.lineOfPosition(position);
        m_anchor = m_store.lineStart(index);
        moveCaret(lineEnd(index) + lineBreakLength(index), true);
        updatePrimarySelection();
        m_tripleClick.stop();
        event->accept();
        return;
    }
    if (!(event->modifiers() & Qt::ShiftModifier) && onSelection(event->position())) {
        m_mightDrag = true;
        m_pressPoint = event->position();
        event->accept();
        return;
    }
    moveCaret(position, event->modifiers() & Qt::ShiftModifier);
    m_dragging = true;
    event->accept();
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    if (m_mightDrag) {
        if ((event->position() - m_pressPoint).manhattanLength() > QApplication::startDragDistance()) {
            m_mightDrag = false;
            startDrag();
        }
        return;
    }
    if (!m_dragging)
        return;
    QPointF point = event->position();
    // Beyond the edge the view scrolls towards the pointer, on a timer, while it stays.
    autoScrollTowards(point);
    extendSelectionTo(point);
}

void TextView::extendSelectionTo(QPointF point)
{
    // Beyond an edge the selection ends on the first or the last whole line on screen.
    const qreal bottom = std::min<qreal>(viewport()->height(), visibleRows() * rowHeight()) - 1;
    point.setY(std::clamp<qreal>(point.y(), 0, bottom));
    moveCaret(snap(positionAt(point)), true);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_mightDrag) {
        // A click inside the selection, without a drag, places the caret.
        m_mightDrag = false;
        moveCaret(snap(positionAt(event->position())), false);
    }
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        m_autoScroll.stop();
        updatePrimarySelection();
    }
    event->accept();
}

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    qsizetype from = 0;
    qsizetype to = 0;
    wordAt(snap(positionAt(event->position())), &from, &to);
    m_anchor = from;
    moveCaret(to, true);
    updatePrimarySelection();
    m_tripleClickPoint = event->position();
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
    m_dragging = false;
    event->accept();
}

// ---- Drag and drop ----

void TextView::setDragRunner(DragRunner runner)
{
    dragRunner = runner;
}

// Whether point is on selected text, the drawn break after it included.
bool TextView::onSelection(QPointF point) const
{
    if (m_anchor == m_caret)
        return false;
    const qsizetype position = positionOnScreen(point.toPoint());
    if (position < selStart() || position > selStart() + selLength())
        return false;
    // The point is on the character before the position or on the one after it.
    const auto on = [&point, this](qsizetype character) {
        return characterRect(character).adjusted(-1, 0, 1, 0).contains(point.toPoint());
    };
    return on(std::max(selStart(), previousCodePoint(position)))
        || (position < selStart() + selLength() && on(position));
}

void TextView::startDrag()
{
    const Range dragged { selStart(), selStart() + selLength() };
    auto *data = new QMimeData;
    data->setText(selText());
    QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(data);
    // Locked text can be copied out, not moved.
    const Qt::DropActions actions = m_locked ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    const Qt::DropAction proposed = m_locked ? Qt::CopyAction : Qt::MoveAction;
    m_dragged = dragged;
    const Qt::DropAction done = dragRunner ? dragRunner(drag, actions, proposed) : drag->exec(actions, proposed);
    // A drop on this view has moved the text itself; a move elsewhere takes it out here.
    if (done == Qt::MoveAction && m_dragged && !m_locked) {
        edit(dragged.from, dragged.to - dragged.from, {}, EditKind::Other);
        moveCaret(snap(dragged.from), false);
    }
    m_dragged.reset();
    if (drag)
        drag->deleteLater();
}

bool TextView::acceptsDrop(const QMimeData *data) const
{
    return !m_locked && !m_load && data && data->hasText();
}

void TextView::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TextView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    const qsizetype at = snap(positionAt(event->position()));
    if (at != m_dropCaret) {
        m_dropCaret = at;
        viewport()->update();
    }
    autoScrollTowards(event->position());
    event->acceptProposedAction();
}

void TextView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropCaret = -1;
    m_autoScroll.stop();
    viewport()->update();
    event->accept();
}

void TextView::dropEvent(QDropEvent *event)
{
    m_dropCaret = -1;
    m_autoScroll.stop();
    viewport()->update();
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    const qsizetype at = snap(positionAt(event->position()));
    const std::optional<Range> dragged = std::exchange(m_dragged, std::nullopt);
    const bool move = dragged && event->dropAction() == Qt::MoveAction;
    // A drop back inside the dragged text changes nothing, nor does a move to either
    // of its ends.
    const bool inside = dragged && at >= dragged->from && at <= dragged->to;
    if (inside && (move || (at > dragged->from && at < dragged->to))) {
        event->acceptProposedAction();
        return;
    }
    if (move) {
        moveText(dragged->from, dragged->to, at);
    } else if (const QString text = event->mimeData()->text(); !text.isEmpty()) {
        m_anchor = m_caret = at;
        replaceSelection(text, EditKind::Other);
    }
    event->acceptProposedAction();
}

// Moves the text from..to to at, outside it, as one edit of the stretch between them.
void TextView::moveText(qsizetype from, qsizetype to, qsizetype at)
{
    const QString moved = m_store.text(from, to - from);
    qsizetype end = 0;
    if (at > to) {
        edit(from, at - from, m_store.text(to, at - to) + moved, EditKind::Other);
        end = at;
    } else {
        edit(at, to - at, moved + m_store.text(at, from - at), EditKind::Other);
        end = at + moved.size();
    }
    moveCaret(snap(end) == end ? end : end + 1, false);
}

// Starts or stops the scrolling for a pointer at point: a selection drag scrolls while
// it is beyond the top or bottom edge, a drag over the view while it is near one.
void TextView::autoScrollTowards(QPointF point)
{
    m_autoScrollPoint = point;
    const qreal band = m_dragging ? 0 : std::min<qreal>(viewport()->height() / 3.0, 20);
    const bool scrolls = point.y() < band || point.y() >= viewport()->height() - band;
    if (!scrolls)
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(100, Qt::PreciseTimer, this);
}

void TextView::autoScrollStep()
{
    const qreal band = m_dragging ? 0 : std::min<qreal>(viewport()->height() / 3.0, 20);
    const qreal above = band - m_autoScrollPoint.y();
    const qreal below = m_autoScrollPoint.y() - (viewport()->height() - 1 - band);
    const qreal distance = std::max(above, below);
    if (distance <= 0 || (!m_dragging && m_dropCaret < 0)) {
        m_autoScroll.stop();
        return;
    }
    // One display line a step, the steps quicker the further out the pointer is.
    const qreal far = std::max<qreal>(distance, 7);
    m_autoScroll.start(int(4900 / (far * far)), Qt::PreciseTimer, this);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + (above > below ? -1 : 1));
    if (m_dragging) {
        extendSelectionTo(m_autoScrollPoint);
    } else {
        m_dropCaret = snap(positionAt(m_autoScrollPoint));
        viewport()->update();
    }
}

// ---- Focus and the caret's blink ----

void TextView::restartBlink()
{
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update();
}

void TextView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
}

void TextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update();
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else if (event->timerId() == m_autoScroll.timerId()) {
        autoScrollStep();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace scribix::textview
