// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "row_table.h"

#include <algorithm>
#include <bit>

namespace scribix::textview {

namespace {

// Answers row and line queries by walking a Fenwick tree to one block and then scanning inside it,
// and keeps both trees in step with edits. Most methods start from locate, which finds the block
// of a line; lineAtRow makes its own descent by rows. Edits that keep the list of blocks pass
// their differences to add, while removing or splitting a block shifts the tree indexes and needs
// rebuild. An entry holds the row count above a low bit for exactness, so this constant means one
// row, not exact.
constexpr quint32 estimate = 1u << 1;

int rowsIn(quint32 entry)
{
    return int(entry >> 1);
}

bool isKnown(quint32 entry)
{
    return entry & 1u;
}

} // namespace

// The minimum of 2 keeps the loops that step by block size advancing. Starting with one line gives
// locate a block to return.
RowTable::RowTable(qsizetype blockSize)
    : m_blockSize(std::max<qsizetype>(2, blockSize))
{
    reset(1);
}

void RowTable::reset(qsizetype lines)
{
    m_blocks.clear();
    // Rounded up: 2500 lines at 1024 a block need 3 blocks, of 1024, 1024 and 452 lines.
    m_blocks.reserve(std::size_t((lines + m_blockSize - 1) / m_blockSize));
    // Blocks of estimates only: their entries are filled in at the first change.
    for (qsizetype from = 0; from < lines; from += m_blockSize) {
        Block &block = m_blocks.emplace_back();
        block.count = std::min(m_blockSize, lines - from);
        block.rows = block.count;
        block.unknown = block.count;
    }
    rebuild();
}

std::vector<quint32> &RowTable::entries(Block &block)
{
    // No sums change here, since a block without entries already counts each line as one estimated
    // row.
    if (block.lines.empty())
        block.lines.assign(std::size_t(block.count), estimate);
    return block.lines;
}

quint32 RowTable::entry(qsizetype line) const
{
    const auto [block, index] = locate(line);
    const Block &b = m_blocks[block];
    return b.lines.empty() ? estimate : b.lines[std::size_t(index)];
}

void RowTable::rebuild()
{
    // Blocks may have moved or gone, so the remembered one must not be used again.
    m_hintStart = -1;
    const std::size_t count = m_blocks.size();
    m_lineSums.assign(count + 1, 0);
    m_rowSums.assign(count + 1, 0);
    m_lines = 0;
    m_totalRows = 0;
    for (std::size_t i = 0; i < count; ++i) {
        m_lineSums[i + 1] += m_blocks[i].count;
        m_rowSums[i + 1] += m_blocks[i].rows;
        m_lines += m_blocks[i].count;
        m_totalRows += m_blocks[i].rows;
        // The parent is the index plus its lowest set bit, so node 6 adds into node 8. Each node
        // is complete when the loop reaches it, which builds both trees in one pass.
        const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent <= count) {
            m_lineSums[parent] += m_lineSums[i + 1];
            m_rowSums[parent] += m_rowSums[i + 1];
        }
    }
}

void RowTable::add(std::size_t block, qsizetype lines, qint64 rows)
{
    // A change of rows alone leaves the first line of each block where it was, so the hint stays
    // valid.
    if (lines != 0)
        m_hintStart = -1;
    m_lines += lines;
    m_totalRows += rows;
    // Visits the nodes whose range covers the block: with 8 blocks, block 4 updates nodes 5, 6 and
    // 8.
    for (std::size_t i = block + 1; i < m_lineSums.size(); i += i & (~i + 1)) {
        m_lineSums[i] += lines;
        m_rowSums[i] += rows;
    }
}

std::pair<std::size_t, qsizetype> RowTable::locate(qsizetype line) const
{
    if (m_hintStart >= 0 && line >= m_hintStart && line < m_hintStart + m_blocks[m_hintBlock].count)
        return { m_hintBlock, line - m_hintStart };
    // Down the tree to the last block whose lines before it are at most line.
    std::size_t at = 0;
    qsizetype before = 0;
    for (std::size_t step = std::bit_floor(m_blocks.size()); step > 0; step >>= 1) {
        if (at + step <= m_blocks.size() && before + m_lineSums[at + step] <= line) {
            at += step;
            before += m_lineSums[at];
        }
    }
    // Past the end: the end of the last block.
    if (at == m_blocks.size())
        return { at - 1, m_blocks[at - 1].count };
    m_hintBlock = at;
    m_hintStart = before;
    return { at, line - before };
}

int RowTable::rows(qsizetype line) const
{
    return rowsIn(entry(line));
}

bool RowTable::known(qsizetype line) const
{
    return isKnown(entry(line));
}

void RowTable::set(qsizetype line, int rows, bool known)
{
    const auto [block, index] = locate(line);
    Block &b = m_blocks[block];
    // The line must exist: past the end, locate gives the index after the last entry.
    quint32 &entry = entries(b)[std::size_t(index)];
    const qint64 delta = qint64(rows) - rowsIn(entry);
    // Falls by 1 when an estimate becomes exact, rises by 1 the other way and otherwise stays.
    b.unknown += qsizetype(isKnown(entry)) - qsizetype(known);
    // Three exact rows are stored as 7, three estimated rows as 6.
    entry = quint32(rows) << 1 | quint32(known);
    b.rows += delta;
    if (delta != 0)
        add(block, 0, delta);
}

void RowTable::replace(qsizetype first, qsizetype count, qsizetype added)
{
    // The count is cut to the lines there are, because the loop in erase ends only once it has
    // taken them all.
    erase(first, std::min(count, m_lines - first));
    insert(first, added);
}

void RowTable::erase(qsizetype first, qsizetype count)
{
    bool reshaped = false;
    while (count > 0) {
        // Looked up anew on each pass: the lines after the removed ones have moved up to first,
        // perhaps in another block.
        const auto [block, index] = locate(first);
        Block &b = m_blocks[block];
        const qsizetype taken = std::min(count, b.count - index);
        std::vector<quint32> &lines = entries(b);
        const auto from = lines.begin() + index;
        qint64 rows = 0;
        qsizetype unknown = 0;
        for (auto it = from; it != from + taken; ++it) {
            rows += rowsIn(*it);
            unknown += !isKnown(*it);
        }
        lines.erase(from, from + taken);
        b.count -= taken;
        b.rows -= rows;
        b.unknown -= unknown;
        count -= taken;
        // The last remaining block stays even when empty, so that a later insert has somewhere to
        // go.
        if (b.count == 0 && m_blocks.size() > 1) {
            m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(block));
            reshaped = true;
        }
        // Once a block is removed, its index names the block after it, so add would change the
        // wrong nodes.
        if (reshaped)
            rebuild();
        else
            add(block, -taken, -rows);
    }
}

void RowTable::insert(qsizetype first, qsizetype count)
{
    if (count <= 0)
        return;
    const auto [block, index] = locate(first);
    Block &b = m_blocks[block];
    std::vector<quint32> &lines = entries(b);
    lines.insert(lines.begin() + index, std::size_t(count), estimate);
    b.count += count;
    b.rows += count;
    b.unknown += count;
    if (b.count <= 2 * m_blockSize) {
        add(block, count, count);
        return;
    }
    // Too long: cut into blocks of blockSize.
    std::vector<Block> parts;
    // With a block size of 1024, growing to 2049 lines gives blocks of 1024, 1024 and 1.
    for (std::size_t from = 0; from < b.lines.size(); from += std::size_t(m_blockSize)) {
        Block &part = parts.emplace_back();
        part.lines.assign(b.lines.begin() + std::ptrdiff_t(from),
            b.lines.begin() + std::ptrdiff_t(std::min(b.lines.size(), from + std::size_t(m_blockSize))));
        part.count = qsizetype(part.lines.size());
        for (quint32 entry : part.lines) {
            part.rows += rowsIn(entry);
            part.unknown += !isKnown(entry);
        }
    }
    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(block));
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(block), std::make_move_iterator(parts.begin()),
        std::make_move_iterator(parts.end()));
    rebuild();
}

qint64 RowTable::rowsBefore(qsizetype line) const
{
    if (line >= m_lines)
        return m_totalRows;
    const auto [block, index] = locate(line);
    qint64 rows = 0;
    // Adds up the blocks before this one by dropping the lowest set bit each time: for block 6,
    // nodes 6 and 4.
    for (std::size_t i = block; i > 0; i -= i & (~i + 1))
        rows += m_rowSums[i];
    const std::vector<quint32> &lines = m_blocks[block].lines;
    if (lines.empty())
        return rows + index;
    for (qsizetype i = 0; i < index; ++i)
        rows += rowsIn(lines[std::size_t(i)]);
    return rows;
}

std::pair<qsizetype, qint64> RowTable::lineAtRow(qint64 row) const
{
    row = std::clamp<qint64>(row, 0, std::max<qint64>(0, m_totalRows - 1));
    std::size_t at = 0;
    qsizetype line = 0;
    for (std::size_t step = std::bit_floor(m_blocks.size()); step > 0; step >>= 1) {
        if (at + step <= m_blocks.size() && m_rowSums[at + step] <= row) {
            at += step;
            row -= m_rowSums[at];
            line += m_lineSums[at];
        }
    }
    // As row is clamped below the total, this is left for a table whose rows add up to 0.
    if (at == m_blocks.size())
        return { m_lines - 1, row };
    // Lines of one row each.
    if (m_blocks[at].lines.empty())
        return { std::min(line + qsizetype(row), m_lines - 1), 0 };
    for (quint32 entry : m_blocks[at].lines) {
        if (row < rowsIn(entry))
            return { line, row };
        row -= rowsIn(entry);
        ++line;
    }
    return { std::min(line, m_lines - 1), row };
}

qsizetype RowTable::nextUnknown(qsizetype from) const
{
    if (from >= m_lines)
        return m_lines;
    auto [block, index] = locate(from);
    qsizetype line = from - index;
    for (; block < m_blocks.size(); ++block) {
        const Block &b = m_blocks[block];
        if (b.unknown > 0 && b.lines.empty())
            return line + index;
        // The estimates may all lie before index; the scan then finds none and the search goes on
        // in the next block.
        if (b.unknown > 0) {
            for (qsizetype i = index; i < b.count; ++i) {
                if (!isKnown(b.lines[std::size_t(i)]))
                    return line + i;
            }
        }
        line += b.count;
        index = 0;
    }
    return m_lines;
}

} // namespace scribix::textview
