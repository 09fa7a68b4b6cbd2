// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "desktop/tool_bar.h"
#include "platform/text_area.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using scribix::platform::MessageBox;
using Answer = MessageBox::Answer;

namespace {

// Another window of the program, loaded after the main one.
class OtherForm final : public scribix::platform::Form
{
public:
    // The log is kept by reference and written during unload, so it must outlive the form.
    OtherForm(scribix::platform::Forms &forms, QString name, QStringList &log)
        : Form(forms)
        , m_name(std::move(name))
        , m_log(log)
    {
    }

protected:
    // A bare widget is enough, as the tests look only at loading and unloading.
    QWidget *createWindow() override { return new QWidget; }
    void releaseControls() override { }
    // Records the name at the moment of unloading, so the order of the log is the order in which
    // the forms went. The argument is left as it came.
    void Form_Unload(bool &) override { m_log << m_name; }

private:
    QString m_name;
    QStringList &m_log;
};

// Returns an empty array for an empty file and for one that cannot be opened. The tests compare
// with content that is not empty, so either case fails there. The file is opened without text
// translation, which keeps \r\n visible in the result.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file dialog a command is expected to show, if it shows one.
enum class Dialog { None, Open, Save };
// How the scripted file chooser is prepared. Nothing leaves it without a script, for rows where no
// dialog is due; BadName gives a path inside a folder that does not exist.
enum class Chosen { Nothing, Cancel, Name, BadName };

} // namespace

// Test columns carry their values through Qt's meta-type system, so the enums are declared to it.
// The macro specialises a template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Chosen)
Q_DECLARE_METATYPE(Answer)

class TestFrmMainFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandsReachTheirHandlers_data();
    void commandsReachTheirHandlers();
    void toolbarMatchesKeysExactly_data();
    void toolbarMatchesKeysExactly();
    void exitAsksToSave_data();
    void exitAsksToSave();
    void closeControlAsksNothing();
    void closeWaitsForAFileCommand_data();
    void closeWaitsForAFileCommand();
    void shutdownUnloadsOthersNewestFirstThenSavesPlacement();
    void minimisedShutdownSavesNothing();
    void sessionQuitRunsTheShutdown();

private:
    void expectPlacementSaved(const QRect &frame);
    void expectDialog(Dialog dialog);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestFrmMainFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<MainWindowFixture>();
    QVERIFY(m_window->showActive());
}

void TestFrmMainFiles::cleanup()
{
    // The window goes before the folder, so nothing belonging to it is still alive when the files
    // are deleted.
    m_window.reset();
    m_dir.reset();
}

// A failed comparison in here returns only from this helper: the calling test is marked as failed
// but runs on to its next line.
void TestFrmMainFiles::expectDialog(Dialog dialog)
{
    const auto &shown = m_window->doubles.fileChooser.shown();
    if (dialog == Dialog::None) {
        QCOMPARE(shown.size(), 0);
        return;
    }
    // Checked before constFirst, which must not be called on an empty list; a failure returns
    // before reaching it.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.constFirst().mode,
        dialog == Dialog::Open ? ScriptedFileChooser::Mode::Open : ScriptedFileChooser::Mode::Save);
}

void TestFrmMainFiles::commandsReachTheirHandlers_data()
{
    QTest::addColumn<QString>("source"); // menu:NAME, toolbar:KEY or button:NAME
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<bool>("emptiesText");
    QTest::newRow("File, New") << "menu:mnuFileNew" << Dialog::None << true;
    // No choice is scripted for the rows that open a dialog, so Open and Save have to show it and
    // then leave the text alone.
    QTest::newRow("File, Open...") << "menu:mnuFileOpen" << Dialog::Open << false;
    QTest::newRow("File, Save as...") << "menu:mnuFileSaveAs" << Dialog::Save << false;
    QTest::newRow("toolbar New") << "toolbar:New" << Dialog::None << true;
    QTest::newRow("toolbar Open") << "toolbar:Open" << Dialog::Open << false;
    QTest::newRow("toolbar Save") << "toolbar:Save" << Dialog::Save << false;
    // click() works on a hidden button as long as it is enabled, so these controls can still be
    // driven from code.
    QTest::newRow("hidden cmdOpen") << "button:cmdOpen" << Dialog::Open << false;
    QTest::newRow("hidden cmdSave") << "button:cmdSave" << Dialog::Save << false;
}

void TestFrmMainFiles::commandsReachTheirHandlers()
{
    QFETCH(QString, source);
    QFETCH(Dialog, dialog);
    QFETCH(bool, emptiesText);
    m_window->main.txtNotepad().setText(QStringLiteral("some text"));
    // "toolbar:New" splits at the colon into the kind "toolbar" and the name "New".
    const QString kind = source.section(QLatin1Char(':'), 0, 0);
    const QString name = source.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("menu")) {
        m_window->main.menuItem(name)->trigger();
    } else if (kind == QLatin1String("toolbar")) {
        // Button widgets are fetched by index, so the key is first looked up in the list to find
        // it.
        for (const auto &button : m_window->main.Toolbar1()->buttons()) {
            if (button.key == name)
                m_window->main.Toolbar1()->buttonWidget(button.index)->click();
        }
    } else {
        (name == QLatin1String("cmdOpen") ? m_window->main.cmdOpen() : m_window->main.cmdSave())->click();
    }
    expectDialog(dialog);
    QCOMPARE(m_window->main.txtNotepad().text(), emptiesText ? QString() : QStringLiteral("some text"));
    QVERIFY(m_window->main.isLoaded());
    // Even New, which discards the text, asks nothing.
    QCOMPARE(m_window->doubles.messageBox.shown().size(), 0);
}

void TestFrmMainFiles::toolbarMatchesKeysExactly_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("lower case") << "new";
    QTest::newRow("upper case") << "OPEN";
    // A handler that trimmed or ignored case would open a dialog or empty the text in these rows.
    QTest::newRow("trailing space") << "Save ";
    QTest::newRow("empty key") << "";
    QTest::newRow("a key of the other toolbar") << "Left";
}

void TestFrmMainFiles::toolbarMatchesKeysExactly()
{
    QFETCH(QString, key);
    m_window->main.txtNotepad().setText(QStringLiteral("some text"));
    // The handler is called directly with a hand-made button, because no real button of this
    // toolbar carries these keys.
    scribix::platform::ToolButton button;
    button.key = key;
    m_window->main.Toolbar1_ButtonClick(button);
    expectDialog(Dialog::None);
    QCOMPARE(m_window->main.txtNotepad().text(), QStringLiteral("some text"));
}

void TestFrmMainFiles::exitAsksToSave_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Chosen>("chosen");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    // No question is due here. Should one appear, the scripted Cancel would keep the window open
    // and fail the row as well.
    QTest::newRow("empty text closes without a question") << "" << Answer::Cancel << Chosen::Nothing << true << false;
    QTest::newRow("Yes, then Save") << "keep this" << Answer::Yes << Chosen::Name << true << true;
    // Cancelling the file dialog does not cancel the exit: the window closes and the text is not
    // written. Only Cancel in the question itself or a failed write keeps it open.
    QTest::newRow("Yes, then Cancel in the dialog") << "keep this" << Answer::Yes << Chosen::Cancel << true << false;
    QTest::newRow("Yes, then a failed write keeps the window")
        << "keep this" << Answer::Yes << Chosen::BadName << false << false;
    QTest::newRow("No") << "keep this" << Answer::No << Chosen::Nothing << true << false;
    QTest::newRow("Cancel, Escape or the close box")
        << "keep this" << Answer::Cancel << Chosen::Nothing << false << false;
}

void TestFrmMainFiles::exitAsksToSave()
{
    QFETCH(QString, text);
    QFETCH(Answer, answer);
    QFETCH(Chosen, chosen);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    // Only the row that chooses this name may create the file; for the others its absence is
    // checked below.
    const QString file = m_dir->filePath(QStringLiteral("saved.txt"));
    m_window->main.txtNotepad().setText(text);
    m_window->doubles.messageBox.answerNext(answer);
    if (chosen == Chosen::Cancel)
        m_window->doubles.fileChooser.cancelNext();
    else if (chosen == Chosen::Name)
        m_window->doubles.fileChooser.chooseNext(file);
    else if (chosen == Chosen::BadName)
        m_window->doubles.fileChooser.chooseNext(m_dir->filePath(QStringLiteral("no such folder/saved.txt")));

    // The scripted answers need no user, so the question, the dialog and the write are all over
    // when trigger returns.
    m_window->main.menuItem(QStringLiteral("mnuFileExit"))->trigger();

    const auto &boxes = m_window->doubles.messageBox.shown();
    if (text.isEmpty()) {
        QCOMPARE(boxes.size(), 0);
    } else {
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.constFirst().prompt, QStringLiteral("Save File????"));
        QCOMPARE(boxes.constFirst().buttons, MessageBox::Buttons::YesNoCancel);
        QCOMPARE(boxes.constFirst().icon, MessageBox::Icon::None);
        QCOMPARE(boxes.constFirst().title, QStringLiteral("Scribix"));
    }
    // The failed write told the user why, in a second box.
    QCOMPARE(boxes.size(), text.isEmpty() ? 0 : chosen == Chosen::BadName ? 2 : 1);
    // The row with empty text is scripted with Cancel, so the answer alone decides whether a file
    // dialog is expected.
    QCOMPARE(m_window->doubles.fileChooser.shown().size(), answer == Answer::Yes ? 1 : 0);
    QCOMPARE(!m_window->main.isLoaded(), closes);
    QCOMPARE(QFile::exists(file), written);
    // Saving ends the text with a line break: the 9 characters of "keep this" become 11 bytes on
    // disk.
    if (written)
        QCOMPARE(contentOf(file), QByteArray("keep this\r\n"));
    if (!closes)
        QCOMPARE(m_window->main.txtNotepad().text(), text);
}

void TestFrmMainFiles::closeControlAsksNothing()
{
    m_window->main.txtNotepad().setText(QStringLiteral("unsaved"));
    // Unlike the Exit item, the close control drops unsaved text without a question. close()
    // returns true only if the window accepted it.
    QVERIFY(m_window->main.window()->close());
    QVERIFY(!m_window->main.isLoaded());
    QCOMPARE(m_window->doubles.messageBox.shown().size(), 0);
    QCOMPARE(m_window->doubles.fileChooser.shown().size(), 0);
}

void TestFrmMainFiles::closeWaitsForAFileCommand_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Open") << false;
    QTest::newRow("Save As") << true;
}

// The window paints while Open or Save As works, and its close control still answers
// then: the window goes only once the command has ended.
void TestFrmMainFiles::closeWaitsForAFileCommand()
{
    QFETCH(bool, save);
    const QString file = m_dir->filePath(QStringLiteral("file.txt"));
    QFile out(file);
    // "on disk" is 7 bytes, so a short write fails here. The file is closed before the command
    // runs, so its content is complete by then.
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write("on disk") == 7);
    out.close();
    m_window->main.txtNotepad().setText(QStringLiteral("in the window"));
    m_window->doubles.fileChooser.chooseNext(file);
    // Both flags start at the value that fails the checks below, so the test cannot pass if the
    // callback never runs.
    bool closed = true;
    bool loadedMeanwhile = false;
    m_window->doubles.progress.duringNextRun([&] {
        // Closing arrives in the middle of the command. It is refused at this moment, yet the
        // request is remembered and carried out when the command ends.
        closed = m_window->main.window()->close();
        loadedMeanwhile = m_window->main.isLoaded();
    });
    if (save)
        m_window->main.cmdSave_Click();
    else
        m_window->main.cmdOpen_Click();
    QCOMPARE(m_window->doubles.progress.runs().size(), 1);
    QVERIFY(!closed);
    QVERIFY(loadedMeanwhile);
    QVERIFY(!m_window->main.isLoaded());
    QCOMPARE(contentOf(file), save ? QByteArray("in the window\r\n") : QByteArray("on disk"));
    // A single write shows that the postponed shutdown ran once, although closing was requested
    // before it could happen.
    QCOMPARE(m_window->doubles.settings.writes().size(), 1);
}

void TestFrmMainFiles::expectPlacementSaved(const QRect &frame)
{
    const QString app = QStringLiteral("Scribix");
    const QString section = QStringLiteral("Settings");
    // Placement is stored in twips, 15 to a pixel: a left edge of -30 is written as "-450".
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    // Comparing the whole list requires exactly one write, holding the four values in this order.
    QCOMPARE(m_window->doubles.settings.writes(),
        (QList<RecordingSettingsStore::Write> { { app, section,
            { { "MainLeft", twips(frame.left()) }, { "MainTop", twips(frame.top()) },
                { "MainWidth", twips(frame.width()) }, { "MainHeight", twips(frame.height()) } } } }));
}

void TestFrmMainFiles::shutdownUnloadsOthersNewestFirstThenSavesPlacement()
{
    // Declared before the forms that refer to it, so it is destroyed after them.
    QStringList unloads;
    OtherForm calculator(m_window->doubles.forms, QStringLiteral("calculator"), unloads);
    OtherForm about(m_window->doubles.forms, QStringLiteral("about"), unloads);
    OtherForm printing(m_window->doubles.forms, QStringLiteral("printing"), unloads);
    calculator.load(); // loaded, never shown
    about.show();
    printing.show();
    // Unloading and showing it again moves this form to the end of the load order: calculator,
    // printing, about. Without this step the order of creation and the order of loading would be
    // the same and the test could not tell them apart.
    QVERIFY(about.unload());
    about.show(); // now the most recently loaded
    // Drops the entry that the unload above has just made.
    unloads.clear();
    // Off the screen's centre, with a negative edge: the values follow the window.
    m_window->main.window()->move(-30, 45);
    // Read before the unload, after which there is no window left to measure.
    const QRect frame = m_window->main.window()->frameGeometry();

    QVERIFY(m_window->main.unload());
    QCOMPARE(unloads, (QStringList { "about", "printing", "calculator" }));
    QVERIFY(m_window->doubles.forms.loaded().isEmpty());
    expectPlacementSaved(frame);
    // The first value is MainLeft. Its minus sign shows that the window really went past the left
    // edge, so the negative case was exercised.
    QVERIFY(m_window->doubles.settings.writes().constFirst().settings.constFirst().value.startsWith(QLatin1Char('-')));
}

void TestFrmMainFiles::minimisedShutdownSavesNothing()
{
    m_window->main.window()->showMinimized();
    QVERIFY(m_window->main.window()->isMinimized());
    QVERIFY(m_window->main.unload());
    // With no write, the placement stored by an earlier shutdown stays as it was.
    QCOMPARE(m_window->doubles.settings.writes().size(), 0);
}

// The desktop session's end reaches the program as Qt's quit, which closes every
// window: the main window's shutdown runs as for its close control.
void TestFrmMainFiles::sessionQuitRunsTheShutdown()
{
    const QRect frame = m_window->main.window()->frameGeometry();
    QEvent quit(QEvent::Quit);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the results can be read on the next line.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QVERIFY(!m_window->main.isLoaded());
    expectPlacementSaved(frame);
}

QTEST_MAIN(TestFrmMainFiles)
#include "tst_frm_main_files.moc"
