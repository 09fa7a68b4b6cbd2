// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/form.h"
#include "platform/desktop.h"
#include "platform/file_dialog.h"
#include "platform/text_area.h"

#include <QHash>
#include <QIcon>
#include <QList>

#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QPushButton;
class QTextStream;

namespace scribix::platform {
class StatusBar;
class TextArea;
class ToolBar;
struct ToolButton;
} // namespace scribix::platform

namespace scribix::textview {
class TextView;
} // namespace scribix::textview

namespace scribix::about {
class frmAbout;
} // namespace scribix::about

namespace scribix::calculator {
class frmcalc;
}

namespace scribix::document {
class PrintCommand;
}

namespace scribix::format {
enum class Scheme;
}

namespace scribix::app {

struct CommandLine;

// The main window: the text area that holds the document, the menu tree, the toolbar
// and the status bar. Its handlers route each command to the subsystem that does it.
class frmMain final : public platform::Form
{
    Q_OBJECT
public:
    explicit frmMain(const platform::Desktop &desktop);
    ~frmMain() override;

    // Controls; valid while the window is loaded.
    platform::TextArea &txtNotepad() const;
    platform::StatusBar *sbStatusBar() const { return m_sbStatusBar; }
    platform::ToolBar *Toolbar1() const { return m_Toolbar1; }
    platform::ToolBar *Toolbar2() const { return m_Toolbar2; }
    QPushButton *cmdOpen() const { return m_cmdOpen; }
    QPushButton *cmdSave() const { return m_cmdSave; }
    QAction *menuItem(const QString &name) const { return m_menu.value(name); }

    // File menu and the hidden Open and Save buttons.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    // The file named on the command line, opened as Open would once the window shows.
    void openFromCommandLine(const CommandLine &commandLine, QTextStream &errors);
    void mnuFilePrint_Click();
    void mnuEditSpellCheck_Click();

    platform::FileDialog cdbOpenSave;
    platform::FileDialog dlgCommonDialog;
    const QList<QIcon> ImageList1;
    const QList<QIcon> ImageList2;

    // The calculator window's one instance, created the first time anything refers to it.
    calculator::frmcalc &frmcalc();

    // Edit
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditSelectAll_Click();
    void mnuEditdat_Click();
    // View
    void mnuViewStatusBar_Click();
    void mnuViewToolbar_Click();
    void mnuViewCalc_Click();
    void mnuViewClock_Click();
    // Format
    void mnuFormatLeft_Click();
    void mnuFormatCenter_Click();
    void mnuFormatRight_Click();
    void mnuFormatRead_Click();
    void mnuFormatwc_Click();
    void mnuFormatColorswb_Click();
    void mnuFormatColorspy_Click();
    void mnuFormatColorsbw_Click();
    void mnuFormatColorsBS_Click();
    // Help
    void mnuHelpHelp_Click();
    // Runs the menu command of the clicked button, found by its key.
    void Toolbar1_ButtonClick(const platform::ToolButton &Button);

protected:
    QWidget *createWindow() override;
    void releaseControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Unload(bool &cancel) override;

private:
    void buildMenu(QMainWindow *window);
    bool saveAs();
    bool waitForFileCommand(std::function<void()> request);
    void runFileCommand(const std::function<void()> &command);
    void fitTextAreaToUncoveredClient();
    static void centreOnScreen(QWidget *window);
    void alignText(platform::TextArea::Alignment alignment);
    void applyColorScheme(format::Scheme scheme);

    void mnuHelpAbout_Click();

    platform::Desktop m_desktop;
    const std::unique_ptr<document::PrintCommand> m_print;
    textview::TextView *m_txtNotepad = nullptr;
    platform::StatusBar *m_sbStatusBar = nullptr;
    platform::ToolBar *m_Toolbar1 = nullptr;
    platform::ToolBar *m_Toolbar2 = nullptr;
    QPushButton *m_cmdOpen = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QHash<QString, QAction *> m_menu;
    bool m_centredWithFrame = false;
    // Open, Save As and Print keep the window painting while they work; what is asked
    // of the window meanwhile waits here for them to end.
    bool m_fileCommandRunning = false;
    QList<std::function<void()>> m_waiting;
    std::unique_ptr<about::frmAbout> m_frmAbout;
    // Last, so that it goes first: its end still finds the menu to clear its item.
    std::unique_ptr<calculator::frmcalc> m_frmcalc;
};

} // namespace scribix::app
