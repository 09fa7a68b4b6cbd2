// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing_window.h"

#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/units.h"

#include <QLabel>
#include <QPushButton>

namespace scribix::document {

using platform::twips;
using platform::twipsRect;

// Keeps references only, so the printer and message box must outlive this form; the control
// pointers stay null until createWindow() runs.
printing::printing(platform::Forms &forms, platform::Printer &printer, platform::MessageBox &messageBox)
    : platform::Form(forms)
    , m_printer(printer)
    , m_messageBox(messageBox)
{
}

// Builds a fresh window with its controls as children: Qt deletes them along with it, so the m_
// pointers own nothing.
QWidget *printing::createWindow()
{
    // A tool window has a narrow title bar and stays out of the task bar; the frame
    // stays sizable, with a close box and no minimize or maximize button.
    auto *window = new QWidget(nullptr,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("printing"));
    window->setWindowTitle(QStringLiteral("Printing"));
    // A twip is 1/1440 inch: 3480 by 1500 is about 2.4 by 1.04 inches. The label ends at 240 +
    // 3015 = 3255, inside that width.
    window->resize(twips(3480), twips(1500));

    m_Label1 = new QLabel(QStringLiteral("Printing... Please Wait..."), window);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(twipsRect(240, 120, 3015, 495));
    m_Label1->setWordWrap(true);
    m_Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("MS Sans Serif"), 12, QFont::Normal);
    // Lets Qt choose another sans-serif face where the named one is not installed.
    font.setStyleHint(QFont::SansSerif);
    m_Label1->setFont(font);

    m_Command1 = new QPushButton(QStringLiteral("Cancel"), window);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setGeometry(twipsRect(240, 840, 975, 375));
    m_Command2 = new QPushButton(QStringLiteral("OK"), window);
    m_Command2->setObjectName(QStringLiteral("Command2"));
    m_Command2->setGeometry(twipsRect(1800, 840, 975, 375));
    for (QPushButton *button : { m_Command1, m_Command2 }) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // These connections end with the buttons, so a window built later does not get a click handled
    // twice.
    connect(m_Command1, &QPushButton::clicked, this, &printing::Command1_Click);
    connect(m_Command2, &QPushButton::clicked, this, &printing::Command2_Click);
    QWidget::setTabOrder(m_Command1, m_Command2);
    return window;
}

// Nulls the pointers without deleting, as the controls belong to the window.
void printing::releaseControls()
{
    m_Label1 = nullptr;
    m_Command1 = nullptr;
    m_Command2 = nullptr;
}

void printing::Command1_Click()
{
    // PrintCommand::run() disables this window while its worker uses the same printer, so a click
    // cannot abort in the middle of that work.
    const QString failure = m_printer.abortDocument();
    if (!failure.isEmpty())
        m_messageBox.show(failure, platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::Exclamation);
    // Reached after a failed abort too: the failure is reported, and the window still closes.
    unload();
}

// Leaves the printer alone, so the queued document goes on.
void printing::Command2_Click()
{
    unload();
}

} // namespace scribix::document
