// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

// A fuzz target's input read as a script, one byte at a time; 0 once it is used up.
class FuzzBytes
{
public:
    FuzzBytes(const uint8_t *data, size_t size)
        : m_p(data)
        , m_end(data + size)
    {
    }
    bool atEnd() const { return m_p == m_end; }
    int next() { return m_p < m_end ? *m_p++ : 0; }
    int next(int below) { return next() % below; }

private:
    const uint8_t *m_p;
    const uint8_t *m_end;
};
