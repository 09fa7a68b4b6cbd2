// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/frm_about.h"

#include "fixture_files.h"
#include "test_desktop.h"

#include "desktop/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using scribix::about::frmAbout;
using scribix::about::Version;

// Drives the About dialog through its real window and checks its look, version line, keys, focus,
// clipboard and accessible interface. init() builds a test desktop and a dialog on it, open()
// shows the dialog and waits until it is active, and control() then finds its children by object
// name. What the dialog does outside its window is read back from the desktop's recording message
// box, launcher and form list. Version is declared a metatype because the version rows carry it
// through a QVariant.
Q_DECLARE_METATYPE(Version)

namespace {

// A red square: easy to find again in the picture box.
QIcon testIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

// QtTest runs init() and cleanup() around each data row too, so no row meets a dialog that another
// has closed or changed.
class TestFrmAbout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogAsDesigned();
    void etchedSeparatorAndIcon();
    void versionLine_data();
    void versionLine();
    void eachOpeningLoadsAfresh();
    void focusStartsOnSystemInfoAndTabs();
    void keys_data();
    void keys();
    void closeBoxActsAsOk();
    void addressIsReadOnlyButSelectable();
    void systemInfoButtonStartsTheToolAndStaysOpen();

private:
    // Gives nullptr when no child has that name and type. A pointer from here lasts no longer than
    // the current loading: unloading deletes the controls, so ask again after the next open().
    template<typename T> T *control(const char *name) const
    {
        return m_about->window()->findChild<T *>(QLatin1String(name));
    }
    void open();

    // The dialog is built on this desktop, so it has to go first: cleanup() resets in that order,
    // and declaring the desktop first gives the same order on destruction.
    std::unique_ptr<TestDesktop> m_desktop;
    std::unique_ptr<frmAbout> m_about;
};

void TestFrmAbout::initTestCase()
{
    // As at start-up: before any control has an accessible interface.
    scribix::platform::installAccessibleRoles();
}

void TestFrmAbout::init()
{
    m_desktop = std::make_unique<TestDesktop>();
    m_about = std::make_unique<frmAbout>(m_desktop->desktop, testIcon());
}

void TestFrmAbout::cleanup()
{
    m_about.reset();
    m_desktop.reset();
}

void TestFrmAbout::open()
{
    m_about->show();
    // Keyboard focus belongs to the active window, so the focus and key checks would be unreliable
    // if they ran before this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_about->window()));
}

void TestFrmAbout::dialogAsDesigned()
{
    open();
    QWidget *window = m_about->window();
    QCOMPARE(window->objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(window->windowTitle(), QStringLiteral("About Scribix"));
    QCOMPARE(window->size(), QSize(391, 238));
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->windowType(), Qt::Dialog);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QCOMPARE(control<QLabel>("lblTitle")->text(), QStringLiteral("Scribix"));
    QCOMPARE(control<QLabel>("lblDescription")->text(),
        QStringLiteral("A free text editor, Calculator and Web browser. Spell checker requires Microsoft Word. "
                       "Web browser requires Internet Explorer 3.00 or later. "));
    QVERIFY(control<QLabel>("lblDescription")->wordWrap());
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral(SCRIBIX_EXPECTED_CONTACT));
    QCOMPARE(control<QPushButton>("cmdOK")->text(), QStringLiteral("OK"));
    QCOMPARE(control<QPushButton>("cmdSysInfo")->text(), QStringLiteral("&System Info..."));

    for (const char *black : { "lblTitle", "lblDescription" })
        QCOMPARE(control<QLabel>(black)->palette().color(QPalette::WindowText), QColor(Qt::black));
    QLineEdit *address = control<QLineEdit>("Text1");
    // The read-only field has the colour of a button face instead of the usual white of an input
    // field.
    QCOMPARE(address->palette().color(QPalette::Base), address->palette().color(QPalette::Button));
}

void TestFrmAbout::etchedSeparatorAndIcon()
{
    open();
    const QImage shot = m_about->window()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // Takes logical coordinates, while the grabbed image is in device pixels: at a ratio of 2,
    // (200, 162) reads the pixel (400, 324).
    const auto at = [&](int x, int y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };
    // Grey at 2430 twips, white below it at 2445, two pixels deep.
    QCOMPARE(at(200, 162), QColor(0x80, 0x80, 0x80));
    // At 15 twips to the pixel, 2430 is row 162 and 2445 is row 163.
    QCOMPARE(at(200, 163), QColor(Qt::white));
    QCOMPARE(at(200, 164), QColor(Qt::white));
    QCOMPARE(at(15, 162), QColor(0x80, 0x80, 0x80));
    // At column 15 the grey line has begun but the white one has not: it starts further right.
    QVERIFY(at(15, 163) != QColor(Qt::white));

    // The icon fills the framed box inside its border.
    QCOMPARE(at(34, 34), QColor(Qt::red));
    // A point near the corner as well as one further in: an icon drawn too small or off its place
    // would miss one of them.
    QCOMPARE(at(19, 19), QColor(Qt::red));
    QVERIFY(at(16, 16) != QColor(Qt::red));
}

void TestFrmAbout::versionLine_data()
{
    QTest::addColumn<Version>("version");
    QTest::addColumn<QString>("line");
    QTest::newRow("this release") << Version { 1, 0, 0 } << "Version 1.0.0";
    QTest::newRow("several digits in full") << Version { 1, 12, 305 } << "Version 1.12.305";
    QTest::newRow("zeros are written") << Version { 0, 0, 0 } << "Version 0.0.0";
    // Shows as well that no group separators creep in, as in "65,535".
    QTest::newRow("largest numbers") << Version { 65535, 65535, 65535 } << "Version 65535.65535.65535";
}

void TestFrmAbout::versionLine()
{
    QFETCH(Version, version);
    QFETCH(QString, line);
    // A dialog of its own, since the version goes in through the constructor and the one from
    // init() has the default. load() is enough to fill the label, so nothing is shown and there is
    // no activation to wait for.
    frmAbout about(m_desktop->desktop, testIcon(), version);
    about.load();
    QCOMPARE(about.window()->findChild<QLabel *>("lblVersion")->text(), line);
    about.unload();
}

void TestFrmAbout::eachOpeningLoadsAfresh()
{
    // By default the version comes from the build's project version.
    open();
    // The macro has to be a string literal, because it is joined to the one before it.
    const QString expected = QStringLiteral("Version " SCRIBIX_EXPECTED_VERSION);
    QPointer<QLabel> first = control<QLabel>("lblVersion");
    QCOMPARE(first->text(), expected);
    // Spoils two labels, so that a second opening that reused the old controls would show it.
    first->setText(QStringLiteral("scribbled"));
    control<QLabel>("lblTitle")->clear();
    QVERIFY(m_about->unload());
    // The QPointer turns null when the label is deleted. That may wait for the event loop, hence
    // the retrying check.
    QTRY_VERIFY(first.isNull());

    open();
    QCOMPARE(control<QLabel>("lblVersion")->text(), expected);
    QCOMPARE(control<QLabel>("lblTitle")->text(), QStringLiteral("Scribix"));
}

void TestFrmAbout::focusStartsOnSystemInfoAndTabs()
{
    open();
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>("cmdSysInfo"));
    // The order after cmdSysInfo, which has the focus at first; the last entry closes the circle.
    const char *cycle[] = { "cmdOK", "Text1", "cmdSysInfo" };
    for (const char *next : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(next));
    }
}

void TestFrmAbout::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("runsSystemInfo");
    // Enter must press the focused button here and not the OK button, so this row expects the
    // dialog to stay.
    QTest::newRow("Enter on System Info runs it") << "cmdSysInfo" << int(Qt::Key_Return) << false << true;
    QTest::newRow("Space on System Info runs it") << "cmdSysInfo" << int(Qt::Key_Space) << false << true;
    QTest::newRow("Enter on OK closes") << "cmdOK" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter in the address field closes") << "Text1" << int(Qt::Key_Return) << true << false;
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so each needs its
    // row.
    QTest::newRow("keypad Enter in the address field closes") << "Text1" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Esc on System Info closes") << "cmdSysInfo" << int(Qt::Key_Escape) << true << false;
    QTest::newRow("Esc in the address field closes") << "Text1" << int(Qt::Key_Escape) << true << false;
}

void TestFrmAbout::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(bool, runsSystemInfo);
    open();
    QWidget *target = m_about->window()->findChild<QWidget *>(focus);
    target->setFocus();
    // Without this check a control that refused the focus could pass for one that handles the key.
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(!m_about->isLoaded(), closes);
    // With no hive the command ends in its message.
    QCOMPARE(m_desktop->messageBox.shown().size(), runsSystemInfo ? 1 : 0);
}

void TestFrmAbout::closeBoxActsAsOk()
{
    open();
    QVERIFY(m_about->window()->close());
    QVERIFY(!m_about->isLoaded());
    // The form must also leave the desktop's list of loaded forms, not just vanish from the
    // screen.
    QVERIFY(m_desktop->forms.loaded().isEmpty());
}

void TestFrmAbout::addressIsReadOnlyButSelectable()
{
    open();
    QLineEdit *address = control<QLineEdit>("Text1");
    const QString text = address->text();
    address->setFocus();
    // Gives Ctrl+V something to insert, and differs from the address so that the copy below can be
    // told from no copy.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(address, QStringLiteral("typed"));
    for (int key : { Qt::Key_Backspace, Qt::Key_Delete })
        QTest::keyClick(address, Qt::Key(key));
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
    // With everything selected, a cut that worked would empty the field.
    QTest::keyClick(address, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(address->text(), text);

    QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(address->selectedText(), text);
    QTest::keyClick(address, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);

    // A screen reader finds it read-only, never editable as well, and reads the
    // address and the selection.
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(address);
    QVERIFY(field->state().readOnly);
    QVERIFY(!field->state().editable);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Contact address"));
    QCOMPARE(field->text(QAccessible::Value), text);
    QAccessibleTextInterface *reading = field->textInterface();
    QVERIFY(reading);
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    // If selection() wrote nothing, the difference below would be 0 and not the length of the
    // address.
    int start = -1;
    int end = -1;
    // The selection is still the whole text: Ctrl+C leaves it in place.
    reading->selection(0, &start, &end);
    QCOMPARE(end - start, text.size());
}

void TestFrmAbout::systemInfoButtonStartsTheToolAndStaysOpen()
{
    // The desktop already exists by now, so the test relies on the registry reading the hive when
    // the button is pressed, not when it was built.
    QVERIFY(writeFixture(m_desktop->registry.hivePath(),
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"/opt/info\"\n"));
    // Without this the launcher would not know the path and the start would end in the message.
    m_desktop->launcher.addProgram(QStringLiteral("/opt/info"));
    open();

    control<QPushButton>("cmdSysInfo")->click();
    QCOMPARE(m_desktop->launcher.started().size(), 1);
    QCOMPARE(m_desktop->launcher.started().first().path, QStringLiteral("/opt/info"));
    QVERIFY(m_desktop->messageBox.shown().isEmpty());
    QVERIFY(m_about->isLoaded());
    QVERIFY(m_about->window()->isVisible());
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestFrmAbout)
#include "tst_frm_about.moc"
