// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/printer.h"

#include <QList>
#include <QQueue>

#include <functional>

// Records every call made to the printer, in order, and answers endDocument and
// abortDocument from a script of failures (empty: success).
class RecordingPrinter final : public scribix::platform::Printer
{
public:
    enum class Call { Print, End, Abort };
    struct Record {
        Call call;
        QString text; // the text item, for Print
        bool operator==(const Record &) const = default;
    };

    friend char *toString(const Record &record);

    void failNextEnd(const QString &message) { m_endFailures.enqueue(message); }
    void failNextAbort(const QString &message) { m_abortFailures.enqueue(message); }
    // Runs inside every call, once it is recorded: lets a test look at the program
    // while the printer is at work.
    std::function<void(Call)> onCall;

    const QList<Record> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    void print(const QString &text) override;
    QString endDocument() override;
    QString abortDocument() override;

private:
    void record(Call call, const QString &text = {});

    QList<Record> m_calls;
    QQueue<QString> m_endFailures;
    QQueue<QString> m_abortFailures;
};
