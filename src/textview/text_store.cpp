// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_store.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scribix::textview {

namespace {

// The LFs, and the CRs that no LF follows, of p[0, size); a final CR counts. Eight units
// at a time where the processor can: every chunk of a file being opened is counted, and
// the plain loop took 95 ms for 100 M units where this takes 17 ms, about what reading
// them costs.
qsizetype countBreaks(const char16_t *p, qsizetype size)
{
    qsizetype breaks = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    while (i + 8 < size) {
        // A break is -1 in its lane; lanes count in 16 bits and are summed before they
        // could overflow.
        __m128i counts = _mm_setzero_si128();
        const qsizetype end = std::min<qsizetype>(size - 8, i + qsizetype(8) * 0x7fff);
        for (; i < end; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1));
            const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi16(next, lf), _mm_cmpeq_epi16(units, cr));
            counts = _mm_sub_epi16(counts, _mm_or_si128(_mm_cmpeq_epi16(units, lf), lone));
        }
        __m128i sums = _mm_madd_epi16(counts, _mm_set1_epi16(1));
        sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0x4e));
        sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0xb1));
        breaks += _mm_cvtsi128_si32(sums);
    }
#endif
    for (; i < size; ++i) {
        if (p[i] == u'\n' || (p[i] == u'\r' && (i + 1 == size || p[i + 1] != u'\n')))
            ++breaks;
    }
    return breaks;
}

} // namespace

namespace detail {

Summary Summary::of(QStringView text)
{
    Summary summary;
    summary.length = text.size();
    if (text.isEmpty())
        return summary;
    summary.breaks = countBreaks(text.utf16(), text.size());
    summary.startsWithLf = text.front() == u'\n';
    summary.endsWithCr = text.back() == u'\r';
    return summary;
}

Summary Summary::operator+(const Summary &after) const
{
    if (length == 0)
        return after;
    if (after.length == 0)
        return *this;
    const bool sharedCrLf = endsWithCr && after.startsWithLf;
    return { length + after.length, breaks + after.breaks - (sharedCrLf ? 1 : 0), startsWithLf, after.endsWithCr };
}

struct StoreNode {
    QString chunk;
    Summary own; // the chunk's
    Summary all; // the subtree's
    quint32 priority = 0;
    std::unique_ptr<StoreNode> left;
    std::unique_ptr<StoreNode> right;
};

// Cuts a sequence of pieces into chunks of at most maxChunk units, taking a piece that
// fits as the chunk it is (shared, not copied, its breaks already counted) and never
// ending a chunk between the two halves of a surrogate pair.
class ChunkPacker
{
public:
    explicit ChunkPacker(qsizetype maxChunk)
        : m_maxChunk(maxChunk)
    {
    }

    void add(QStringView text)
    {
        while (!text.isEmpty()) {
            if (m_current.size() == m_maxChunk)
                endChunk(text.front());
            // A chunk of a loaded file gets the memory it needs and no more.
            if (m_current.isEmpty())
                m_current.reserve(std::min(m_maxChunk, text.size()));
            const qsizetype take = std::min(m_maxChunk - m_current.size(), text.size());
            m_current.append(text.first(take));
            m_counted = false;
            text = text.sliced(take);
        }
    }

    void add(const QString &piece) { add(TextPieces::Piece { piece, Summary::of(piece) }); }

    void add(const TextPieces::Piece &piece)
    {
        if (piece.text.isEmpty())
            return;
        if (piece.text.size() <= m_maxChunk) {
            if (m_current.isEmpty()) {
                m_current = piece.text;
                m_summary = piece.summary;
                m_counted = true;
                return;
            }
            if (m_current.size() + piece.text.size() <= m_maxChunk) {
                m_current.append(piece.text);
                m_summary = m_summary + piece.summary;
                return;
            }
            if (!splitsPair(m_current, piece.text.front())) {
                endChunk(piece.text.front());
                m_current = piece.text;
                m_summary = piece.summary;
                m_counted = true;
                return;
            }
        }
        add(QStringView(piece.text));
    }

    TextPieces finish()
    {
        if (!m_current.isEmpty())
            endChunk(QChar());
        return std::move(m_chunks);
    }

private:
    static bool splitsPair(const QString &before, QChar next)
    {
        return before.back().isHighSurrogate() && next.isLowSurrogate();
    }

    // Ends the current chunk before next; a high surrogate that next completes moves on
    // with it.
    void endChunk(QChar next)
    {
        QString carried;
        if (splitsPair(m_current, next) && m_current.size() > 1) {
            carried = m_current.back();
            m_current.chop(1);
            m_counted = false;
        }
        const Summary summary = m_counted ? m_summary : Summary::of(m_current);
        m_chunks.m_length += m_current.size();
        m_chunks.m_pieces.append({ std::exchange(m_current, carried), summary });
        m_counted = false;
    }

    qsizetype m_maxChunk;
    QString m_current;
    // The current chunk's breaks, while it holds only pieces that came counted.
    Summary m_summary;
    bool m_counted = false;
    TextPieces m_chunks;
};

} // namespace detail

namespace {

using detail::ChunkPacker;
using detail::StoreNode;
using detail::Summary;
using Tree = std::unique_ptr<StoreNode>;

const Summary &summaryOf(const Tree &tree)
{
    static const Summary none;
    return tree ? tree->all : none;
}

qsizetype lengthOf(const Tree &tree)
{
    return summaryOf(tree).length;
}

void update(StoreNode &node)
{
    node.all = summaryOf(node.left) + node.own + summaryOf(node.right);
}

// Sets every node's subtree summary from its children's, leaves first.
void sumUp(StoreNode &node)
{
    Summary all = node.own;
    if (node.left) {
        sumUp(*node.left);
        all = node.left->all + all;
    }
    if (node.right) {
        sumUp(*node.right);
        all = all + node.right->all;
    }
    node.all = all;
}

void takeChunks(Tree &tree, QList<TextPieces::Piece> &chunks)
{
    if (!tree)
        return;
    takeChunks(tree->left, chunks);
    chunks.append({ std::move(tree->chunk), tree->own });
    takeChunks(tree->right, chunks);
}

void visitChunks(const Tree &tree, const std::function<void(const QString &)> &visit)
{
    if (!tree)
        return;
    visitChunks(tree->left, visit);
    visit(tree->chunk);
    visitChunks(tree->right, visit);
}

// Where the break-th line break of chunk (counting from 1) ends. A final CR counts: the
// caller knows whether the text after the chunk starts with LF.
qsizetype endOfBreak(QStringView chunk, qsizetype breakNumber)
{
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const QChar c = chunk[i];
        const bool isBreak = c == u'\n' || (c == u'\r' && (i + 1 == chunk.size() || chunk[i + 1] != u'\n'));
        if (isBreak && --breakNumber == 0)
            return i + 1;
    }
    return chunk.size();
}

} // namespace

// A run of Backspace presses removes one character at a time; pieces up to this long
// are joined.
constexpr qsizetype shortPiece = 1024;

QString TextPieces::text() const
{
    QString text;
    text.reserve(m_length);
    for (const Piece &piece : m_pieces)
        text.append(piece.text);
    return text;
}

void TextPieces::append(const TextPieces &more)
{
    for (const Piece &piece : more.m_pieces) {
        if (!m_pieces.isEmpty() && m_pieces.back().text.size() + piece.text.size() <= shortPiece) {
            m_pieces.back().text.append(piece.text);
            m_pieces.back().summary = m_pieces.back().summary + piece.summary;
        } else {
            m_pieces.append(piece);
        }
    }
    m_length += more.m_length;
}

void TextPieces::prepend(const TextPieces &more)
{
    for (auto piece = more.m_pieces.crbegin(); piece != more.m_pieces.crend(); ++piece) {
        if (!m_pieces.isEmpty() && m_pieces.front().text.size() + piece->text.size() <= shortPiece) {
            m_pieces.front().text.prepend(piece->text);
            m_pieces.front().summary = piece->summary + m_pieces.front().summary;
        } else {
            m_pieces.prepend(*piece);
        }
    }
    m_length += more.m_length;
}

TextStore::TextStore(qsizetype maxChunk)
    : m_maxChunk(std::max<qsizetype>(maxChunk, 2))
{
}

TextStore::~TextStore() = default;
TextStore::TextStore(TextStore &&) noexcept = default;
TextStore &TextStore::operator=(TextStore &&) noexcept = default;

TextStore::Tree TextStore::makeNode(QString chunk, const Summary &summary)
{
    // xorshift32: the same shape for the same edits, so a failure replays.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    auto node = std::make_unique<StoreNode>();
    node->own = summary;
    node->all = summary;
    node->chunk = std::move(chunk);
    node->priority = m_seed;
    return node;
}

TextStore::Tree TextStore::merge(Tree left, Tree right)
{
    if (!left)
        return right;
    if (!right)
        return left;
    if (left->priority > right->priority) {
        left->right = merge(std::move(left->right), std::move(right));
        update(*left);
        return left;
    }
    right->left = merge(std::move(left), std::move(right->left));
    update(*right);
    return right;
}

// The first position units of tree, and the rest; a chunk that the cut falls inside
// becomes two.
std::pair<TextStore::Tree, TextStore::Tree> TextStore::split(Tree tree, qsizetype position)
{
    if (!tree)
        return {};
    const qsizetype leftLength = lengthOf(tree->left);
    if (position <= leftLength) {
        auto [before, after] = split(std::move(tree->left), position);
        tree->left = std::move(after);
        update(*tree);
        return { std::move(before), std::move(tree) };
    }
    position -= leftLength;
    if (position >= tree->chunk.size()) {
        auto [before, after] = split(std::move(tree->right), position - tree->chunk.size());
        tree->right = std::move(before);
        update(*tree);
        return { std::move(tree), std::move(after) };
    }
    QString tailChunk = tree->chunk.mid(position);
    const Summary tailSummary = Summary::of(tailChunk);
    Tree tail = makeNode(std::move(tailChunk), tailSummary);
    tree->chunk.truncate(position);
    tree->chunk.squeeze();
    tree->own = Summary::of(tree->chunk);
    Tree after = merge(std::move(tail), std::move(tree->right));
    update(*tree);
    return { std::move(tree), std::move(after) };
}

TextStore::Tree TextStore::build(const TextPieces &chunks)
{
    Tree tree;
    for (const TextPieces::Piece &chunk : chunks.m_pieces)
        tree = merge(std::move(tree), makeNode(chunk.text, chunk.summary));
    return tree;
}

// The treap of the chunks in order in O(n): each new node goes down the right spine, past
// the nodes of lower priority, which become its left subtree; then the summaries are
// added up from the leaves.
TextStore::Tree TextStore::buildBalanced(const TextPieces &chunks)
{
    std::vector<StoreNode *> spine;
    Tree root;
    for (const TextPieces::Piece &chunk : chunks.m_pieces) {
        Tree node = makeNode(chunk.text, chunk.summary);
        StoreNode *const added = node.get();
        bool passed = false;
        while (!spine.empty() && spine.back()->priority < added->priority) {
            spine.pop_back();
            passed = true;
        }
        Tree &place = spine.empty() ? root : spine.back()->right;
        if (passed)
            added->left = std::move(place);
        place = std::move(node);
        spine.push_back(added);
    }
    if (root)
        sumUp(*root);
    return root;
}

TextPieces TextStore::replacePieces(qsizetype position, qsizetype length, const std::function<void(ChunkPacker &)> &add)
{
    const qsizetype size = this->length();
    position = std::clamp<qsizetype>(position, 0, size);
    length = std::clamp<qsizetype>(length, 0, size - position);

    auto [before, rest] = split(std::move(m_root), position);
    auto [removed, after] = split(std::move(rest), length);
    TextPieces removedPieces;
    removedPieces.m_length = length;
    takeChunks(removed, removedPieces.m_pieces);
    removed.reset();

    // The chunks on either side are packed again with the new text, so that an edit
    // leaves no run of short chunks behind.
    ChunkPacker packer(m_maxChunk);
    if (before) {
        const StoreNode *last = before.get();
        while (last->right)
            last = last->right.get();
        const qsizetype headLength = before->all.length - last->chunk.size();
        auto [head, lastChunk] = split(std::move(before), headLength);
        before = std::move(head);
        packer.add(TextPieces::Piece { lastChunk->chunk, lastChunk->own });
    }
    add(packer);
    if (after) {
        const StoreNode *first = after.get();
        while (first->left)
            first = first->left.get();
        auto [firstChunk, tail] = split(std::move(after), first->chunk.size());
        after = std::move(tail);
        packer.add(TextPieces::Piece { firstChunk->chunk, firstChunk->own });
    }
    m_root = merge(merge(std::move(before), build(packer.finish())), std::move(after));
    return removedPieces;
}

void TextStore::append(const QString &part)
{
    if (!part.isEmpty())
        replacePieces(length(), 0, [&part](ChunkPacker &packer) { packer.add(part); });
}

TextPieces TextStore::counted(const QList<QString> &pieces)
{
    TextPieces counted;
    counted.m_pieces.reserve(pieces.size());
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        counted.m_pieces.append({ piece, Summary::of(piece) });
        counted.m_length += piece.size();
    }
    return counted;
}

void TextStore::assign(const QList<TextPieces> &parts)
{
    ChunkPacker packer(m_maxChunk);
    for (const TextPieces &part : parts) {
        for (const TextPieces::Piece &piece : part.m_pieces)
            packer.add(piece);
    }
    m_root = buildBalanced(packer.finish());
}

TextPieces TextStore::replace(qsizetype position, qsizetype length, QStringView text)
{
    if (length <= 0 && text.isEmpty())
        return {};
    return replacePieces(position, length, [text](ChunkPacker &packer) { packer.add(text); });
}

TextPieces TextStore::replace(qsizetype position, qsizetype length, const TextPieces &pieces)
{
    return replacePieces(position, length, [&pieces](ChunkPacker &packer) {
        for (const TextPieces::Piece &piece : pieces.m_pieces)
            packer.add(piece);
    });
}

qsizetype TextStore::length() const
{
    return lengthOf(m_root);
}

qsizetype TextStore::lineCount() const
{
    return summaryOf(m_root).breaks + 1;
}

qsizetype TextStore::lineStart(qsizetype line) const
{
    if (line <= 0)
        return 0;
    if (line >= lineCount())
        return length();
    // Looks for the end of the line-th break. A subtree counts a final CR as a break even
    // where the LF after it makes a CRLF that ends in the next chunk; the left subtree's
    // count is put right by the chunk after it, the chunk's by its right subtree, and a
    // chunk with nothing after it in its subtree holds the break looked for before its
    // final CR.
    qsizetype start = 0;
    for (const StoreNode *node = m_root.get(); node;) {
        const Summary &left = summaryOf(node->left);
        const qsizetype leftBreaks = left.breaks - (left.endsWithCr && node->own.startsWithLf ? 1 : 0);
        if (line <= leftBreaks) {
            node = node->left.get();
            continue;
        }
        line -= leftBreaks;
        start += left.length;
        const bool crLfAfter = node->own.endsWithCr && node->right && node->right->all.startsWithLf;
        const qsizetype chunkBreaks = node->own.breaks - (crLfAfter ? 1 : 0);
        if (line <= chunkBreaks)
            return start + endOfBreak(node->chunk, line);
        line -= chunkBreaks;
        start += node->chunk.size();
        node = node->right.get();
    }
    return length();
}

qsizetype TextStore::lineOfPosition(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, length());
    Summary before;
    qsizetype offset = position;
    for (const StoreNode *node = m_root.get(); node;) {
        const qsizetype leftLength = lengthOf(node->left);
        if (offset < leftLength) {
            node = node->left.get();
            continue;
        }
        before = before + summaryOf(node->left);
        offset -= leftLength;
        if (offset < node->chunk.size()) {
            before = before + Summary::of(QStringView(node->chunk).first(offset));
            break;
        }
        before = before + node->own;
        offset -= node->chunk.size();
        node = node->right.get();
    }
    const Chunk at = chunkAt(position);
    const bool insideCrLf = before.endsWithCr && !at.text.isEmpty() && at.text[position - at.start] == u'\n';
    return before.breaks - (insideCrLf ? 1 : 0);
}

TextStore::Chunk TextStore::chunkAt(qsizetype position) const
{
    qsizetype start = 0;
    for (const StoreNode *node = m_root.get(); node;) {
        const qsizetype leftLength = lengthOf(node->left);
        if (position < leftLength) {
            node = node->left.get();
            continue;
        }
        position -= leftLength;
        start += leftLength;
        if (position < node->chunk.size())
            return { start, node->chunk };
        position -= node->chunk.size();
        start += node->chunk.size();
        node = node->right.get();
    }
    return {};
}

void TextStore::forEachChunk(const std::function<void(const QString &)> &visit) const
{
    visitChunks(m_root, visit);
}

QString TextStore::text(qsizetype position, qsizetype length) const
{
    position = std::clamp<qsizetype>(position, 0, this->length());
    length = std::clamp<qsizetype>(length, 0, this->length() - position);
    QString text;
    text.reserve(length);
    while (length > 0) {
        const Chunk chunk = chunkAt(position);
        const QStringView piece = chunk.text.sliced(position - chunk.start)
                                      .first(std::min(length, chunk.start + chunk.text.size() - position));
        text.append(piece);
        position += piece.size();
        length -= piece.size();
    }
    return text;
}

QString TextStore::text() const
{
    QString text;
    text.reserve(length());
    forEachChunk([&text](QStringView chunk) { text.append(chunk); });
    return text;
}

} // namespace scribix::textview
