// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "print_command.h"

#include "printing_window.h"

#include "platform/message_box.h"
#include "platform/printer.h"

#include <QGuiApplication>

namespace scribix::document {

PrintCommand::PrintCommand(platform::Forms &forms, platform::Printer &printer, platform::MessageBox &messageBox)
    : m_forms(forms)
    , m_printer(printer)
    , m_messageBox(messageBox)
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
    // A long text takes a while to lay out, and the window cannot answer meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_printer.print(text);
    const QString failure = m_printer.endDocument();
    QGuiApplication::restoreOverrideCursor();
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
