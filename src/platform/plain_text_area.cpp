#include "plain_text_area.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace scribix::platform {

namespace {

// The char-format property of a block separator that names the line break it stands for.
constexpr int breakProperty = QTextFormat::UserProperty + 0x5C1;

// A cheap first test for the scans over whole texts: most characters fail it at once.
inline bool mayStartBreak(char16_t c)
{
    return c <= u'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

bool hasBreak(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
    });
}

// Cut, Copy and Paste are always done by the text area itself, exactly once.
bool isClipboardKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Paste);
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
            m_kind = kind > 0 && kind <= static_cast<int>(LineBreak::FrameEnd)
                ? static_cast<LineBreak>(kind)
                : m_default;
        }
        return m_kind;
    }

private:
    LineBreak m_default;
    int m_index = -1;
    LineBreak m_kind = LineBreak::None;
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

    m_starts.push_back({0, 0});
    connect(document(), &QTextDocument::contentsChange, this, &PlainTextArea::onContentsChange);
    connect(document(), &QTextDocument::contentsChanged, this, &PlainTextArea::onContentsChanged);
}

PlainTextArea::~PlainTextArea()
{
    disconnect(document(), nullptr, this, nullptr);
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
    return exactText(0, document()->characterCount() - 1);
}

QString PlainTextArea::exactText(int from, int to) const
{
    if (from >= to)
        return {};
    QTextDocument *doc = document();
    // Qt's raw text keeps every character as it is (U+2028, no-break spaces, NUL) and
    // has exactly one U+2029 per block separator.
    QString raw;
    if (from == 0 && to == doc->characterCount() - 1) {
        raw = doc->toRawText();
    } else {
        QTextCursor range(doc);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        raw = range.selectedText();
    }

    if (!hasMarks()) {
        const QStringView kind = breakText(m_defaultBreak);
        if (kind.size() == 1)
            raw.replace(QChar::ParagraphSeparator, kind.front());
        else
            raw.replace(QChar::ParagraphSeparator, kind.toString());
        return raw;
    }

    qsizetype separator = raw.indexOf(QChar::ParagraphSeparator);
    if (separator < 0)
        return raw;

    QTextBlock block = doc->findBlock(from + static_cast<int>(separator) + 1);
    const int separators = doc->findBlock(to).blockNumber() - block.blockNumber() + 1;
    QString exact;
    exact.reserve(raw.size() + separators);
    BreakReader reader(m_defaultBreak);
    const QStringView rawView(raw);
    qsizetype done = 0;
    while (separator >= 0) {
        exact.append(rawView.mid(done, separator - done));
        exact.append(breakText(reader.before(block)));
        block = block.next();
        done = separator + 1;
        separator = raw.indexOf(QChar::ParagraphSeparator, done);
    }
    exact.append(rawView.mid(done));
    return exact;
}

void PlainTextArea::extendStarts(int blockNumber, qsizetype exact) const
{
    const auto exactStart = [](const BlockStart &start) {
        return qsizetype(start.position) + start.crlfBefore;
    };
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
        if (reader.before(next) == LineBreak::CrLf)
            ++start.crlfBefore;
        m_starts.push_back(start);
        block = next;
    }
}

bool PlainTextArea::hasMarks() const
{
    // Formats stay in a document's collection once made, so none with a mark means no
    // separator has one: every break is of the default kind.
    const QList<QTextFormat> formats = document()->allFormats();
    return std::any_of(formats.cbegin(), formats.cend(),
                       [](const QTextFormat &format) { return format.hasProperty(breakProperty); });
}

qsizetype PlainTextArea::toExact(int position) const
{
    const int number = document()->findBlock(position).blockNumber();
    if (number < 0)
        return position;
    if (!hasMarks())
        return m_defaultBreak == LineBreak::CrLf ? qsizetype(position) + number : position;
    extendStarts(number, -1);
    return qsizetype(position) + m_starts[static_cast<std::size_t>(number)].crlfBefore;
}

int PlainTextArea::toDocument(qsizetype exact) const
{
    if (exact <= 0)
        return 0;
    if (!hasMarks())
        return toDocumentUnmarked(exact);
    extendStarts(-1, exact);
    // The last block that starts at or before the index; block 0 starts at 0.
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), exact,
                                        [](qsizetype value, const BlockStart &start) {
                                            return value < qsizetype(start.position) + start.crlfBefore;
                                        });
    const auto index = static_cast<std::size_t>(after - m_starts.cbegin()) - 1;
    const BlockStart &start = m_starts[index];
    const int content = index + 1 < m_starts.size()
        ? m_starts[index + 1].position - start.position - 1
        : document()->findBlockByNumber(static_cast<int>(index)).length() - 1;
    // Past the block's text means inside its line break; the only such index that is
    // not the next block's start lies between the CR and LF of a CRLF, which maps to
    // before the break.
    const qsizetype offset = exact - (qsizetype(start.position) + start.crlfBefore);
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
    qsizetype counts[static_cast<int>(LineBreak::FrameEnd) + 1] = {};
    qsizetype breaks = 0;
    LineBreak firstLineBreak = LineBreak::None;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (!mayStartBreak(view[i].unicode()))
            continue;
        qsizetype length = 1;
        const LineBreak kind = breakAt(view, i, &length);
        if (kind == LineBreak::None)
            continue;
        ++counts[static_cast<int>(kind)];
        ++breaks;
        if (firstLineBreak == LineBreak::None
            && (kind == LineBreak::CrLf || kind == LineBreak::Lf || kind == LineBreak::Cr)) {
            firstLineBreak = kind;
        }
        i += length - 1;
    }

    m_enterBreak = firstLineBreak != LineBreak::None ? firstLineBreak : LineBreak::CrLf;
    // The most common kind goes unmarked, so a file with one kind of break costs no
    // work per line beyond Qt's own.
    LineBreak common = m_enterBreak;
    for (int kind = static_cast<int>(LineBreak::CrLf); kind <= static_cast<int>(LineBreak::FrameEnd); ++kind) {
        if (counts[kind] > counts[static_cast<int>(common)])
            common = static_cast<LineBreak>(kind);
    }
    m_defaultBreak = common;

    // Text typed right after a marked separator inherits the mark; Qt gives the whole
    // new text the caret's format, so the mark must not be in it.
    QTextCursor cursor = textCursor();
    QTextCharFormat format = cursor.charFormat();
    if (format.hasProperty(breakProperty)) {
        format.clearProperty(breakProperty);
        cursor.clearSelection();
        cursor.setCharFormat(format);
        setTextCursor(cursor);
    }

    const quint64 generation = ++m_textGeneration;
    {
        const QScopedValueRollback<const QString *> incoming(m_incomingText, &text);
        const QScopedValueRollback<bool> own(m_ownEdit, true);
        setPlainText(text);
    }
    // A listener of the signals above may already have set another text.
    if (generation != m_textGeneration)
        return;
    if (counts[static_cast<int>(m_defaultBreak)] < breaks)
        markBreaks(text);
}

void PlainTextArea::markBreaks(const QString &text)
{
    QTextDocument *doc = document();
    const bool undoRedo = doc->isUndoRedoEnabled();
    const bool modified = doc->isModified();
    {
        // Only the formats of separators change, which shows nowhere, and the new text
        // has been announced already: the document stays quiet, and the undo history
        // stays empty as setPlainText left it.
        const QSignalBlocker quiet(doc);
        const QScopedValueRollback<bool> own(m_ownEdit, true);
        doc->setUndoRedoEnabled(false);

        QTextCharFormat marks[static_cast<int>(LineBreak::FrameEnd) + 1];
        for (int kind = 0; kind <= static_cast<int>(LineBreak::FrameEnd); ++kind)
            marks[kind].setProperty(breakProperty, kind);

        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        int position = 0;
        const QStringView view(text);
        for (qsizetype i = 0; i < view.size(); ++i, ++position) {
            if (!mayStartBreak(view[i].unicode()))
                continue;
            qsizetype length = 1;
            const LineBreak kind = breakAt(view, i, &length);
            if (kind != LineBreak::None && kind != m_defaultBreak) {
                cursor.setPosition(position);
                cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(marks[static_cast<int>(kind)]);
            }
            i += length - 1;
        }
        cursor.endEditBlock();

        doc->setUndoRedoEnabled(undoRedo);
        doc->setModified(modified);
    }
    m_starts.resize(1);
}

void PlainTextArea::insertExact(QTextCursor &cursor, const QString &text)
{
    // Runs whose breaks are all of the default kind go in whole; a separator of any
    // other kind is inserted on its own with its mark.
    const QTextCharFormat plain = breakFormat(cursor.charFormat(), m_defaultBreak);
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    const QStringView view(text);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size();) {
        qsizetype length = 1;
        const LineBreak kind = mayStartBreak(view[i].unicode()) ? breakAt(view, i, &length) : LineBreak::None;
        if (kind != LineBreak::None && kind != m_defaultBreak) {
            if (i > runStart)
                cursor.insertText(text.mid(runStart, i - runStart), plain);
            cursor.insertBlock(blockFormat, breakFormat(plain, kind));
            runStart = i + length;
        }
        i += length;
    }
    if (runStart < view.size())
        cursor.insertText(runStart == 0 ? text : text.mid(runStart), plain);
}

bool PlainTextArea::joinBreaksAt(int position)
{
    // An empty block between a CR separator and an LF separator shows two line breaks
    // where the exact string holds the single break "\r\n".
    QTextDocument *doc = document();
    const QTextBlock empty = doc->findBlock(position);
    if (position <= 0 || !empty.isValid() || empty.position() != position || empty.length() != 1)
        return false;
    const QTextBlock after = empty.next();
    if (!after.isValid())
        return false;
    BreakReader reader(m_defaultBreak);
    if (reader.before(empty) != LineBreak::Cr || reader.before(after) != LineBreak::Lf)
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
    // become part of; so only when the deletion puts a CR break right before an LF break
    // does it happen here, together with the join, as one undo step.
    const bool backward = (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        || event->matches(QKeySequence::Backspace);
    const bool forward = !backward && event->matches(QKeySequence::Delete);
    if (!backward && !forward)
        return false;

    QTextCursor range = textCursor();
    if (!range.hasSelection()) {
        if (backward) {
            int from = range.position() - 1;
            if (from < 0)
                return false;
            // Qt deletes a surrogate pair together, and otherwise one code unit.
            const QTextDocument *doc = document();
            if (from > 0 && doc->characterAt(from).isLowSurrogate() && doc->characterAt(from - 1).isHighSurrogate())
                --from;
            range.setPosition(from, QTextCursor::KeepAnchor);
        } else {
            range.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
    }
    if (!range.hasSelection() || separatorAt(range.selectionStart() - 1) != LineBreak::Cr
        || separatorAt(range.selectionEnd()) != LineBreak::Lf) {
        return false;
    }
    replaceRange(range, QString());
    ensureCursorVisible();
    return true;
}

void PlainTextArea::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    // A change inside a block leaves that block's start, and all before it, in place.
    const int block = document()->findBlock(position).blockNumber();
    const std::size_t keep = block < 0 ? 1 : static_cast<std::size_t>(block) + 1;
    if (keep < m_starts.size())
        m_starts.resize(keep);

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
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.length() == 1 && block.position() > 0)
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
    // The first key of a sequence is the one that has to reach the shortcut map.
    m_reserved.clear();
    for (const QKeySequence &sequence : keys) {
        if (!sequence.isEmpty())
            m_reserved.append(sequence[0]);
    }
}

bool PlainTextArea::isReserved(const QKeyEvent *event) const
{
    if (m_reserved.isEmpty() || isClipboardKey(event))
        return false;
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event->key()));
    return m_reserved.contains(pressed);
}

bool PlainTextArea::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting keeps a key from the window's shortcuts; refusing hands it to them.
        if (isClipboardKey(key)) {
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
    if (isReserved(event)) {
        event->ignore();
        return;
    }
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

void PlainTextArea::inputMethodEvent(QInputMethodEvent *event)
{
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
    if (isReadOnly() || !source || !source->hasText())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    replaceRange(textCursor(), text);
    ensureCursorVisible();
}

} // namespace scribix::platform
