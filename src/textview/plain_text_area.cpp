// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plain_text_area.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

namespace scribix::platform {

namespace {

// The char-format property of a block separator that names the line break it stands for.
constexpr int breakProperty = QTextFormat::UserProperty + 0x5C1;

// Qt lays out a whole block for each keystroke in it, about 0.25 us a character on
// this kind of machine, so 200 000 characters take some 50 ms: longer lines are shown
// in pieces of pieceLength (some 10 ms), each cut after a space within spaceSearch
// characters where there is one, so that a word stays whole.
constexpr qsizetype longLine = 200000;
constexpr qsizetype pieceLength = qsizetype(1) << 15;
constexpr qsizetype spaceSearch = 1024;

// The parts of a load: characters counted per step, and put into the document per step
// (some 40 ms of Qt's work each on this kind of machine).
constexpr qsizetype scanChunk = qsizetype(1) << 23;
constexpr qsizetype insertChunk = qsizetype(1) << 19;
// The share of a load's time that counting takes.
constexpr double scanShare = 0.02;

// A cheap first test for the scans over whole texts: most characters fail it at once.
inline bool mayStartBreak(char16_t c)
{
    return c <= u'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// Where the pieces of the line text[from, to) start, when it is long.
void appendPieceStarts(QStringView text, qsizetype from, qsizetype to, std::vector<qsizetype> &starts)
{
    if (to - from <= longLine)
        return;
    for (qsizetype start = from; to - start > pieceLength;) {
        qsizetype cut = start + pieceLength;
        for (qsizetype i = cut; i > cut - spaceSearch; --i) {
            if (text[i - 1] == u' ' || text[i - 1] == u'\t') {
                cut = i;
                break;
            }
        }
        if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
            --cut;
        starts.push_back(cut);
        start = cut;
    }
}

bool hasBreak(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
    });
}

} // namespace

// Reads the kind of the separator in front of a block. Separators share very few
// formats, so remembering the last format index answers nearly every lookup.
class PlainTextArea::BreakReader
{
public:
    explicit BreakReader(LineBreak defaultBreak)
        : m_default(defaultBreak)
    {
    }

    LineBreak before(const QTextBlock &block)
    {
        const int index = block.charFormatIndex();
        if (index != m_index) {
            m_index = index;
            const int kind = block.charFormat().intProperty(breakProperty);
            m_kind = kind > 0 && kind < breakKinds ? static_cast<LineBreak>(kind) : m_default;
        }
        return m_kind;
    }

private:
    LineBreak m_default;
    int m_index = -1;
    LineBreak m_kind = LineBreak::None;
};

// The line breaks of a text, counted by kind, and where its long lines are cut into
// pieces; taken in parts for a load.
struct PlainTextArea::Census {
    qsizetype counts[breakKinds] = {};
    qsizetype breaks = 0;
    LineBreak first = LineBreak::None;
    std::vector<qsizetype> pieceStarts;
    qsizetype scanned = 0;
    qsizetype lineStart = 0;

    // Counts on up to index to, or just past it when a CRLF straddles it.
    void scan(QStringView text, qsizetype to)
    {
        qsizetype i = scanned;
        for (; i < to; ++i) {
            if (!mayStartBreak(text[i].unicode()))
                continue;
            qsizetype length = 1;
            const LineBreak kind = breakAt(text, i, &length);
            if (kind == LineBreak::None)
                continue;
            ++counts[static_cast<int>(kind)];
            ++breaks;
            if (first == LineBreak::None && (kind == LineBreak::CrLf || kind == LineBreak::Lf || kind == LineBreak::Cr))
                first = kind;
            appendPieceStarts(text, lineStart, i, pieceStarts);
            i += length - 1;
            lineStart = i + 1;
        }
        scanned = i;
        if (scanned >= text.size())
            appendPieceStarts(text, lineStart, text.size(), pieceStarts);
    }
};

// Fills a new document on display while the previous one waits aside, so that the
// window paints between the parts and a cancelled load costs only the re-display of
// the previous document. Filling the document shown, rather than handing over one
// built elsewhere, spares the walk over every block that QPlainTextEdit makes when
// it is given a full document (a second or more for 100 MB, and a layout object for
// every block).
//
// The parts are joined into the whole text once they are all in.
class PlainTextArea::Load final : public TextLoad
{
public:
    explicit Load(PlainTextArea &area)
        : m_area(&area)
    {
        area.m_load = this;
    }

    void setPart(qsizetype index, QList<QString> pieces) override
    {
        const std::lock_guard lock(m_partsMutex);
        m_parts[index] = std::move(pieces);
    }

    void complete(qsizetype count) override
    {
        const std::lock_guard lock(m_partsMutex);
        qsizetype size = 0;
        for (const auto &[index, pieces] : m_parts) {
            if (index < count) {
                for (const QString &piece : pieces)
                    size += piece.size();
            }
        }
        m_text.reserve(size);
        for (auto &[index, pieces] : m_parts) {
            if (index < count) {
                for (const QString &piece : pieces)
                    m_text.append(piece);
            }
            pieces.clear();
        }
        m_parts.clear();
        m_completed = true;
    }

    ~Load() override
    {
        if (!m_done && m_area)
            restore();
        delete m_previous;
    }

    bool step() override
    {
        if (m_done)
            return true;
        // A load that never got its parts (another text was set meanwhile) ends empty-handed.
        if (!m_completed) {
            detach();
            return true;
        }
        m_area->m_incomingText = &m_text;
        {
            // Listeners outside hear of the new text once, when it is complete.
            const QSignalBlocker quiet(m_area);
            const QScopedValueRollback<bool> own(m_area->m_ownEdit, true);
            if (!m_scanned) {
                m_census.scan(m_text, std::min(m_text.size(), m_census.scanned + scanChunk));
                m_scanned = m_census.scanned >= m_text.size();
                if (!m_scanned)
                    return false;
            }
            if (!m_document)
                begin();
            insertNext();
            if (m_inserted < m_text.size())
                return false;
            finish();
        }
        emit m_area->textChanged();
        return true;
    }

    double progress() const override
    {
        if (m_done || m_text.isEmpty())
            return 1;
        const auto share
            = [this](qsizetype done) { return double(std::min(done, m_text.size())) / double(m_text.size()); };
        return scanShare * share(m_census.scanned) + (1 - scanShare) * share(m_inserted);
    }

    // The text area goes away first: it takes the new document with it.
    void orphan()
    {
        m_area = nullptr;
        m_done = true;
    }

private:
    void begin()
    {
        PlainTextArea &area = *m_area;
        m_previous = area.document();
        const QTextCursor cursor = area.textCursor();
        m_saved = { area.m_defaultBreak, area.m_enterBreak, cursor.anchor(), cursor.position(),
            area.verticalScrollBar()->value() };
        // The previous exact text can be built again from its document: memory is
        // short while two documents are held.
        area.m_text = QString();
        area.m_textValid = false;

        area.m_enterBreak = m_census.first != LineBreak::None ? m_census.first : LineBreak::CrLf;
        // The most common kind goes unmarked, so a file with one kind of break costs no
        // work per line beyond Qt's own.
        LineBreak common = area.m_enterBreak;
        for (int kind = static_cast<int>(LineBreak::CrLf); kind <= static_cast<int>(LineBreak::FrameEnd); ++kind) {
            if (m_census.counts[kind] > m_census.counts[static_cast<int>(common)])
                common = static_cast<LineBreak>(kind);
        }
        area.m_defaultBreak = common;
        m_uniform = m_census.counts[static_cast<int>(common)] == m_census.breaks;

        m_document = area.newDocument();
        // QPlainTextEdit deletes the document it replaces when it owns it.
        m_previous->setParent(nullptr);
        area.unwatch(m_previous);
        area.watch(m_document);
        area.m_starts.assign(1, { 0, 0 });
        // What shows meanwhile is the previous text: nothing of the new one is drawn
        // until it is complete.
        area.setUpdatesEnabled(false);
        area.setDocument(m_document);
        m_cursor = QTextCursor(m_document);
    }

    void insertNext()
    {
        const qsizetype size = m_text.size();
        qsizetype end = std::min(size, m_inserted + insertChunk);
        // A part never ends between the CR and LF of a break, nor inside a surrogate pair.
        if (end < size && (m_text[end - 1] == u'\r' || m_text[end - 1].isHighSurrogate()))
            ++end;
        const QTextCharFormat plain;
        const QTextBlockFormat blockFormat;
        m_cursor.beginEditBlock();
        if (m_uniform) {
            // Every break is of the unmarked kind: Qt splits the text itself, and only
            // the pieces of long lines need a separator of their own.
            qsizetype from = m_inserted;
            const std::vector<qsizetype> &pieces = m_census.pieceStarts;
            for (; m_nextPiece < pieces.size() && pieces[m_nextPiece] < end; ++m_nextPiece) {
                m_cursor.insertText(m_text.mid(from, pieces[m_nextPiece] - from), plain);
                m_cursor.insertBlock(blockFormat, m_area->breakFormat(plain, LineBreak::Continuation));
                from = pieces[m_nextPiece];
            }
            m_cursor.insertText(m_text.mid(from, end - from), plain);
        } else {
            m_area->insertRange(
                m_cursor, m_text, m_inserted, end, m_census.pieceStarts, m_nextPiece, plain, blockFormat);
        }
        m_cursor.endEditBlock();
        m_inserted = end;
    }

    void finish()
    {
        PlainTextArea &area = *m_area;
        m_document->setUndoRedoEnabled(m_previous->isUndoRedoEnabled());
        m_document->setModified(false);
        area.setTextCursor(QTextCursor(m_document));
        area.m_text = m_text;
        area.m_textValid = true;
        area.setUpdatesEnabled(true);
        detach();
        delete m_previous;
        m_previous = nullptr;
    }

    void restore()
    {
        PlainTextArea &area = *m_area;
        if (m_document) {
            area.unwatch(m_document);
            area.watch(m_previous);
            m_previous->setParent(&area);
            area.setDocument(m_previous);
            area.m_defaultBreak = m_saved.defaultBreak;
            area.m_enterBreak = m_saved.enterBreak;
            area.m_starts.assign(1, { 0, 0 });
            QTextCursor cursor(m_previous);
            cursor.setPosition(m_saved.anchor);
            cursor.setPosition(m_saved.position, QTextCursor::KeepAnchor);
            area.setTextCursor(cursor);
            area.verticalScrollBar()->setValue(m_saved.scroll);
            area.setUpdatesEnabled(true);
            m_previous = nullptr;
            delete m_document;
        }
        detach();
    }

    void detach()
    {
        m_area->m_load = nullptr;
        m_area->m_incomingText = nullptr;
        m_done = true;
    }

    struct Saved {
        LineBreak defaultBreak;
        LineBreak enterBreak;
        int anchor;
        int position;
        int scroll;
    };

    PlainTextArea *m_area;
    std::mutex m_partsMutex;
    std::map<qsizetype, QList<QString>> m_parts;
    bool m_completed = false;
    QString m_text;
    Census m_census;
    bool m_scanned = false;
    bool m_uniform = false;
    bool m_done = false;
    // The document shown before, owned here until the new one is complete.
    QTextDocument *m_previous = nullptr;
    QTextDocument *m_document = nullptr;
    QTextCursor m_cursor;
    qsizetype m_inserted = 0;
    std::size_t m_nextPiece = 0;
    Saved m_saved {};
};

PlainTextArea::PlainTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Wrapping at the widget width is what lets every line, wrapped parts included, be
    // aligned inside the visible width; without it a centred long line starts left of 0.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_starts.push_back({ 0, 0 });
    watch(document());
}

PlainTextArea::~PlainTextArea()
{
    if (m_load)
        m_load->orphan();
    unwatch(document());
}

void PlainTextArea::watch(QTextDocument *doc)
{
    connect(doc, &QTextDocument::contentsChange, this, &PlainTextArea::onContentsChange);
    connect(doc, &QTextDocument::contentsChanged, this, &PlainTextArea::onContentsChanged);
}

void PlainTextArea::unwatch(QTextDocument *doc)
{
    disconnect(doc, nullptr, this, nullptr);
}

// An empty document that shows as the current one does.
QTextDocument *PlainTextArea::newDocument() const
{
    const QTextDocument *current = document();
    auto *doc = new QTextDocument(const_cast<PlainTextArea *>(this));
    auto *layout = new QPlainTextDocumentLayout(doc);
    if (const auto *shown = qobject_cast<const QPlainTextDocumentLayout *>(current->documentLayout()))
        layout->setCursorWidth(shown->cursorWidth());
    doc->setDocumentLayout(layout);
    doc->setDefaultTextOption(current->defaultTextOption());
    doc->setDefaultFont(current->defaultFont());
    doc->setDocumentMargin(current->documentMargin());
    doc->setUseDesignMetrics(current->useDesignMetrics());
    doc->setUndoRedoEnabled(false);
    return doc;
}

std::unique_ptr<TextLoad> PlainTextArea::load()
{
    // A load started while another one runs (a listener setting text) lets that one
    // end first, as setText would have.
    if (m_load) {
        while (!m_load->step()) { }
    }
    return std::make_unique<Load>(*this);
}

qsizetype PlainTextArea::length() const
{
    return text().size();
}

void PlainTextArea::forEachChunk(const std::function<void(const QString &)> &visit) const
{
    visit(text());
}

PlainTextArea::LineBreak PlainTextArea::breakAt(QStringView text, qsizetype index, qsizetype *length)
{
    // Read left to right the way QTextCursor::insertText splits text into blocks, so
    // "\r\r\n" is CR then CRLF, and "\n\r" is LF then CR.
    *length = 1;
    switch (text[index].unicode()) {
    case u'\r':
        if (index + 1 < text.size() && text[index + 1] == u'\n') {
            *length = 2;
            return LineBreak::CrLf;
        }
        return LineBreak::Cr;
    case u'\n':
        return LineBreak::Lf;
    case 0x2029:
        return LineBreak::ParagraphSeparator;
    case 0xFDD0:
        return LineBreak::FrameStart;
    case 0xFDD1:
        return LineBreak::FrameEnd;
    default:
        return LineBreak::None;
    }
}

QStringView PlainTextArea::breakText(LineBreak kind)
{
    switch (kind) {
    case LineBreak::CrLf:
        return u"\r\n";
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::ParagraphSeparator:
        return u"\u2029";
    case LineBreak::FrameStart:
        return u"\uFDD0";
    case LineBreak::FrameEnd:
        return u"\uFDD1";
    case LineBreak::Continuation:
    case LineBreak::None:
        break;
    }
    return {};
}

QTextCharFormat PlainTextArea::breakFormat(QTextCharFormat format, LineBreak kind) const
{
    format.clearProperty(QTextFormat::ObjectType);
    if (kind == m_defaultBreak)
        format.clearProperty(breakProperty);
    else
        format.setProperty(breakProperty, static_cast<int>(kind));
    return format;
}

PlainTextArea::LineBreak PlainTextArea::separatorAt(int position) const
{
    if (position < 0)
        return LineBreak::None;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || position != block.position() + block.length() - 1)
        return LineBreak::None;
    const QTextBlock next = block.next();
    if (!next.isValid())
        return LineBreak::None;
    return BreakReader(m_defaultBreak).before(next);
}

QString PlainTextArea::text() const
{
    if (m_incomingText)
        return *m_incomingText;
    if (!m_textValid) {
        m_text = exactText(0, document()->characterCount() - 1);
        m_textValid = true;
    }
    return m_text;
}

QString PlainTextArea::exactText(int from, int to) const
{
    if (from >= to)
        return {};
    QTextDocument *doc = document();
    const bool whole = from == 0 && to == doc->characterCount() - 1;
    if (whole && m_textValid)
        return m_text;
    // Qt's raw text keeps every character as it is (U+2028, no-break spaces, NUL) and
    // has exactly one U+2029 per block separator.
    QString raw;
    if (whole) {
        raw = doc->toRawText();
    } else {
        QTextCursor range(doc);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        raw = range.selectedText();
    }

    const bool marked = hasMarks();
    const QStringView defaultKind = breakText(m_defaultBreak);
    if (!marked && defaultKind.size() == 1)
        return raw.replace(QChar::ParagraphSeparator, defaultKind.front());

    const QStringView rawView(raw);
    qsizetype separator = rawView.indexOf(QChar::ParagraphSeparator);
    if (separator < 0)
        return raw;
    // One pass that copies the runs between separators and writes each break out, so
    // that the cost stays that of one copy however many lines there are.
    QTextBlock block = doc->findBlock(from + static_cast<int>(separator) + 1);
    const int separators = doc->findBlock(to).blockNumber() - block.blockNumber() + 1;
    QString exact(raw.size() + separators, Qt::Uninitialized);
    QChar *out = exact.data();
    BreakReader reader(m_defaultBreak);
    qsizetype done = 0;
    while (separator >= 0) {
        out = std::copy(rawView.begin() + done, rawView.begin() + separator, out);
        const QStringView kind = marked ? breakText(reader.before(block)) : defaultKind;
        out = std::copy(kind.begin(), kind.end(), out);
        if (marked)
            block = block.next();
        done = separator + 1;
        separator = rawView.indexOf(QChar::ParagraphSeparator, done);
    }
    out = std::copy(rawView.begin() + done, rawView.end(), out);
    exact.truncate(out - exact.constData());
    return exact;
}

void PlainTextArea::extendStarts(int blockNumber, qsizetype exact) const
{
    const auto exactStart = [](const BlockStart &start) { return qsizetype(start.position) + start.shift; };
    const auto known = [this] { return static_cast<int>(m_starts.size()); };
    if (known() > blockNumber && exactStart(m_starts.back()) > exact)
        return;

    QTextBlock block = document()->findBlockByNumber(known() - 1);
    BlockStart start = m_starts.back();
    BreakReader reader(m_defaultBreak);
    while (known() <= blockNumber || exactStart(start) <= exact) {
        const QTextBlock next = block.next();
        if (!next.isValid())
            break;
        start.position += block.length();
        const LineBreak kind = reader.before(next);
        if (kind == LineBreak::CrLf)
            ++start.shift;
        else if (kind == LineBreak::Continuation)
            --start.shift;
        m_starts.push_back(start);
        block = next;
    }
}

bool PlainTextArea::hasMarks() const
{
    // Formats stay in a document's collection once made, so none with a mark means no
    // separator has one: every break is of the default kind.
    const QList<QTextFormat> formats = document()->allFormats();
    return std::any_of(
        formats.cbegin(), formats.cend(), [](const QTextFormat &format) { return format.hasProperty(breakProperty); });
}

qsizetype PlainTextArea::toExact(int position) const
{
    const int number = document()->findBlock(position).blockNumber();
    if (number < 0)
        return position;
    if (!hasMarks())
        return m_defaultBreak == LineBreak::CrLf ? qsizetype(position) + number : position;
    extendStarts(number, -1);
    return qsizetype(position) + m_starts[static_cast<std::size_t>(number)].shift;
}

int PlainTextArea::toDocument(qsizetype exact) const
{
    if (exact <= 0)
        return 0;
    // The end needs no walk through the blocks while the text's length is known, nor
    // past twice the document's length, which no text reaches (CRLF is the longest break).
    const int end = document()->characterCount() - 1;
    if ((m_textValid && !m_incomingText && exact >= m_text.size()) || exact >= 2 * qsizetype(end) + 2)
        return end;
    if (!hasMarks())
        return toDocumentUnmarked(exact);
    extendStarts(-1, exact);
    // The last block that starts at or before the index; block 0 starts at 0.
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), exact,
        [](qsizetype value, const BlockStart &start) { return value < qsizetype(start.position) + start.shift; });
    const auto index = static_cast<std::size_t>(after - m_starts.cbegin()) - 1;
    const BlockStart &start = m_starts[index];
    const int content = index + 1 < m_starts.size()
        ? m_starts[index + 1].position - start.position - 1
        : document()->findBlockByNumber(static_cast<int>(index)).length() - 1;
    // Past the block's text means inside its line break; the only such index that is
    // not the next block's start lies between the CR and LF of a CRLF, which maps to
    // before the break.
    const qsizetype offset = exact - (qsizetype(start.position) + start.shift);
    return start.position + static_cast<int>(std::min<qsizetype>(offset, content));
}

int PlainTextArea::toDocumentUnmarked(qsizetype exact) const
{
    const QTextDocument *doc = document();
    if (m_defaultBreak != LineBreak::CrLf)
        return static_cast<int>(std::min<qsizetype>(exact, doc->characterCount() - 1));
    // Block k starts k characters later in the exact string than in the document.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (qsizetype(doc->findBlockByNumber(middle).position()) + middle <= exact)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const qsizetype offset = exact - (qsizetype(block.position()) + low);
    return block.position() + static_cast<int>(std::min<qsizetype>(offset, block.length() - 1));
}

void PlainTextArea::setText(const QString &text)
{
    const std::unique_ptr<TextLoad> loading = load();
    loading->setPart(0, { text });
    loading->complete(1);
    while (!loading->step()) { }
}

void PlainTextArea::insertRange(QTextCursor &cursor, QStringView text, qsizetype from, qsizetype to,
    const std::vector<qsizetype> &pieces, std::size_t &nextPiece, const QTextCharFormat &plain,
    const QTextBlockFormat &blockFormat) const
{
    // Runs whose breaks are all of the default kind go in whole; a separator of any
    // other kind, and each start of a long line's piece, is inserted on its own with
    // its mark.
    qsizetype runStart = from;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            cursor.insertText(text.sliced(runStart, end - runStart).toString(), plain);
    };
    for (qsizetype i = from; i < to;) {
        if (nextPiece < pieces.size() && pieces[nextPiece] == i) {
            flush(i);
            cursor.insertBlock(blockFormat, breakFormat(plain, LineBreak::Continuation));
            runStart = i;
            ++nextPiece;
        }
        qsizetype length = 1;
        const LineBreak kind = mayStartBreak(text[i].unicode()) ? breakAt(text, i, &length) : LineBreak::None;
        if (kind != LineBreak::None && kind != m_defaultBreak) {
            flush(i);
            cursor.insertBlock(blockFormat, breakFormat(plain, kind));
            runStart = i + length;
        }
        i += length;
    }
    flush(to);
}

void PlainTextArea::insertExact(QTextCursor &cursor, const QString &text)
{
    Census census;
    census.scan(text, text.size());
    std::size_t nextPiece = 0;
    insertRange(cursor, text, 0, text.size(), census.pieceStarts, nextPiece,
        breakFormat(cursor.charFormat(), m_defaultBreak), cursor.blockFormat());
}

bool PlainTextArea::joinBreaksAt(int position)
{
    QTextDocument *doc = document();
    const QTextBlock empty = doc->findBlock(position);
    if (position < 0 || !empty.isValid() || empty.position() != position || empty.length() != 1)
        return false;
    const QTextBlock after = empty.next();
    BreakReader reader(m_defaultBreak);
    const LineBreak before = position > 0 ? reader.before(empty) : LineBreak::None;
    const LineBreak next = after.isValid() ? reader.before(after) : LineBreak::None;

    // An empty piece of a long line would show a line that the text does not have:
    // the continuation beside it goes, and what it leaves is looked at again.
    if (before == LineBreak::Continuation || next == LineBreak::Continuation) {
        const int separator = before == LineBreak::Continuation ? position - 1 : position;
        QTextCursor edit(doc);
        edit.setPosition(separator);
        edit.setPosition(separator + 1, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        joinBreaksAt(doc->findBlock(separator).position());
        return true;
    }

    // An empty block between a CR separator and an LF separator shows two line breaks
    // where the exact string holds the single break "\r\n".
    if (before != LineBreak::Cr || next != LineBreak::Lf)
        return false;

    // The CR separator goes and the LF one, now in its place, becomes CRLF. A caret
    // that was between them ends up before the break, like any position inside a CRLF.
    QTextCursor edit(doc);
    edit.setPosition(position - 1);
    edit.setPosition(position, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    const QTextCharFormat crlf = breakFormat(doc->findBlock(position).charFormat(), LineBreak::CrLf);
    edit.setPosition(position - 1);
    edit.setPosition(position, QTextCursor::KeepAnchor);
    edit.setCharFormat(crlf);
    return true;
}

void PlainTextArea::replaceRange(QTextCursor cursor, const QString &text)
{
    const QScopedValueRollback<bool> own(m_ownEdit, true);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    insertExact(cursor, text);
    const int end = cursor.position();
    joinBreaksAt(end);
    if (end != start)
        joinBreaksAt(start);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool PlainTextArea::replaceDeletion(QKeyEvent *event)
{
    // Qt deletes one character with a single undo command that a later join could not
    // become part of; so only when the deletion puts a CR break right before an LF break,
    // or empties a piece of a long line, does it happen here, together with the join,
    // as one undo step.
    const bool backward = (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        || event->matches(QKeySequence::Backspace);
    const bool forward = !backward && event->matches(QKeySequence::Delete);
    if (!backward && !forward)
        return false;

    QTextCursor range = textCursor();
    // The start of a long line's piece is no character: the key deletes the one
    // beyond it, here, since Qt would delete the separator.
    bool overPiece = false;
    if (!range.hasSelection()) {
        const int caret = range.position();
        if (backward) {
            const int end = separatorAt(caret - 1) == LineBreak::Continuation ? caret - 1 : caret;
            overPiece = end != caret;
            int from = end - 1;
            if (from < 0)
                return false;
            // Qt deletes a surrogate pair together, and otherwise one code unit.
            const QTextDocument *doc = document();
            if (from > 0 && doc->characterAt(from).isLowSurrogate() && doc->characterAt(from - 1).isHighSurrogate())
                --from;
            range.setPosition(end);
            range.setPosition(from, QTextCursor::KeepAnchor);
        } else {
            if (separatorAt(caret) == LineBreak::Continuation) {
                overPiece = true;
                range.setPosition(caret + 1);
            }
            range.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
    }
    if (!range.hasSelection())
        return overPiece;
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    const bool joinsBreaks = separatorAt(start - 1) == LineBreak::Cr && separatorAt(end) == LineBreak::Lf;
    // So does a deletion that leaves a piece of a long line empty.
    const QTextBlock first = document()->findBlock(start);
    const QTextBlock last = document()->findBlock(end);
    const bool emptiesPiece = start == first.position() && end == last.position() + last.length() - 1
        && (separatorAt(start - 1) == LineBreak::Continuation || separatorAt(end) == LineBreak::Continuation);
    if (!overPiece && !joinsBreaks && !emptiesPiece)
        return false;
    replaceRange(range, QString());
    ensureCursorVisible();
    return true;
}

// What is known of the exact text from a changed position on; also called for Qt's
// accessibility events about a change, which may come before contentsChange reaches here.
void PlainTextArea::forgetFrom(int position) const
{
    if (m_textValid) {
        m_textValid = false;
        m_text = QString();
    }
    // A change inside a block leaves that block's start, and all before it, in place.
    const int block = document()->findBlock(position).blockNumber();
    const std::size_t keep = block < 0 ? 1 : static_cast<std::size_t>(block) + 1;
    if (keep < m_starts.size())
        m_starts.resize(keep);
}

void PlainTextArea::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    forgetFrom(position);

    if (!m_ownEdit) {
        m_checkFrom = m_checkFrom < 0 ? position : std::min(m_checkFrom, position);
        m_checkTo = std::max(m_checkTo, position + added);
    }
}

void PlainTextArea::onContentsChanged()
{
    // Qt's own edits (cut, word deletion, drag and drop) can also leave a CR break right
    // before an LF break; they are edit blocks, which the join can become part of.
    if (m_checkFrom < 0)
        return;
    const int from = m_checkFrom;
    const int to = m_checkTo;
    m_checkFrom = m_checkTo = -1;

    QTextDocument *doc = document();
    // Undo and redo only return to texts that were joined already, and an edit now
    // would throw the redo steps away.
    if (doc->isRedoAvailable())
        return;

    std::vector<int> emptyBlocks;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        if (block.length() == 1)
            emptyBlocks.push_back(block.position());
    }
    if (emptyBlocks.empty())
        return;

    const QScopedValueRollback<bool> own(m_ownEdit, true);
    QTextCursor edit(doc);
    edit.joinPreviousEditBlock();
    // From the end, so the positions still to do stay where they were.
    for (auto it = emptyBlocks.crbegin(); it != emptyBlocks.crend(); ++it)
        joinBreaksAt(*it);
    edit.endEditBlock();
}

qsizetype PlainTextArea::selStart() const
{
    return toExact(textCursor().selectionStart());
}

void PlainTextArea::setSelStart(qsizetype start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocument(start));
    setTextCursor(cursor);
}

qsizetype PlainTextArea::selLength() const
{
    const QTextCursor cursor = textCursor();
    return toExact(cursor.selectionEnd()) - toExact(cursor.selectionStart());
}

void PlainTextArea::setSelLength(qsizetype length)
{
    QTextCursor cursor = textCursor();
    const int anchor = cursor.selectionStart();
    const qsizetype start = toExact(anchor);
    const qsizetype most = std::numeric_limits<qsizetype>::max();
    const qsizetype end = length <= 0 ? start : (length > most - start ? most : start + length);
    cursor.setPosition(anchor);
    cursor.setPosition(toDocument(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString PlainTextArea::selText() const
{
    const QTextCursor cursor = textCursor();
    return exactText(cursor.selectionStart(), cursor.selectionEnd());
}

TextArea::Alignment PlainTextArea::alignment() const
{
    return m_alignment;
}

void PlainTextArea::setAlignment(Alignment alignment)
{
    Qt::Alignment flags = Qt::AlignLeft;
    switch (alignment) {
    case Right:
        flags = Qt::AlignRight;
        break;
    case Center:
        flags = Qt::AlignHCenter;
        break;
    case Left:
    default:
        alignment = Left;
        break;
    }
    m_alignment = alignment;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(flags);
    document()->setDefaultTextOption(option);
}

bool PlainTextArea::locked() const
{
    return m_locked;
}

void PlainTextArea::setLocked(bool locked)
{
    m_locked = locked;
    if (locked) {
        // setReadOnly resets the interaction flags to mouse selection only, so the
        // keyboard selection has to come after it.
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else {
        setReadOnly(false);
    }
}

void PlainTextArea::setForeColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

void PlainTextArea::setBackColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

void PlainTextArea::setFocus()
{
    QWidget::setFocus();
}

bool PlainTextArea::hasFocus() const
{
    return QWidget::hasFocus();
}

QWidget *PlainTextArea::widget()
{
    return this;
}

void PlainTextArea::setReservedShortcuts(const QList<QKeySequence> &keys)
{
    m_reserved.set(keys);
}

bool PlainTextArea::isReserved(const QKeyEvent *event) const
{
    return m_reserved.matches(event);
}

bool PlainTextArea::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting keeps a key from the window's shortcuts; refusing hands it to them.
        if (textview::isClipboardKey(key)) {
            key->accept();
            return true;
        }
        if (isReserved(key)) {
            key->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void PlainTextArea::keyPressEvent(QKeyEvent *event)
{
    // Reached only when the window's shortcut for the key is disabled; it is still the
    // window's key.
    if (isReserved(event) || m_load) {
        event->ignore();
        return;
    }
    stepOverContinuation(event);
    if (isReadOnly()) {
        // Claimed from the window's shortcuts, so they end here, doing nothing.
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
        return;
    }

    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // Shift+Enter too, which Qt would turn into U+2028.
        replaceRange(textCursor(), breakText(m_enterBreak).toString());
        ensureCursorVisible();
        event->accept();
        return;
    }
    if (replaceDeletion(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextArea::stepOverContinuation(QKeyEvent *event)
{
    // One step left or right moves one character of the text: the start of a long
    // line's next piece is the same place as the end of the piece before.
    const bool select
        = event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar);
    const bool forward = event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar);
    const bool backward
        = event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar);
    QTextCursor cursor = textCursor();
    if ((!forward && !backward) || (cursor.hasSelection() && !select))
        return;
    const int caret = cursor.position();
    const int separator = forward ? caret : caret - 1;
    if (separatorAt(separator) != LineBreak::Continuation)
        return;
    cursor.setPosition(forward ? caret + 1 : caret - 1, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void PlainTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_load) {
        event->ignore();
        return;
    }
    // Composed text that brings its own line breaks keeps them, like pasted text.
    if (!isReadOnly() && event->preeditString().isEmpty() && event->replacementLength() == 0
        && hasBreak(event->commitString())) {
        QInputMethodEvent finish; // ends a composition still on display
        QPlainTextEdit::inputMethodEvent(&finish);
        replaceRange(textCursor(), event->commitString());
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

QMimeData *PlainTextArea::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selText());
    return data;
}

bool PlainTextArea::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void PlainTextArea::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || m_load || !source || !source->hasText())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    replaceRange(textCursor(), text);
    ensureCursorVisible();
}

} // namespace scribix::platform
