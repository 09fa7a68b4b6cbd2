// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "desktop/status_bar.h"
#include "desktop/tool_bar.h"
#include "platform/build_info.h"
#include "platform/text_area.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QTest>

using Icon = ScriptedMessageBox::Icon;

// The View and Help commands and the word count, as the user meets them in the menus.
class TestViewMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void barTogglesHideAndShowAgain_data();
    void barTogglesHideAndShowAgain();
    void clockTellsTheTime_data();
    void clockTellsTheTime();
    void helpNamesTheContactAddress();
    void wordCountMessage_data();
    void wordCountMessage();

private:
    // The one box shown since the test began: an OK box with this prompt, title, icon.
    void expectOneBox(const QString &prompt, const QString &title, Icon icon);

    std::unique_ptr<MainWindowFixture> m_window;
};

// Runs before every data row, so each row has its own window and its own message box double with
// nothing recorded yet; expectOneBox relies on that when it counts boxes.
void TestViewMenu::init()
{
    m_window = std::make_unique<MainWindowFixture>();
    QVERIFY(m_window->showActive());
}

void TestViewMenu::cleanup()
{
    m_window.reset();
}

void TestViewMenu::expectOneBox(const QString &prompt, const QString &title, Icon icon)
{
    // The count comes first because a failed QCOMPARE returns here, before first() is called on a
    // list that may be empty.
    QCOMPARE(m_window->doubles.messageBox.shown().size(), 1);
    const auto &shown = m_window->doubles.messageBox.shown().first();
    QCOMPARE(shown.prompt, prompt);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.buttons, ScriptedMessageBox::Buttons::Ok);
}

void TestViewMenu::barTogglesHideAndShowAgain_data()
{
    // The menu item's name also tells the test which bar to watch.
    QTest::addColumn<QString>("item");
    QTest::newRow("status bar") << "mnuViewStatusBar";
    QTest::newRow("toolbar") << "mnuViewToolbar";
}

void TestViewMenu::barTogglesHideAndShowAgain()
{
    QFETCH(QString, item);
    QAction *action = m_window->main.menuItem(item);
    // The two accessors return different pointer types, so one branch is cast to give the
    // conditional a common QWidget type.
    QWidget *bar = item == QLatin1String("mnuViewToolbar") ? static_cast<QWidget *>(m_window->main.Toolbar1())
                                                           : m_window->main.sbStatusBar();
    QWidget *other = bar == m_window->main.Toolbar1() ? static_cast<QWidget *>(m_window->main.sbStatusBar())
                                                      : m_window->main.Toolbar1();
    QWidget *text = m_window->main.txtNotepad().widget();
    // Both places are taken before the first trigger, as the reference for the hidden and for the
    // restored state.
    const QRect barPlace = bar->geometry();
    const QRect textPlace = text->geometry();
    // The bar starts out shown, so the first trigger must uncheck the item and hide the bar, and
    // the second must bring both back.
    for (const bool shown : { false, true }) {
        action->trigger();
        QCOMPARE(action->isChecked(), shown);
        QCOMPARE(bar->isHidden(), !shown);
        // Nothing else moves: the other bar stays, the text area keeps its top and width.
        QVERIFY(!other->isHidden());
        // A hidden widget keeps its geometry, so this holds in both passes and shows that the bar
        // returns to the same place.
        QCOMPARE(bar->geometry(), barPlace);
        QCOMPARE(text->geometry().topLeft(), textPlace.topLeft());
        QCOMPARE(text->width(), textPlace.width());
    }
    // Toolbar2 is a child of Toolbar1, so hiding Toolbar1 hides it as well without a toggle of its
    // own.
    QCOMPARE(m_window->main.Toolbar2()->parentWidget(), m_window->main.Toolbar1());
    // The loop leaves the height out, since the text area may change height while a bar is hidden;
    // with both bars back the whole rectangle must match again.
    QCOMPARE(text->geometry(), textPlace);
}

void TestViewMenu::clockTellsTheTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // Hour 0 is written as 12, and the seconds are cut off, not rounded: 0:05:59 stays 12:05 am.
    // In the same way 14:15 becomes 02:15 pm, with a leading zero.
    QTest::newRow("just after midnight is 12 am") << QTime(0, 5, 59) << "12:05 am";
    QTest::newRow("noon is 12 pm") << QTime(12, 0) << "12:00 pm";
    QTest::newRow("afternoon, two digits") << QTime(14, 15) << "02:15 pm";
    QTest::newRow("last minute of the day") << QTime(23, 59, 59) << "11:59 pm";
    QTest::newRow("morning") << QTime(9, 7) << "09:07 am";
}

void TestViewMenu::clockTellsTheTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    // The time is set before the key press, because the box's text is made from the clock double
    // when F12 is handled.
    m_window->doubles.clock.time = QDateTime(QDate(2000, 10, 11), time);
    // F12 from the text area, as the user asks for it.
    QTest::keyClick(m_window->main.txtNotepad().widget(), Qt::Key_F12);
    expectOneBox(expected, QStringLiteral("Clock"), Icon::Information);
}

void TestViewMenu::helpNamesTheContactAddress()
{
    QTest::keyClick(m_window->main.txtNotepad().widget(), Qt::Key_F1);
    QCOMPARE(m_window->doubles.messageBox.shown().size(), 1);
    const auto &shown = m_window->doubles.messageBox.shown().first();
    QCOMPARE(shown.prompt,
        QStringLiteral("Sorry! Look for help in the next Verison of Scribix. Or e-mail ")
            + QString::fromUtf8(scribix::buildInfo::contactAddress));
    // The prompt is compared with the same constant it is built from, so an empty address would
    // pass that comparison; this check catches it.
    QVERIFY(QString::fromUtf8(scribix::buildInfo::contactAddress).contains(u'@'));
    QCOMPARE(shown.title, QStringLiteral("Sorry!"));
    QCOMPARE(shown.icon, Icon::Information);
    QCOMPARE(shown.buttons, ScriptedMessageBox::Buttons::Ok);
}

void TestViewMenu::wordCountMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("one word, Words still plural") << "word"
                                                  << "There are: 1 Words";
    QTest::newRow("empty") << ""
                           << "There are: 0 Words";
    // The line break must separate words as a space does: if it did not, "two" and "three" would
    // join and the count would be 3.
    QTest::newRow("lines and spaces") << "one two\r\nthree four"
                                      << "There are: 4 Words";
}

void TestViewMenu::wordCountMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    m_window->main.txtNotepad().setText(text);
    m_window->main.menuItem(QStringLiteral("mnuFormatwc"))->trigger();
    expectOneBox(prompt, QStringLiteral("WordCount"), Icon::None);
    // Counting must leave the text as it was, line breaks included.
    QCOMPARE(m_window->main.txtNotepad().text(), text);
}

QTEST_MAIN(TestViewMenu)
#include "tst_view_menu.moc"
