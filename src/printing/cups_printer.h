// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/printer.h"

#include <QByteArray>

#include <chrono>
#include <memory>

namespace scribix::platform {

// The default destination of the CUPS print service. A document is laid out into a
// PDF of its own (TextPrintout) on the destination's default paper and handed to the
// queue as one job, whose id is kept so that the job can be cancelled while CUPS
// still holds it. Every request to the print service gives up after the timeout, so
// a scheduler that is down or stuck never freezes the program.
class CupsPrinter final : public Printer
{
public:
    explicit CupsPrinter(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~CupsPrinter() override;

    CupsPrinter(const CupsPrinter &) = delete;
    CupsPrinter &operator=(const CupsPrinter &) = delete;

    void print(const QString &text) override;
    QString endDocument() override;
    QString abortDocument() override;

    // The print service's id of the most recent job handed to the queue, 0 before the first.
    int jobId() const { return m_jobId; }

private:
    struct Document;
    QString open();

    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Document> m_document;
    QString m_openFailure;
    QByteArray m_jobDestination;
    int m_jobId = 0;
};

} // namespace scribix::platform
