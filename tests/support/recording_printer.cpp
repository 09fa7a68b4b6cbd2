// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_printer.h"

#include <QTest>

// Logs each printer call, runs the test's hook, and only then takes the outcome of an End or Abort
// from its own queue. toString makes a record readable in Qt Test's failure messages.
char *toString(const RecordingPrinter::Record &record)
{
    // Indexed by the value of Call, so the order must follow the enum.
    static const char *const names[] = { "Print", "End", "Abort" };
    const QByteArray text = record.text.toUtf8();
    return QTest::toString(QByteArray(names[int(record.call)]) + (text.isEmpty() ? "" : " \"" + text + '"'));
}

void RecordingPrinter::record(Call call, const QString &text)
{
    m_calls.append({ call, text });
    if (onCall)
        onCall(call);
}

void RecordingPrinter::print(const QString &text)
{
    record(Call::Print, text);
}

QString RecordingPrinter::endDocument()
{
    record(Call::End);
    // Taken after the hook has run, so a failure queued inside onCall already applies to this
    // call.
    return m_endFailures.isEmpty() ? QString() : m_endFailures.dequeue();
}

QString RecordingPrinter::abortDocument()
{
    record(Call::Abort);
    return m_abortFailures.isEmpty() ? QString() : m_abortFailures.dequeue();
}
