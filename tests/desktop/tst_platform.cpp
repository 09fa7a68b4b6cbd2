// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/accessibility.h"
#include "desktop/file_dialog.h"
#include "desktop/form.h"
#include "desktop/menu_tree.h"
#include "desktop/message_box.h"
#include "desktop/status_bar.h"
#include "desktop/tool_bar.h"
#include "platform/colors.h"

#include "scripted_file_chooser.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scribix::platform;

namespace {

// A window with one control and one field, to watch what survives an unload.
class ProbeForm final : public Form
{
public:
    using Form::Form;
    // Set by createWindow() and nulled by releaseControls(), so it may only be used while the form
    // is loaded.
    QLabel *label = nullptr;
    // Belongs to the form object and not to its window, so an unload leaves it alone.
    int field = 0;
    int loads = 0;
    bool refuseUnload = false;

protected:
    // The label is a child of the window, so deleting the window deletes it too. Each load builds
    // a new one with the text "fresh", which shows whether a change to the old label was carried
    // over.
    QWidget *createWindow() override
    {
        auto *w = new QWidget;
        label = new QLabel(QStringLiteral("fresh"), w);
        return w;
    }
    // Only the pointer is dropped here; the window still owns the label.
    void releaseControls() override { label = nullptr; }
    void Form_Load() override { ++loads; }
    void Form_Unload(bool &cancel) override { cancel = refuseUnload; }
};

} // namespace

// Checks the desktop layer piece by piece: colours, file dialogs, forms, menus, status bar, tool
// bar and message boxes. File choices are scripted where possible; where a real modal box runs, a
// timer is started first and does its work inside the box's own event loop, because the call that
// shows the box does not return until it is closed. Form tests use a local Forms list with
// ProbeForm objects on it. The fixture has no members, but the default locale and the
// XDG_CONFIG_HOME variable are process-wide and stay changed after the tests that set them.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void colorConversion_data();
    void colorConversion();
    void nameFilters_data();
    void nameFilters();
    void fileDialogRemembersAndCancels();
    void fileDialogNeverOpensTheFilesItLists();
    void formsListKeepsLoadOrder();
    void formInstanceOutlivesUnload();
    void closingTheWindowUnloadsUnlessRefused();
    void windowWaitsForTheBoxItOpened_data();
    void windowWaitsForTheBoxItOpened();
    void checkableMenuItemLeavesItsMarkToTheHandler();
    void statusBarShowsFixedTextDateAndTime();
    void toolButtonPressIsAnsweredBeforeItsCommand();
    void messageBoxShowsAScreenReaderNoEmptyLabel_data();
    void messageBoxShowsAScreenReaderNoEmptyLabel();
};

// Red is in the low byte: 0x00FF8040 splits into red 0x40, green 0x80 and blue 0xFF. Values with
// the top bit set are no colours but indexes of system colours, here 0x0F and 0x12, and are looked
// up in the palette.
void TestPlatform::colorConversion_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("expected");
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::ButtonText, QColor(4, 5, 6));
    QTest::newRow("red is the low byte") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("blue is the third byte") << 0x00FF0000u << QColor(0, 0, 255);
    QTest::newRow("mixed bytes keep their places") << 0x00FF8040u << QColor(0x40, 0x80, 0xFF);
    QTest::newRow("silver") << 0x00C0C0C0u << QColor(192, 192, 192);
    QTest::newRow("system button face") << 0x8000000Fu << QColor(1, 2, 3);
    QTest::newRow("system button text") << 0x80000012u << QColor(4, 5, 6);
}

void TestPlatform::colorConversion()
{
    QFETCH(quint32, value);
    QFETCH(QColor, expected);
    QPalette palette;
    // Two unusual and different colours, so a result can only match if it was read from this
    // palette and from the right role.
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::ButtonText, QColor(4, 5, 6));
    QCOMPARE(toQColor(value, palette), expected);
}

// The input alternates descriptions and patterns, separated by "|". "*.*" must become "*", since
// as a Qt wildcard it would leave out names without a dot, while "*.txt*" stays as it is.
// Semicolons between patterns become spaces, and a last description with no pattern is dropped.
void TestPlatform::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("open filter: every file is *")
        << "Text Files|*.txt*|All Files|*.*" << QStringList { "Text Files (*.txt*)", "All Files (*)" };
    QTest::newRow("several patterns") << "Docs|*.txt;*.md" << QStringList { "Docs (*.txt *.md)" };
    QTest::newRow("dangling description ignored") << "Text Files|*.txt|Odd" << QStringList { "Text Files (*.txt)" };
    QTest::newRow("empty") << "" << QStringList {};
}

void TestPlatform::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(FileDialog::toNameFilters(filter), expected);
}

// Each chooseNext() or cancelNext() scripts the showing that follows it, so it must come first.
// The dialog takes names of up to 20 characters: "/tmp/a.txt" has 10 and is kept, the long one has
// 28 and is turned down.
void TestPlatform::fileDialogRemembersAndCancels()
{
    ScriptedFileChooser chooser;
    FileDialog dialog(chooser, 20);
    dialog.filter = QStringLiteral("Text Files|*.txt|All Files|*.*");

    chooser.chooseNext(QStringLiteral("/tmp/a.txt"));
    QVERIFY(dialog.showOpen());
    QCOMPARE(dialog.fileName, QStringLiteral("/tmp/a.txt"));

    // The next showing starts from the last choice, and a cancel keeps it.
    chooser.cancelNext();
    QVERIFY(!dialog.showSave());
    QCOMPARE(chooser.shown().last().request.initialPath, QStringLiteral("/tmp/a.txt"));
    QCOMPARE(chooser.shown().last().mode, ScriptedFileChooser::Mode::Save);
    QCOMPARE(dialog.fileName, QStringLiteral("/tmp/a.txt"));

    // This switch changes how a cancel is reported: with it off showSave() returned false, with it
    // on the call throws.
    dialog.cancelError = true;
    chooser.cancelNext();
    QVERIFY_THROWS_EXCEPTION(DialogCancelled, dialog.showOpen());

    // A name longer than the dialog takes fails like a cancel and is not kept.
    chooser.chooseNext(QStringLiteral("/tmp/a-name-far-too-long.txt"));
    QVERIFY_THROWS_EXCEPTION(DialogCancelled, dialog.showOpen());
    QCOMPARE(dialog.fileName, QStringLiteral("/tmp/a.txt"));
}

// Reading a file to choose its icon froze the dialog for good on a file whose read never
// returns (/proc/kmsg). A file whose name tells nothing is the one such a read is tried
// on; inotify sees every open of a file in the folder, whoever makes it.
void TestPlatform::fileDialogNeverOpensTheFilesItLists()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())); // the dialog's own history
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList files { QStringLiteral("notes"), QStringLiteral("notes.txt") };
    for (const QString &name : files) {
        // The file closes at the end of each round, before the watch below is set, so the test's
        // own opens are not counted.
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0);
    }
    // Opening a FIFO for reading blocks while nobody writes to it, so a dialog that tried would
    // hang.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    // Non-blocking, so that the read loop at the end stops when the queue is empty instead of
    // waiting for another event.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN) >= 0);

    // The dialog is left once both plain files have their type column filled in (the FIFO
    // is not listed), or after 10 s.
    QStringList types;
    // chooseSave() blocks in the dialog's event loop, so the timer is the only way to look at the
    // dialog and to close it. The first ticks may find no dialog or model yet and simply return.
    QTimer poll;
    QElapsedTimer shown;
    shown.start();
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        const auto *model = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr;
        if (!model)
            return;
        // Each tick counts afresh; otherwise a file whose type is already known would be added
        // again and again.
        types.clear();
        for (const QString &name : files) {
            // Column 2 of a QFileSystemModel is the file type; it stays empty until the model has
            // gathered the file's details.
            const QString type = model->index(folder.filePath(name), 2).data().toString();
            if (!type.isEmpty())
                types.append(type);
        }
        if (types.size() == files.size() || shown.hasExpired(10000))
            dialog->reject();
    });
    poll.start(20);
    QtFileChooser chooser;
    QVERIFY(!chooser.chooseSave({ QStringLiteral("Save As"), folder.filePath(QStringLiteral("new.txt")),
        { QStringLiteral("All Files (*)") }, 0 }));
    // Proves that the types were really filled in. After a timeout an empty list of opens would
    // say nothing.
    QCOMPARE(types.size(), files.size());

    QStringList opened;
    char events[4096];
    // One read may return several events of varying length. Each takes the fixed header plus len
    // bytes of padded name, so with a 16-byte header and a len of 16 the next event starts 32
    // bytes on.
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            // An event on the watched folder itself has no name. Listing the folder opens it, and
            // that is not an open of a file.
            if (event->len > 0)
                opened.append(QFile::decodeName(event->name));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    QCOMPARE(opened, QStringList());
}

// Loading appends to the list, so a form that is unloaded and loaded again moves to the end: main,
// about, calc becomes main, calc, about. The signal comes only when the last form goes, and once.
void TestPlatform::formsListKeepsLoadOrder()
{
    // Declared before the forms that refer to it, so it is destroyed after them.
    Forms forms;
    QSignalSpy allGone(&forms, &Forms::allUnloaded);
    ProbeForm main(forms), calc(forms), about(forms);
    main.load();
    about.load();
    calc.load();
    QCOMPARE(forms.loaded(), (QList<Form *> { &main, &about, &calc }));
    QVERIFY(about.unload());
    about.load();
    QCOMPARE(forms.loaded(), (QList<Form *> { &main, &calc, &about }));
    QVERIFY(calc.unload());
    QVERIFY(about.unload());
    QCOMPARE(allGone.count(), 0);
    QVERIFY(main.unload());
    QCOMPARE(allGone.count(), 1);
    QVERIFY(forms.loaded().isEmpty());
}

void TestPlatform::formInstanceOutlivesUnload()
{
    Forms forms;
    ProbeForm form(forms);
    form.load();
    // Watches the label itself, because form.label is nulled at once while the widget is deleted
    // later, from the event loop.
    QPointer<QLabel> first = form.label;
    form.label->setText(QStringLiteral("changed"));
    form.field = 42;
    QVERIFY(form.unload());
    QVERIFY(!form.isLoaded());
    QVERIFY(!form.label);
    QTRY_VERIFY(first.isNull()); // the controls are gone once the event loop runs

    form.show();
    QCOMPARE(form.field, 42);
    // Showing an unloaded form loads it, which makes this the second load; the field kept its 42
    // while the label was built anew.
    QCOMPARE(form.loads, 2);
    QCOMPARE(form.label->text(), QStringLiteral("fresh"));
}

// Closing the window goes through the form's unload. A refusal there makes close() return false
// and leaves the window visible and the form loaded.
void TestPlatform::closingTheWindowUnloadsUnlessRefused()
{
    Forms forms;
    ProbeForm form(forms);
    form.show();
    form.refuseUnload = true;
    QVERIFY(!form.window()->close());
    QVERIFY(form.isLoaded());
    QVERIFY(form.window()->isVisible());

    form.refuseUnload = false;
    // Set up after the refused attempt, so it counts the successful unload only.
    QSignalSpy unloaded(&form, &Form::unloaded);
    QWidget *window = form.window();
    QVERIFY(window->close());
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!form.isLoaded());
    QVERIFY(forms.loaded().isEmpty());
}

void TestPlatform::windowWaitsForTheBoxItOpened_data()
{
    QTest::addColumn<bool>("byClose");
    QTest::newRow("unload from a handler, as a button pressed through the accessibility bus") << false;
    QTest::newRow("the close control") << true;
}

// The box is a stack object in the handler and a child of the window it opened over.
void TestPlatform::windowWaitsForTheBoxItOpened()
{
    QFETCH(bool, byClose);
    Forms forms;
    ProbeForm form(forms);
    form.show();
    form.window()->activateWindow();
    // The message box is given no window to open over; with the form's window active, the box is
    // expected to become its child.
    QTRY_COMPARE(QApplication::activeWindow(), form.window());

    // The lambda only records what it sees, since a failed check inside it would leave just the
    // lambda. The test function judges the flags once the box has closed.
    bool boxOverTheWindow = false;
    bool requestRefused = false;
    bool loadedWhileBoxRan = false;
    // Queued before show() is called, so it runs inside the box's event loop while the handler is
    // still waiting.
    QTimer::singleShot(0, &form, [&] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        // The assignment is intended: the expression is evaluated on each try, so the pointer
        // picks up the box as soon as it is there.
        QTRY_VERIFY(box = QApplication::activeModalWidget());
        boxOverTheWindow = box->parentWidget() == form.window();
        requestRefused = byClose ? !form.window()->close() : !form.unload();
        // Deletions asked for inside the box's loop run in it.
        QTest::qWait(50);
        loadedWhileBoxRan = form.isLoaded();
        // The pointer is null if the box was destroyed during the wait, in which case there is
        // nothing left to accept.
        if (box)
            static_cast<QDialog *>(box.data())->accept();
    });
    QtMessageBox messageBox;
    messageBox.show(QStringLiteral("Unavailable"), MessageBox::Buttons::Ok, MessageBox::Icon::None, {});
    QVERIFY(boxOverTheWindow);
    QVERIFY(requestRefused);
    QVERIFY(loadedWhileBoxRan);
    // The handler that opened the box comes back to its controls.
    QVERIFY(form.label);
    QVERIFY(form.window()->isVisible());
    // Then the request is carried out.
    QTRY_VERIFY(!form.isLoaded());
    QVERIFY(forms.loaded().isEmpty());
}

// QAction toggles a checkable item before it emits triggered, so an ordinary item would already be
// checked when the handler runs. Here the mark must be unchanged both inside the handler and after
// it.
void TestPlatform::checkableMenuItemLeavesItsMarkToTheHandler()
{
    QMenuBar bar;
    int clicks = 0;
    // Starts as true so that the false expected below can only come from the handler.
    bool markSeenByHandler = true;
    // The handler captures this variable by reference and reads it when clicked, so it must be
    // assigned from the built menu before trigger().
    QAction *item = nullptr;
    const MenuItemSpec rows[] = {
        { "mnuView", {}, "&View", {} },
        { "mnuViewThing", "mnuView", "&Thing", QKeySequence(Qt::Key_F9), true, false,
            [&] {
                ++clicks;
                markSeenByHandler = item->isChecked();
            } },
        { "sep", "mnuView", "-", {} },
    };
    const auto items = buildMenuTree(&bar, rows);
    item = items.value("mnuViewThing");
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(items.value("sep")->isSeparator());
    // The item and the separator, both placed under the menu whose name they give as parent.
    QCOMPARE(items.value("mnuView")->menu()->actions().size(), 2);

    item->trigger();
    QCOMPARE(clicks, 1);
    QVERIFY(!markSeenByHandler);
    QVERIFY(!item->isChecked());
}

void TestPlatform::statusBarShowsFixedTextDateAndTime()
{
    QDateTime when(QDate(2000, 10, 11), QTime(19, 54, 31));
    // The clock is passed in as a function, which fixes the time at 19:54:31 and makes the panel
    // texts predictable.
    StatusBar bar(QStringLiteral("Status"), nullptr, [&] { return when; });
    bar.resize(633, 18);
    QCOMPARE(bar.panelText(1), QStringLiteral("Status"));
    QCOMPARE(bar.panelText(2), QLocale().toString(when.date(), QLocale::ShortFormat));
    QCOMPARE(bar.panelText(3), QStringLiteral("7:54 PM"));
    // Hours and minutes only, also where the locale's short form has seconds.
    QLocale::setDefault(QLocale::c());
    // The panel keeps its text until the refresh, which formats the time again in the new locale:
    // "7:54 PM" becomes "19:54".
    bar.refresh();
    QCOMPARE(bar.panelText(3), QStringLiteral("19:54"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The panels get their final widths from the layout only when the bar is shown. Panels are
    // numbered from 1, and the first takes the larger share of the 633 pixels.
    bar.show();
    for (int panel = 1; panel <= 3; ++panel)
        QVERIFY2(bar.panel(panel)->width() >= 96, qPrintable(QString::number(panel)));
    QVERIFY(bar.panel(1)->width() > bar.panel(2)->width());
}

// The command may open a modal dialog: the screen reader's call must not wait for it.
void TestPlatform::toolButtonPressIsAnsweredBeforeItsCommand()
{
    // Has to come before the query below, since Qt keeps the interface it once made for an object.
    installAccessibleRoles();
    ToolBar bar({ { QStringLiteral("Open"), QStringLiteral("Open File"), QIcon() } });
    QSignalSpy clicks(&bar, &ToolBar::buttonClick);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(bar.buttonWidget(1));
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Open File"));
    QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Still zero right after the press: the command is queued and arrives only when the event loop
    // runs, as the next line waits for it.
    QCOMPARE(clicks.count(), 0);
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().value<ToolButton>().key, QStringLiteral("Open"));
}

// The labels are listed in the order of the box's children, the icon before the prompt. An icon is
// announced by a word, and without an icon the prompt must be the only entry.
void TestPlatform::messageBoxShowsAScreenReaderNoEmptyLabel_data()
{
    QTest::addColumn<MessageBox::Icon>("icon");
    QTest::addColumn<QStringList>("labels");
    const QString prompt = QStringLiteral("Save File????");
    QTest::newRow("no icon: the Exit question") << MessageBox::Icon::None << QStringList { prompt };
    QTest::newRow("information") << MessageBox::Icon::Information
                                 << QStringList { QStringLiteral("Information"), prompt };
    QTest::newRow("exclamation") << MessageBox::Icon::Exclamation << QStringList { QStringLiteral("Warning"), prompt };
}

// Every label a screen reader finds in the box, shown or hidden, has something to say.
void TestPlatform::messageBoxShowsAScreenReaderNoEmptyLabel()
{
    QFETCH(MessageBox::Icon, icon);
    QFETCH(QStringList, labels);
    QStringList found;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *box = QApplication::activeModalWidget();
        QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(box);
        // Goes through the direct children only and keeps texts and pictures; buttons have other
        // roles and are passed over.
        for (int i = 0; i < tree->childCount(); ++i) {
            const QAccessible::Role role = tree->child(i)->role();
            if (role == QAccessible::StaticText || role == QAccessible::Graphic)
                found << tree->child(i)->text(QAccessible::Name);
        }
        // Closes the box so that show() returns and the collected labels can be compared.
        static_cast<QDialog *>(box)->reject();
    });
    QtMessageBox messageBox;
    messageBox.show(QStringLiteral("Save File????"), MessageBox::Buttons::YesNoCancel, icon, {});
    QCOMPARE(found, labels);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
