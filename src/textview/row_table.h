// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

namespace scribix::textview {

// How many display rows each line of a document takes, as far as known: per line a count
// and whether it is exact or an estimate. Lines sit in blocks of about blockSize, each
// with its sums, and two Fenwick trees over the blocks add up lines and rows: a line's
// first row, the line at a row, and an edit that adds or removes lines all cost O(log n)
// plus one block, where a plain array of counts moves every line after the edit and adds
// them up again. The trees are built again only when a block splits or empties, once in
// blockSize added lines.
class RowTable
{
public:
    explicit RowTable(qsizetype blockSize = 1024);

    // Lines, each one row as an estimate.
    void reset(qsizetype lines);
    qsizetype lineCount() const { return m_lines; }
    qint64 totalRows() const { return m_totalRows; }

    int rows(qsizetype line) const;
    bool known(qsizetype line) const;
    void set(qsizetype line, int rows, bool known);
    // Replaces count lines from first on with added lines of one estimated row each.
    void replace(qsizetype first, qsizetype count, qsizetype added);

    // The rows of the lines before line.
    qint64 rowsBefore(qsizetype line) const;
    // The line that holds row (counted from 0 over the document; the last line for a row
    // past the end) and the row's place in that line.
    std::pair<qsizetype, qint64> lineAtRow(qint64 row) const;
    // The first line from from on whose count is an estimate; lineCount() when none is.
    qsizetype nextUnknown(qsizetype from) const;

private:
    struct Block {
        // Per line: rows << 1, and 1 when exact; empty while every line of the block is
        // one row as an estimate.
        std::vector<quint32> lines;
        qsizetype count = 0;
        qint64 rows = 0;
        qsizetype unknown = 0;
    };
    std::pair<std::size_t, qsizetype> locate(qsizetype line) const;
    quint32 entry(qsizetype line) const;
    // The block's entries, filled in with estimates if it had none.
    std::vector<quint32> &entries(Block &block);
    void erase(qsizetype first, qsizetype count);
    void insert(qsizetype first, qsizetype count);
    void rebuild();
    void add(std::size_t block, qsizetype lines, qint64 rows);

    qsizetype m_blockSize;
    std::vector<Block> m_blocks;
    // Fenwick trees over the blocks: their lines and their rows.
    std::vector<qsizetype> m_lineSums;
    std::vector<qint64> m_rowSums;
    qsizetype m_lines = 0;
    qint64 m_totalRows = 0;
    // The block found last and its first line: a pass line by line finds it again at
    // once.
    mutable std::size_t m_hintBlock = 0;
    mutable qsizetype m_hintStart = -1;
};

} // namespace scribix::textview
