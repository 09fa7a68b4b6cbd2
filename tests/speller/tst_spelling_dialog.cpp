// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speller/enchant_dictionaries.h"
#include "speller/spelling_dialog.h"
#include "speller/spelling_session.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace scribix::speller;

// The dialog's window on a real en_US session, shown modeless and driven by its
// controls.
class TestSpellingDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsWordInItsSentence();
    void buttonsDecideAndTheDialogClosesAtTheEnd();
    void changeNeedsAReplacement();
    void closeKeepsChangesSoFar();
    void notesAStandInDictionary();

private:
    // Finds a child widget at any depth by its object name and type. The names passed by the tests
    // must therefore match the object names set in the dialog, and a renamed control stops the
    // test at the assertion.
    template<typename T> T *control(QWidget &dialog, const char *name)
    {
        auto *found = dialog.findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }

    // Declared before m_dictionaries so that it is destroyed after it: the directory must exist
    // for as long as the dictionaries may use it.
    QTemporaryDir m_config;
    std::unique_ptr<EnchantDictionaries> m_dictionaries;
};

void TestSpellingDialog::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before the dictionaries are created, so that Enchant finds its personal word lists in
    // the temporary directory and not in the home of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_dictionaries = std::make_unique<EnchantDictionaries>();
}

void TestSpellingDialog::showsWordInItsSentence()
{
    QString document = QStringLiteral("Intro. Then teh cat sat. End.");
    SpellingSession session(document, *m_dictionaries, QStringLiteral("en_US"));
    SpellingDialogWindow dialog(session);
    // The window has to be shown before isVisible() can tell anything: a child of a hidden window
    // reports false whatever its own state.
    dialog.show();

    auto *sentence = control<QTextEdit>(dialog, "txtSentence");
    // Only the middle one of the three sentences is expected, with its full stop but without the
    // spaces around it.
    QCOMPARE(sentence->toPlainText(), QStringLiteral("Then teh cat sat."));
    // The word stands out from the rest of its sentence.
    QTextCursor cursor(sentence->document());
    // charFormat() describes the character before the cursor. In "Then teh cat sat." position 6
    // reads the "t" at index 5, the first letter of the misspelling, and position 2 reads the "h"
    // of "Then".
    cursor.setPosition(6);
    QVERIFY(cursor.charFormat().fontWeight() > QFont::Normal);
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), QFont::Normal);

    auto *suggestions = control<QListWidget>(dialog, "lstSuggestions");
    QVERIFY(!suggestions->findItems(QStringLiteral("the"), Qt::MatchExactly).isEmpty());
    // The first suggestion is filled in beforehand, so pressing Change at once would accept it.
    QCOMPARE(control<QLineEdit>(dialog, "txtChangeTo")->text(), suggestions->item(0)->text());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Spelling: English (United States)"));
    QCOMPARE(control<QComboBox>(dialog, "cboLanguage")->currentData().toString(), QStringLiteral("en_US"));
    QVERIFY(!control<QLabel>(dialog, "lblNote")->isVisible());
}

void TestSpellingDialog::buttonsDecideAndTheDialogClosesAtTheEnd()
{
    QString document = QStringLiteral("teh cat, hte dog, teh cow, hte hen, wrod end");
    SpellingSession session(document, *m_dictionaries, QStringLiteral("en_US"));
    SpellingDialogWindow dialog(session);
    dialog.show();
    auto *changeTo = control<QLineEdit>(dialog, "txtChangeTo");
    auto *suggestions = control<QListWidget>(dialog, "lstSuggestions");

    // The stops in this text are teh, hte, teh, hte, wrod. Ignoring all "teh" leaves hte, hte,
    // wrod.
    control<QPushButton>(dialog, "cmdIgnoreAll")->click(); // every "teh"
    QCOMPARE(session.word(), QStringLiteral("hte"));
    // Picking a suggestion puts it in "Change to".
    const auto the = suggestions->findItems(QStringLiteral("the"), Qt::MatchExactly);
    QVERIFY(!the.isEmpty());
    suggestions->setCurrentItem(the.first());
    QCOMPARE(changeTo->text(), QStringLiteral("the"));
    // Changes both "hte" in one go. The second "teh" is still being ignored, so the next stop is
    // "wrod".
    control<QPushButton>(dialog, "cmdChangeAll")->click();
    QCOMPARE(session.word(), QStringLiteral("wrod"));
    // A typed replacement need not come from the suggestion list.
    changeTo->setText(QStringLiteral("word"));
    control<QPushButton>(dialog, "cmdChange")->click();

    // The session edits the string it was given, so the result is read from the local variable.
    // Both "teh" remain, as they were ignored and not corrected.
    QCOMPARE(document, QStringLiteral("teh cat, the dog, teh cow, the hen, word end"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestSpellingDialog::changeNeedsAReplacement()
{
    QString document = QStringLiteral("teh cat");
    SpellingSession session(document, *m_dictionaries, QStringLiteral("en_US"));
    SpellingDialogWindow dialog(session);
    // The window stays hidden here, because isEnabled() does not depend on being shown.
    auto *change = control<QPushButton>(dialog, "cmdChange");
    control<QLineEdit>(dialog, "txtChangeTo")->clear();
    QVERIFY(!change->isEnabled());
    QVERIFY(!control<QPushButton>(dialog, "cmdChangeAll")->isEnabled());
    // Qt's click() does nothing on a disabled button, so the document must come through untouched.
    change->click();
    QCOMPARE(document, QStringLiteral("teh cat"));
}

void TestSpellingDialog::closeKeepsChangesSoFar()
{
    QString document = QStringLiteral("teh cat hte dog");
    SpellingSession session(document, *m_dictionaries, QStringLiteral("en_US"));
    SpellingDialogWindow dialog(session);
    dialog.show();
    control<QLineEdit>(dialog, "txtChangeTo")->setText(QStringLiteral("the"));
    control<QPushButton>(dialog, "cmdChange")->click();
    // Closing happens at the stop on "hte". The first change is already in the document, and the
    // session stays unfinished, which goes with Rejected in place of Accepted.
    control<QPushButton>(dialog, "cmdClose")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(document, QStringLiteral("the cat hte dog"));
    QVERIFY(!session.finished());
}

void TestSpellingDialog::notesAStandInDictionary()
{
    QString document = QStringLiteral("teh");
    // Relies on de_DE not being installed and en_US being there to stand in for it. With a German
    // dictionary present the note would have nothing to report.
    SpellingSession session(document, *m_dictionaries, QStringLiteral("de_DE"));
    SpellingDialogWindow dialog(session);
    dialog.show();
    auto *note = control<QLabel>(dialog, "lblNote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(),
        QStringLiteral("No dictionary for German (Germany) is installed: checking in English (United States)."));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSpellingDialog)
#include "tst_spelling_dialog.moc"
