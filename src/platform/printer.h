// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace scribix::platform {

// The desktop's default printer as one print document at a time. The document opens
// by itself on the first text item and keeps a print position from item to item.
// Each operation returns an empty string when it went well and otherwise one message
// for the user saying what went wrong; the printer never shows anything itself.
class Printer
{
public:
    virtual ~Printer() = default;

    // Lays text out from the print position. CRLF, LF and CR each start a new line;
    // after the item the position is at the start of the next line. A failure to open
    // the document is kept and answered by endDocument().
    virtual void print(const QString &text) = 0;

    // Finishes the current page and the document and hands it to the print queue.
    [[nodiscard]] virtual QString endDocument() = 0;

    // Discards the most recent document if the printer still holds it: an open one
    // that was never ended, or a job that the queue has not printed yet. A document
    // already printed or discarded is left alone, and that is not a failure.
    [[nodiscard]] virtual QString abortDocument() = 0;
};

} // namespace scribix::platform
