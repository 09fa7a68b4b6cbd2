// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/spell_check_command.h"

#include "platform/automation.h"
#include "textview/text_view.h"

#include "scripted_automation.h"

#include <QTest>

using scribix::editing::checkSpelling;
using scribix::platform::AutomationRegistry;
using scribix::platform::AutomationValue;
using scribix::textview::TextView;

// Runs checkSpelling on a text view against a scripted automation server registered as Word.Basic.
// A test scripts what the server answers or which call fails, starts the command through run(),
// then compares the server's log and the text left in the view. Text view, server and registry are
// built anew for every test and data row, so no log or script carries over. The declaration here
// lets AutomationValue serve as a column type in the test tables.
Q_DECLARE_METATYPE(AutomationValue)

class TestSpellCheckCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void callsInOrder();
    void eachFailingCallIsSkipped_data();
    void eachFailingCallIsSkipped();
    void withoutServerNothingChanges();
    void keepsAllButTheLastCharacter_data();
    void keepsAllButTheLastCharacter();
    void writesLockedTextArea();

private:
    void run();

    std::unique_ptr<TextView> m_text;
    std::unique_ptr<ScriptedAutomation> m_server;
    std::unique_ptr<AutomationRegistry> m_registry;
};

void TestSpellCheckCommand::init()
{
    m_text = std::make_unique<TextView>();
    m_server = std::make_unique<ScriptedAutomation>();
    m_registry = std::make_unique<AutomationRegistry>();
    m_server->registerIn(*m_registry, QStringLiteral("Word.Basic"));
}

void TestSpellCheckCommand::cleanup()
{
    // The registry goes before the server that was registered in it, so no entry outlives its
    // server.
    m_registry.reset();
    m_server.reset();
    m_text.reset();
}

void TestSpellCheckCommand::run()
{
    // The callback writes into the server's own log, which places the return to the editor among
    // the automation calls in one ordered list.
    checkSpelling(*m_text, *m_registry, [this] {
        if (m_server)
            m_server->log.append(QStringLiteral("show editor"));
    });
}

void TestSpellCheckCommand::callsInOrder()
{
    m_text->setText(QStringLiteral("Teh cat"));
    // The carriage return at the end is the character the command drops, hence "The cat" in the
    // text view.
    m_server->answer(QStringLiteral("Selection"), QStringLiteral("The cat\r"));
    run();
    // The order matters as much as the calls: the document is closed before the editor is shown,
    // and the server is released last of all.
    const QStringList expected {
        QStringLiteral("create"),
        QStringLiteral("AppShow()"),
        QStringLiteral("FileNew()"),
        QStringLiteral("Insert(\"Teh cat\")"),
        QStringLiteral("ToolsSpelling()"),
        QStringLiteral("EditSelectAll()"),
        QStringLiteral("Selection()"),
        QStringLiteral("FileClose(2)"), // the 16-bit integer, not the text "2"
        QStringLiteral("show editor"),
        QStringLiteral("release"),
    };
    QCOMPARE(m_server->log, expected);
    QCOMPARE(m_text->text(), QStringLiteral("The cat"));
}

void TestSpellCheckCommand::eachFailingCallIsSkipped_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("textAfter");
    // The scripted answer to Selection does not depend on the earlier calls, so the corrected text
    // arrives whichever other call fails.
    const QString corrected = QStringLiteral("The cat");
    QTest::newRow("AppShow fails") << "AppShow" << corrected;
    QTest::newRow("FileNew fails") << "FileNew" << corrected;
    QTest::newRow("Insert fails") << "Insert" << corrected;
    QTest::newRow("ToolsSpelling fails") << "ToolsSpelling" << corrected;
    QTest::newRow("EditSelectAll fails") << "EditSelectAll" << corrected;
    // Without an answer to Selection there is nothing to write back, so the misspelt text is kept.
    QTest::newRow("Selection fails: text stays") << "Selection"
                                                 << "Teh cat";
    QTest::newRow("FileClose fails") << "FileClose" << corrected;
}

void TestSpellCheckCommand::eachFailingCallIsSkipped()
{
    QFETCH(QString, member);
    QFETCH(QString, textAfter);
    m_text->setText(QStringLiteral("Teh cat"));
    m_server->answer(QStringLiteral("Selection"), QStringLiteral("The cat\r"));
    m_server->fail(member);
    run();
    // Every step still runs after the failing one.
    QCOMPARE(m_server->log.size(), 10);
    // A failed call is logged like any other, so the ten entries match those of callsInOrder, and
    // the server is still released at the end.
    QCOMPARE(m_server->log.last(), QStringLiteral("release"));
    QCOMPARE(m_text->text(), textAfter);
}

void TestSpellCheckCommand::withoutServerNothingChanges()
{
    AutomationRegistry empty;
    m_text->setText(QStringLiteral("hello world"));
    // Selects "world", so that a command that touched the selection would be noticed even if the
    // text came out the same.
    m_text->setSelStart(6);
    m_text->setSelLength(5);
    m_text->setLocked(true);
    bool shown = false;
    checkSpelling(*m_text, empty, [&shown] { shown = true; });
    // The editor has to come back even when no server could be created.
    QVERIFY(shown);
    QCOMPARE(m_text->text(), QStringLiteral("hello world"));
    QCOMPARE(m_text->selStart(), 6);
    QCOMPARE(m_text->selLength(), 5);
    QVERIFY(m_text->locked());
    // The server is registered in m_registry, not in the empty registry passed here, so nothing
    // may reach it.
    QVERIFY(m_server->log.isEmpty());
}

void TestSpellCheckCommand::keepsAllButTheLastCharacter_data()
{
    QTest::addColumn<AutomationValue>("selection");
    QTest::addColumn<QString>("textAfter");
    // The length to keep is n - 1, which is -1 for an empty answer; the text area is then left as
    // it was instead of being cleared.
    QTest::newRow("empty value: no valid length, text stays") << AutomationValue {} << "old text";
    QTest::newRow("empty text: no valid length, text stays") << AutomationValue { QString() } << "old text";
    QTest::newRow("one character: empty text") << AutomationValue { QStringLiteral("\r") } << "";
    // Only the final carriage return goes; the line break in the middle is kept.
    QTest::newRow("n characters: the first n - 1")
        << AutomationValue { QStringLiteral("new text\r\nsecond line\r") } << "new text\r\nsecond line";
    QTest::newRow("last character dropped whatever it is") << AutomationValue { QStringLiteral("abc") } << "ab";
    // 427 becomes the text "427", and dropping its last character gives "42".
    QTest::newRow("an integer taken as text") << AutomationValue { qint16(427) } << "42";
}

void TestSpellCheckCommand::keepsAllButTheLastCharacter()
{
    QFETCH(AutomationValue, selection);
    QFETCH(QString, textAfter);
    m_text->setText(QStringLiteral("old text"));
    m_server->answer(QStringLiteral("Selection"), selection);
    run();
    QCOMPARE(m_text->text(), textAfter);
}

void TestSpellCheckCommand::writesLockedTextArea()
{
    m_text->setText(QStringLiteral("Teh cat"));
    // The lock is set before the command runs: the corrected text is written all the same, and the
    // lock is still on afterwards.
    m_text->setLocked(true);
    m_server->answer(QStringLiteral("Selection"), QStringLiteral("The cat\r"));
    run();
    QCOMPARE(m_text->text(), QStringLiteral("The cat"));
    QVERIFY(m_text->locked());
}

QTEST_MAIN(TestSpellCheckCommand)
#include "tst_spell_check_command.moc"
