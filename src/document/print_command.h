// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace scribix::platform {
class Forms;
class MessageBox;
class Printer;
class Progress;
} // namespace scribix::platform

namespace scribix::document {

class printing;

// File, Print: the whole text goes to the default printer as one document, which is
// ended at once so that the job is complete and queued; then the printing window
// shows, modeless and without an owner. When the printer cannot take the text, one
// message says why and the window stays away, so nothing claims to be printing.
//
// The text is laid out and handed over on a worker thread under progress, so the
// windows keep painting however long the print service takes; the command still runs
// to its end before it returns, and cannot be cancelled half way.
class PrintCommand
{
public:
    PrintCommand(platform::Forms &forms, platform::Printer &printer, platform::MessageBox &messageBox,
        platform::Progress &progress);
    ~PrintCommand();

    PrintCommand(const PrintCommand &) = delete;
    PrintCommand &operator=(const PrintCommand &) = delete;

    void run(const QString &text);

    // The one printing window, made the first time it is needed.
    printing &printingWindow();

private:
    platform::Forms &m_forms;
    platform::Printer &m_printer;
    platform::MessageBox &m_messageBox;
    platform::Progress &m_progress;
    std::unique_ptr<printing> m_printing;
};

} // namespace scribix::document
