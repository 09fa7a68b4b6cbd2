// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/form.h"

class QLabel;
class QPushButton;

namespace scribix::platform {
class MessageBox;
class Printer;
} // namespace scribix::platform

namespace scribix::document {

// The notice shown once a print document has gone to the queue: "Printing... Please
// Wait..." with Cancel, which asks the printer to abort the document, and OK. A plain
// tool window rather than a dialog: Esc does not close it and neither button is the
// default.
class printing final : public platform::Form
{
    Q_OBJECT
public:
    printing(platform::Forms &forms, platform::Printer &printer, platform::MessageBox &messageBox);

    // Controls; valid while the window is loaded.
    QLabel *Label1() const { return m_Label1; }
    QPushButton *Command1() const { return m_Command1; }
    QPushButton *Command2() const { return m_Command2; }

    // Cancel: aborts the most recent print document, then closes the window.
    void Command1_Click();
    // OK: closes the window.
    void Command2_Click();

protected:
    QWidget *createWindow() override;
    void releaseControls() override;

private:
    platform::Printer &m_printer;
    platform::MessageBox &m_messageBox;
    QLabel *m_Label1 = nullptr;
    QPushButton *m_Command1 = nullptr;
    QPushButton *m_Command2 = nullptr;
};

} // namespace scribix::document
