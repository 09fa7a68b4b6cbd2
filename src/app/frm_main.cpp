// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_main.h"

#include "about/frm_about.h"
#include "calculator/frm_calc.h"
#include "command_line.h"
#include "desktop/menu_tree.h"
#include "desktop/status_bar.h"
#include "desktop/tool_bar.h"
#include "document/file_commands.h"
#include "document/print_command.h"
#include "editing/edit_commands.h"
#include "editing/spell_check_command.h"
#include "format/color_schemes.h"
#include "format/format_commands.h"
#include "format/view_commands.h"
#include "format/word_count.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/units.h"
#include "textview/text_view.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace scribix::app {

using platform::twips;
using platform::twipsRect;

namespace {

constexpr int clientWidth = 9495;
constexpr int clientHeight = 8400;
constexpr QRect statusBarRect = twipsRect(0, 8130, 9495, 270);
constexpr QRect textAreaRect = twipsRect(0, 480, 9495, 8295);
constexpr QRect toolbar1Rect = twipsRect(0, 0, 9495, 420);
constexpr QRect toolbar2Rect = twipsRect(2400, 1560, 3615, 390);
constexpr QRect cmdOpenRect = twipsRect(360, 3000, 1455, 375);
constexpr QRect cmdSaveRect = twipsRect(2640, 3240, 1335, 375);

QList<QIcon> loadImages(std::initializer_list<const char *> names)
{
    QList<QIcon> images;
    for (const char *name : names)
        images.append(QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(name))));
    return images;
}

} // namespace

frmMain::frmMain(const platform::Desktop &desktop)
    : platform::Form(desktop.forms)
    , cdbOpenSave(desktop.fileChooser, 1000)
    , dlgCommonDialog(desktop.fileChooser, 260)
    , ImageList1(loadImages({ "new", "open", "save", "copy", "paste", "print", "sum" }))
    , ImageList2(loadImages({ "align_center", "align_left", "align_right" }))
    , m_desktop(desktop)
    , m_print(std::make_unique<document::PrintCommand>(
          desktop.forms, desktop.printer, desktop.messageBox, desktop.progress))
{
    // The dialogs carry the product name as their title.
    cdbOpenSave.dialogTitle = platform::applicationTitle;
    dlgCommonDialog.dialogTitle = platform::applicationTitle;
}

frmMain::~frmMain() = default;

platform::TextArea &frmMain::txtNotepad() const
{
    Q_ASSERT(m_txtNotepad);
    return *m_txtNotepad;
}

QWidget *frmMain::createWindow()
{
    auto *window = new QMainWindow(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("frmMain"));
    window->setWindowTitle(platform::applicationTitle);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/scribix.svg")));
    buildMenu(window);

    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twips(clientWidth), twips(clientHeight));
    window->setCentralWidget(client);
    // The border is fixed: the window is as large as its menu bar and client area.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_sbStatusBar = new platform::StatusBar(QStringLiteral("Status"), client);
    m_sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    m_sbStatusBar->setAccessibleName(QStringLiteral("Status Bar"));
    m_sbStatusBar->setGeometry(statusBarRect);
    m_sbStatusBar->installEventFilter(this);

    m_txtNotepad = new textview::TextView(client);
    m_txtNotepad->setObjectName(QStringLiteral("txtNotepad"));
    m_txtNotepad->setAccessibleName(QStringLiteral("Document"));
    m_txtNotepad->setReservedShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::Key_F1),
        QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F12) });
    m_txtNotepad->setForeColor(Qt::black);
    m_txtNotepad->setBackColor(Qt::white);

    m_cmdOpen = new QPushButton(QStringLiteral("Open"), client);
    m_cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    m_cmdOpen->setGeometry(cmdOpenRect);
    m_cmdSave = new QPushButton(QStringLiteral("Save"), client);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(cmdSaveRect);
    connect(m_cmdOpen, &QPushButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    for (QPushButton *hidden : { m_cmdOpen, m_cmdSave }) {
        hidden->setFocusPolicy(Qt::NoFocus);
        hidden->hide();
    }

    // clang-format off
    m_Toolbar1 = new platform::ToolBar({{QStringLiteral("New"), QStringLiteral("New File"), ImageList1.at(0)},
                                        {QStringLiteral("Open"), QStringLiteral("Open File"), ImageList1.at(1)},
                                        {QStringLiteral("Save"), QStringLiteral("Save File"), ImageList1.at(2)},
                                        {QStringLiteral("Print"), QStringLiteral("Print File"), ImageList1.at(5)},
                                        {},
                                        {QStringLiteral("Copy"), QStringLiteral("Copy"), ImageList1.at(3)},
                                        {QStringLiteral("Paste"), QStringLiteral("Paste"), ImageList1.at(4)}},
                                       client);
    // clang-format on
    m_Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_Toolbar1->setAccessibleName(QStringLiteral("Toolbar"));
    m_Toolbar1->setGeometry(toolbar1Rect);
    connect(m_Toolbar1, &platform::ToolBar::buttonClick, this, &frmMain::Toolbar1_ButtonClick);

    // The second toolbar lies below the first one's lower edge and is clipped away.
    // clang-format off
    m_Toolbar2 = new platform::ToolBar(
        {{QStringLiteral("Left"), QStringLiteral("Left Justified Text"), ImageList2.at(1)},
         {QStringLiteral("Center"), QStringLiteral("Centered Text"), ImageList2.at(0)},
         {QStringLiteral("Right"), QStringLiteral("Right Justified Text"), ImageList2.at(2)}},
        m_Toolbar1);
    // clang-format on
    m_Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    m_Toolbar2->setAccessibleName(QStringLiteral("Alignment"));
    m_Toolbar2->setGeometry(toolbar2Rect);
    // Nobody can see or press it, so it is hidden too: a screen reader would otherwise
    // offer its buttons, which do nothing.
    m_Toolbar2->hide();

    // The status bar is drawn over the text area's lowest strip.
    m_sbStatusBar->raise();
    fitTextAreaToUncoveredClient();

    QWidget::setTabOrder(m_sbStatusBar, m_txtNotepad);
    QWidget::setTabOrder(m_txtNotepad, m_cmdOpen);
    QWidget::setTabOrder(m_cmdOpen, m_cmdSave);
    QWidget::setTabOrder(m_cmdSave, m_Toolbar1);
    QWidget::setTabOrder(m_Toolbar1, m_Toolbar2);
    m_txtNotepad->setFocus();

    window->adjustSize();
    centreOnScreen(window);
    m_centredWithFrame = false;
    window->installEventFilter(this);
    return window;
}

void frmMain::releaseControls()
{
    m_txtNotepad = nullptr;
    m_sbStatusBar = nullptr;
    m_Toolbar1 = nullptr;
    m_Toolbar2 = nullptr;
    m_cmdOpen = nullptr;
    m_cmdSave = nullptr;
    m_menu.clear();
}

// The text area's design rectangle reaches under the status bar and past the client
// area's bottom edge. It is drawn only where nothing covers it, so that its last line
// and the lower end of its scroll bar always stay in sight.
void frmMain::fitTextAreaToUncoveredClient()
{
    const int visibleBottom = m_sbStatusBar->isHidden() ? twips(clientHeight) : statusBarRect.top();
    QRect rect = textAreaRect;
    rect.setBottom(std::min(textAreaRect.bottom(), visibleBottom - 1));
    m_txtNotepad->setGeometry(rect);
}

void frmMain::centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The frame's size is known only once the window is on screen: centre it again then.
    if (watched == window() && event->type() == QEvent::Show && !m_centredWithFrame) {
        m_centredWithFrame = true;
        centreOnScreen(window());
    }
    if (watched == m_sbStatusBar && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        fitTextAreaToUncoveredClient();
    return platform::Form::eventFilter(watched, event);
}

void frmMain::mnuFilePrint_Click()
{
    runFileCommand([this] { m_print->run(txtNotepad().text()); });
}

void frmMain::mnuEditSpellCheck_Click()
{
    editing::checkSpelling(txtNotepad(), m_desktop.automation, [this] {
        // Back in front of the word processor's window.
        show();
        window()->raise();
        window()->activateWindow();
    });
}

void frmMain::buildMenu(QMainWindow *window)
{
    using Row = platform::MenuItemSpec;
    const QKeySequence none;
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    const QString sep = QStringLiteral("-");
    // name, parent, caption, shortcut, checkable, checked at start, handler
    // clang-format off
    const Row rows[] = {
        {"mnuFile", {}, "&File", none},
        {"mnuFileNew", "mnuFile", "&New", ctrl(Qt::Key_N), false, false, [this] { mnuFileNew_Click(); }},
        {"mnuFileOpen", "mnuFile", "&Open...", ctrl(Qt::Key_O), false, false, [this] { mnuFileOpen_Click(); }},
        {"mnuFileSaveAs", "mnuFile", "Save &as...", ctrl(Qt::Key_A), false, false, [this] { mnuFileSaveAs_Click(); }},
        {"fsdbfh", "mnuFile", sep, none},
        {"mnuFilePrint", "mnuFile", "&Print", ctrl(Qt::Key_P), false, false, [this] { mnuFilePrint_Click(); }},
        {"mnuFilebar", "mnuFile", sep, none},
        {"mnuFileExit", "mnuFile", "E&xit", none, false, false, [this] { mnuFileExit_Click(); }},
        {"mnuEdit", {}, "&Edit", none},
        {"mnuEditCut", "mnuEdit", "C&ut", ctrl(Qt::Key_X), false, false, [this] { mnuEditCut_Click(); }},
        {"mnuEditCopy", "mnuEdit", "&Copy", ctrl(Qt::Key_C), false, false, [this] { mnuEditCopy_Click(); }},
        {"mnuEditPaste", "mnuEdit", "&Paste", ctrl(Qt::Key_V), false, false, [this] { mnuEditPaste_Click(); }},
        {"mnuEditDelete", "mnuEdit", "&Delete", none, false, false, [this] { mnuEditDelete_Click(); }},
        {"mnuEditsep", "mnuEdit", sep, none},
        {"mnuEditSelectAll", "mnuEdit", "Select &All", none, false, false, [this] { mnuEditSelectAll_Click(); }},
        {"mnuEditSpellCheck", "mnuEdit", "&Spell Check", none, false, false, [this] { mnuEditSpellCheck_Click(); }},
        {"mnuEditsep1", "mnuEdit", sep, none},
        {"mnuEditdat", "mnuEdit", "&Insert Date and Time", none, false, false, [this] { mnuEditdat_Click(); }},
        {"mnuView", {}, "&View", none},
        {"mnuViewStatusBar", "mnuView", "Status &Bar", none, true, true, [this] { mnuViewStatusBar_Click(); }},
        {"mnuViewToolbar", "mnuView", "&Toolbar", none, true, true, [this] { mnuViewToolbar_Click(); }},
        {"mnuViewBar0", "mnuView", sep, none},
        {"mnuViewCalc", "mnuView", "&Calculator", QKeySequence(Qt::Key_F11), true, false, [this] { mnuViewCalc_Click(); }},
        {"mnuViewClock", "mnuView", "Cloc&k", QKeySequence(Qt::Key_F12), false, false, [this] { mnuViewClock_Click(); }},
        {"mnuFormat", {}, "Fo&rmat", none},
        {"mnuFormatLeft", "mnuFormat", "&Left Justified text", none, true, true, [this] { mnuFormatLeft_Click(); }},
        {"mnuFormatCenter", "mnuFormat", "&Center Justified Text", none, true, false,
         [this] { mnuFormatCenter_Click(); }},
        {"mnuFormatRight", "mnuFormat", "&Right Justified Text", none, true, false,
         [this] { mnuFormatRight_Click(); }},
        {"gfhxgfhfcg", "mnuFormat", sep, none},
        {"mnuFormatRead", "mnuFormat", "R&ead only", none, true, false, [this] { mnuFormatRead_Click(); }},
        {"bcfbgfbgf", "mnuFormat", sep, none},
        {"mnuFormatwc", "mnuFormat", "W&ord Count", none, false, false, [this] { mnuFormatwc_Click(); }},
        {"jghvj", "mnuFormat", sep, none},
        {"mnuFormatColors", "mnuFormat", "Colo&rs", none},
        {"mnuFormatColorswb", "mnuFormatColors", "Use &White and Black", none, true, true,
         [this] { mnuFormatColorswb_Click(); }},
        {"mnuFormatColorspy", "mnuFormatColors", "Use &Purple and Yellow", none, true, false,
         [this] { mnuFormatColorspy_Click(); }},
        {"mnuFormatColorsbw", "mnuFormatColors", "Use &Blue and White", none, true, false,
         [this] { mnuFormatColorsbw_Click(); }},
        {"mnuFormatColorsBS", "mnuFormatColors", "Use B&lack and Silver", none, true, false,
         [this] { mnuFormatColorsBS_Click(); }},
        {"mnuHelp", {}, "&Help", none},
        {"mnuHelpHelp", "mnuHelp", "&Help Topics", QKeySequence(Qt::Key_F1), false, false, [this] { mnuHelpHelp_Click(); }},
        {"mnuHelpAbout", "mnuHelp", "&About  Scribix", none, false, false, [this] { mnuHelpAbout_Click(); }},
    };
    // clang-format on
    m_menu = platform::buildMenuTree(window->menuBar(), rows);
}

calculator::frmcalc &frmMain::frmcalc()
{
    if (!m_frmcalc) {
        // The calculator carries the main window's own icon.
        m_frmcalc = std::make_unique<calculator::frmcalc>(m_desktop, window()->windowIcon());
        connect(m_frmcalc.get(), &calculator::frmcalc::uncheckViewCalc, this, [this] {
            // Only a loaded main window has a menu to clear.
            if (QAction *item = menuItem(QStringLiteral("mnuViewCalc")))
                item->setChecked(false);
        });
    }
    return *m_frmcalc;
}

void frmMain::mnuViewCalc_Click()
{
    frmcalc().showModeless();
}

void frmMain::alignText(platform::TextArea::Alignment alignment)
{
    format::alignText(txtNotepad(), alignment,
        { *menuItem(QStringLiteral("mnuFormatLeft")), *menuItem(QStringLiteral("mnuFormatCenter")),
            *menuItem(QStringLiteral("mnuFormatRight")) });
}

void frmMain::mnuFormatLeft_Click()
{
    alignText(platform::TextArea::Left);
}

void frmMain::mnuFormatCenter_Click()
{
    alignText(platform::TextArea::Center);
}

void frmMain::mnuFormatRight_Click()
{
    alignText(platform::TextArea::Right);
}

void frmMain::mnuFormatRead_Click()
{
    format::toggleReadOnly(txtNotepad(), *menuItem(QStringLiteral("mnuFormatRead")));
}

void frmMain::applyColorScheme(format::Scheme scheme)
{
    const std::array<QAction *, 4> items
        = { menuItem(QStringLiteral("mnuFormatColorswb")), menuItem(QStringLiteral("mnuFormatColorspy")),
              menuItem(QStringLiteral("mnuFormatColorsbw")), menuItem(QStringLiteral("mnuFormatColorsBS")) };
    format::applyColorScheme(
        scheme, txtNotepad(), [this]() -> QWidget & { return frmcalc().Readout(); }, items);
}

void frmMain::mnuFormatColorswb_Click()
{
    applyColorScheme(format::Scheme::WhiteAndBlack);
}

void frmMain::mnuFormatColorspy_Click()
{
    applyColorScheme(format::Scheme::PurpleAndYellow);
}

void frmMain::mnuFormatColorsbw_Click()
{
    applyColorScheme(format::Scheme::BlueAndWhite);
}

void frmMain::mnuFormatColorsBS_Click()
{
    applyColorScheme(format::Scheme::BlackAndSilver);
}

void frmMain::mnuHelpAbout_Click()
{
    // Made on first use; the About box shows the main window's own icon.
    if (!m_frmAbout)
        m_frmAbout = std::make_unique<about::frmAbout>(m_desktop, window()->windowIcon());
    m_frmAbout->showModal(window());
}

void frmMain::mnuEditCut_Click()
{
    editing::cut(txtNotepad(), m_desktop.keystrokes);
}

void frmMain::mnuEditCopy_Click()
{
    editing::copy(txtNotepad(), m_desktop.keystrokes);
}

void frmMain::mnuEditPaste_Click()
{
    editing::paste(txtNotepad(), m_desktop.keystrokes);
}

void frmMain::mnuEditDelete_Click()
{
    editing::deleteSelection(txtNotepad(), m_desktop.keystrokes);
}

void frmMain::mnuEditSelectAll_Click()
{
    editing::selectAll(txtNotepad());
}

void frmMain::mnuEditdat_Click()
{
    editing::insertDateTime(m_desktop.keystrokes, m_desktop.clock);
}

void frmMain::mnuViewStatusBar_Click()
{
    format::toggleStatusBar(*menuItem(QStringLiteral("mnuViewStatusBar")), *m_sbStatusBar);
}

void frmMain::mnuViewToolbar_Click()
{
    format::toggleToolbar(*menuItem(QStringLiteral("mnuViewToolbar")), *m_Toolbar1);
}

void frmMain::mnuViewClock_Click()
{
    format::showClock(m_desktop.messageBox, m_desktop.clock);
}

void frmMain::mnuFormatwc_Click()
{
    format::showWordCount(txtNotepad(), m_desktop.messageBox);
}

void frmMain::mnuHelpHelp_Click()
{
    format::showHelp(m_desktop.messageBox);
}

void frmMain::mnuFileNew_Click()
{
    document::fileNew(txtNotepad());
}

void frmMain::mnuFileOpen_Click()
{
    cmdOpen_Click();
}

void frmMain::mnuFileSaveAs_Click()
{
    cmdSave_Click();
}

void frmMain::cmdOpen_Click()
{
    Q_ASSERT(m_txtNotepad);
    runFileCommand(
        [this] { document::fileOpen(*m_txtNotepad, cdbOpenSave, m_desktop.messageBox, m_desktop.progress); });
}

void frmMain::openFromCommandLine(const CommandLine &commandLine, QTextStream &errors)
{
    Q_ASSERT(m_txtNotepad);
    runFileCommand([&] {
        app::openFromCommandLine(commandLine, *m_txtNotepad, m_desktop.messageBox, m_desktop.progress, errors);
    });
}

void frmMain::cmdSave_Click()
{
    saveAs();
}

// False only when the write failed: the user was told, and the text must not be lost.
bool frmMain::saveAs()
{
    bool failed = false;
    runFileCommand([this, &failed] {
        failed = document::fileSaveAs(txtNotepad(), cdbOpenSave, m_desktop.messageBox, m_desktop.progress)
            == document::SaveOutcome::Failed;
    });
    return !failed;
}

// Open, Save As and Print do their work on a worker thread while the event loop turns,
// yet their handlers run to their end. Mouse and keys do not reach the windows
// meanwhile (the progress holds them back, then its modal box blocks them); whatever
// else arrives (a close request, SIGTERM, an accessibility action) is kept here and
// done once the command has ended, as if it had come then.
bool frmMain::waitForFileCommand(std::function<void()> request)
{
    if (!m_fileCommandRunning)
        return false;
    m_waiting.append(std::move(request));
    return true;
}

void frmMain::runFileCommand(const std::function<void()> &command)
{
    if (waitForFileCommand(command))
        return;
    m_fileCommandRunning = true;
    command();
    m_fileCommandRunning = false;
    // In the order asked; a request that starts a command of its own runs it to its end.
    while (!m_waiting.isEmpty()) {
        m_waiting.takeFirst()();
        // Once the window has gone, what was asked of it has nothing left to act on.
        if (!isLoaded())
            m_waiting.clear();
    }
}

void frmMain::mnuFileExit_Click()
{
    if (waitForFileCommand([this] { mnuFileExit_Click(); }))
        return;
    if (!txtNotepad().text().isEmpty()) {
        using platform::MessageBox;
        switch (m_desktop.messageBox.show(QStringLiteral("Save File????"), MessageBox::Buttons::YesNoCancel,
            MessageBox::Icon::None, platform::applicationTitle)) {
        case MessageBox::Answer::Yes:
            // Cancel in the dialog still closes; a failed write keeps the window and its text.
            if (!saveAs())
                return;
            break;
        case MessageBox::Answer::No:
            break;
        default:
            return;
        }
    }
    unload();
}

void frmMain::Toolbar1_ButtonClick(const platform::ToolButton &Button)
{
    // Tested in this order, each key exactly, case counting.
    static const struct {
        QLatin1String key;
        void (frmMain::*handler)();
    } commands[] = {
        { QLatin1String("New"), &frmMain::mnuFileNew_Click },
        { QLatin1String("Open"), &frmMain::cmdOpen_Click },
        { QLatin1String("Save"), &frmMain::cmdSave_Click },
        { QLatin1String("Print"), &frmMain::mnuFilePrint_Click },
        { QLatin1String("Copy"), &frmMain::mnuEditCopy_Click },
        { QLatin1String("Paste"), &frmMain::mnuEditPaste_Click },
    };
    for (const auto &command : commands) {
        if (Button.key == command.key) {
            (this->*command.handler)();
            return;
        }
    }
}

// However the window goes: Exit, its close control, or the program being ended.
void frmMain::Form_Unload(bool &cancel)
{
    if (waitForFileCommand([this] { unload(); })) {
        cancel = true;
        return;
    }
    // Every other window, the most recently loaded first. Each unload shortens the list
    // from the end; a window may take others with it.
    const QList<platform::Form *> &loaded = m_desktop.forms.loaded();
    const auto others = qint16(loaded.size() - 1);
    for (qint16 i = others; i >= 1; --i) {
        if (i < loaded.size())
            loaded.at(i)->unload();
    }

    if (window()->isMinimized())
        return;
    const auto twips = [](int pixels) { return QString::number(pixels * platform::twipsPerPixel); };
    const QRect frame = window()->frameGeometry();
    m_desktop.settings.saveSettings(platform::applicationTitle, QStringLiteral("Settings"),
        { { QStringLiteral("MainLeft"), twips(frame.left()) }, { QStringLiteral("MainTop"), twips(frame.top()) },
            { QStringLiteral("MainWidth"), twips(frame.width()) },
            { QStringLiteral("MainHeight"), twips(frame.height()) } });
}

} // namespace scribix::app
