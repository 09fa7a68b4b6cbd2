// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "print_command.h"

#include "printing_window.h"

#include "platform/busy_cursor.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/progress.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <future>

namespace scribix::document {

namespace {

// Lays the text out and hands it to the printer on a worker thread: a stuck print
// service takes its whole timeout to answer (11 s measured: libcups's own one-second
// wait for a first reply, then our ten), and the windows go on painting meanwhile. A
// request cannot be taken back half way, so the work always runs to its end.
class PrintTask final : public platform::ProgressTask
{
public:
    PrintTask(platform::Printer &printer, QString text)
        : m_printing(std::async(std::launch::async, [this, &printer, text = std::move(text)] {
            printer.print(text);
            m_laidOut = true;
            m_failure = printer.endDocument();
        }))
    {
    }

    bool step() override { return m_printing.wait_for(platform::workerWaitSlice) == std::future_status::ready; }
    // Asking the print service for the destination and laying the text out are the
    // first half, handing the document to the queue the second.
    double progress() const override { return m_laidOut ? 0.5 : 0; }
    bool cancellable() const override { return false; }

    // Waits for the work to end; empty when the document went to the queue.
    QString failure()
    {
        m_printing.wait();
        return m_failure;
    }

private:
    std::atomic<bool> m_laidOut { false };
    QString m_failure;
    // Last, so that it is destroyed first: its destructor waits for the worker.
    std::future<void> m_printing;
};

} // namespace

PrintCommand::PrintCommand(
    platform::Forms &forms, platform::Printer &printer, platform::MessageBox &messageBox, platform::Progress &progress)
    : m_forms(forms)
    , m_printer(printer)
    , m_messageBox(messageBox)
    , m_progress(progress)
{
}

PrintCommand::~PrintCommand() = default;

printing &PrintCommand::printingWindow()
{
    if (!m_printing)
        m_printing = std::make_unique<printing>(m_forms, m_printer, m_messageBox);
    return *m_printing;
}

void PrintCommand::run(const QString &text)
{
    // The printer belongs to the worker until the work ends: the printing window of an
    // earlier job takes no Cancel meanwhile, from the mouse or an accessibility action.
    const QPointer<QWidget> earlier = m_printing && m_printing->isLoaded() ? m_printing->window() : nullptr;
    if (earlier)
        earlier->setEnabled(false);
    QString failure;
    {
        const platform::BusyCursor busy;
        PrintTask task(m_printer, text);
        m_progress.run(QStringLiteral("Printing..."), task);
        failure = task.failure();
    }
    if (earlier)
        earlier->setEnabled(true);
    if (!failure.isEmpty()) {
        m_messageBox.show(failure, platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::Exclamation);
        return;
    }
    printing &window = printingWindow();
    window.show();
    window.window()->raise();
    window.window()->activateWindow();
}

} // namespace scribix::document
