// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

namespace scribix::textview {

namespace detail {
struct StoreNode;
class ChunkPacker;

// A stretch of text as far as the line breaks go: its length, its breaks counted as if
// nothing followed it (so a final CR counts), and its ends, which decide whether two
// stretches side by side share a CRLF.
struct Summary {
    qsizetype length = 0;
    qsizetype breaks = 0;
    bool startsWithLf = false;
    bool endsWithCr = false;

    static Summary of(QStringView text);
    // This stretch followed by after.
    Summary operator+(const Summary &after) const;
};
} // namespace detail

// Text that an edit took out of a store, as the chunks that held it, each with its line
// breaks counted: what an undo puts back, without a copy and without counting again.
class TextPieces
{
public:
    qsizetype length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    QString text() const;
    // Adds more after (before) these pieces. Short pieces side by side become one, so
    // that a run of one-character edits keeps one string rather than one per character.
    void append(const TextPieces &more);
    void prepend(const TextPieces &more);

    struct Piece {
        QString text;
        detail::Summary summary;
    };

private:
    friend class TextStore;
    friend class detail::ChunkPacker;
    QList<Piece> m_pieces;
    qsizetype m_length = 0;
};

// The exact text of a document: every character kept as given (CRLF, LF and CR in any
// mix, NUL, the stand-ins for bytes that did not decode), held in chunks of at most
// maxChunk UTF-16 units in a balanced tree. Positions count UTF-16 units of the whole
// string, so a CRLF counts 2. CRLF, LF and a lone CR are one line break each, also
// where a CRLF falls across two chunks.
//
// The tree is a rope, whose chunks own their text, rather than a piece tree, whose
// pieces point into the decoded file and a buffer of additions: that needs the whole
// file as one string, where the loader's parts become chunks here as they come. It is a
// treap over the chunks in text order (priorities from a fixed seed, so that the same
// edits give the same shape): split and merge by position make insert, delete, replace
// and append one short path each, O(log n) plus the edit, and every node keeps the
// length and the line breaks of its subtree, so that a position, a line and a chunk map
// to one another in O(log n). Chunks are implicitly shared QStrings: the text an edit
// removes comes back as the chunks that held it, with their counts, so the undo history
// keeps a deleted document without copying it, and an undo puts those same chunks back
// without reading them. No chunk boundary falls inside a surrogate pair, so a pass over
// the chunks sees only whole characters.
class TextStore
{
public:
    // At 8 Ki units (16 KiB) a chunk the nodes cost under 1 % of the text and an edit
    // copies a few chunks; on 100 MB, chunks of 8 Ki to 32 Ki units built, were read and
    // came back from an undo in the same time within the noise of the benchmark.
    static constexpr qsizetype defaultMaxChunk = 8192;

    explicit TextStore(qsizetype maxChunk = defaultMaxChunk);
    ~TextStore();
    TextStore(TextStore &&) noexcept;
    TextStore &operator=(TextStore &&) noexcept;

    // Adds text at the end. A part of at most maxChunk units becomes a chunk as it is,
    // without a copy.
    void append(const QString &part);
    // A loaded text's pieces with their line breaks counted, for assign(): the costly
    // part of building a store, done on any thread, several parts at once.
    static TextPieces counted(const QList<QString> &pieces);
    // Replaces the whole text with parts, in order, in O(chunks): the tree is built
    // bottom up, and a piece of at most maxChunk units becomes a chunk as it is.
    void assign(const QList<TextPieces> &parts);
    // Replaces length units at position with text and gives back the units it removed,
    // as the chunks that held them. Positions and lengths beyond the text are cut to it.
    TextPieces replace(qsizetype position, qsizetype length, QStringView text);
    // The same with the new text given as pieces that an edit removed, which become
    // chunks again without a copy where they fit: how an undo puts text back.
    TextPieces replace(qsizetype position, qsizetype length, const TextPieces &pieces);

    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }
    // One more than the line breaks: an empty text, and a text ending in a break, end
    // with an empty line.
    qsizetype lineCount() const;
    // Where line (0-based) starts; the end of the text for a line past the last.
    qsizetype lineStart(qsizetype line) const;
    // The line that holds position; the position between the CR and the LF of a CRLF
    // belongs to the line before the break.
    qsizetype lineOfPosition(qsizetype position) const;

    struct Chunk {
        qsizetype start = 0; // position of its first unit
        QStringView text;
    };
    // The chunk that holds position (0 <= position < length()); valid until the next edit.
    Chunk chunkAt(qsizetype position) const;
    // Every chunk in text order: the way to read the whole text.
    void forEachChunk(const std::function<void(const QString &)> &visit) const;

    QString text(qsizetype position, qsizetype length) const;
    // A copy of the whole text, for tests and small texts.
    QString text() const;

private:
    using Tree = std::unique_ptr<detail::StoreNode>;

    Tree makeNode(QString chunk, const detail::Summary &summary);
    Tree merge(Tree left, Tree right);
    std::pair<Tree, Tree> split(Tree tree, qsizetype position);
    Tree build(const TextPieces &chunks);
    Tree buildBalanced(const TextPieces &chunks);
    TextPieces replacePieces(
        qsizetype position, qsizetype length, const std::function<void(detail::ChunkPacker &)> &add);

    qsizetype m_maxChunk;
    quint32 m_seed = 2463534242u;
    Tree m_root;
};

} // namespace scribix::textview
