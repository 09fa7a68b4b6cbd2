// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/edit_commands.h"

#include "textview/text_view.h"

#include "fixed_clock.h"
#include "recording_keystrokes.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace scribix;

// Which keys each command types and where it leaves the focus. What the keys then do
// to the text and the clipboard is tested on the main window with real keys.
class TestEditCommands : public QObject
{
    Q_OBJECT
private slots:
    void keysAndFocus_data();
    void keysAndFocus();
};

void TestEditCommands::keysAndFocus_data()
{
    QTest::addColumn<QString>("command");
    // Length of the selection, which starts at position 1 of "abcd": 2 selects "bc", 0 leaves only
    // the caret.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("focusesText");
    QTest::newRow("cut") << "cut" << 2 << QStringList { "^X" } << true;
    QTest::newRow("copy") << "copy" << 2 << QStringList { "^C" } << true;
    QTest::newRow("paste") << "paste" << 0 << QStringList { "^V" } << true;
    QTest::newRow("delete with a selection") << "delete" << 2 << QStringList { "{DEL}" } << false;
    // With nothing selected no {DEL} may be sent, since that key would remove the character after
    // the caret.
    QTest::newRow("delete without one types nothing") << "delete" << 0 << QStringList {} << false;
    QTest::newRow("select all types nothing") << "selectAll" << 0 << QStringList {} << false;
    QTest::newRow("date and time typed literally") << "date" << 0 << QStringList { "10/11/00 7:54:00 PM" } << false;
}

void TestEditCommands::keysAndFocus()
{
    QFETCH(QString, command);
    QFETCH(int, selected);
    QFETCH(QStringList, keys);
    QFETCH(bool, focusesText);
    // insertDateTime is given no locale, so the expected "10/11/00 7:54:00 PM" depends on the
    // default one set here.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *text = new textview::TextView(&window);
    auto *elsewhere = new QLineEdit(&window);
    layout->addWidget(text);
    layout->addWidget(elsewhere);
    window.show();
    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, so the focus check below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    text->setText(QStringLiteral("abcd"));
    text->setSelStart(1);
    text->setSelLength(selected);
    // The focus starts outside the text area, so a command that moves it there can be told from
    // one that leaves it alone.
    elsewhere->setFocus();

    RecordingKeystrokes recorder;
    const FixedClock clock;
    const QHash<QString, std::function<void()>> commands {
        { "cut", [&] { editing::cut(*text, recorder); } },
        { "copy", [&] { editing::copy(*text, recorder); } },
        { "paste", [&] { editing::paste(*text, recorder); } },
        { "delete", [&] { editing::deleteSelection(*text, recorder); } },
        { "selectAll", [&] { editing::selectAll(*text); } },
        { "date", [&] { editing::insertDateTime(recorder, clock); } },
    };
    // A name that is not in the table yields an empty std::function, and calling that throws, so
    // each command in the data rows needs an entry above.
    commands.value(command)();
    QCOMPARE(recorder.sent(), keys);
    // The cast gives the conditional a common type, as TextView and QLineEdit pointers do not
    // convert to each other.
    QCOMPARE(QApplication::focusWidget(), focusesText ? static_cast<QWidget *>(text) : elsewhere);
    QLocale::setDefault(QLocale::system());
}

QTEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"
