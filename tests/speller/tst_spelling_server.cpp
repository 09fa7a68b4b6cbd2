// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speller/enchant_dictionaries.h"
#include "speller/spelling_server.h"

#include "editing/spell_check_command.h"
#include "platform/automation.h"
#include "textview/text_view.h"

#include "scripted_message_box.h"
#include "scripted_spelling_dialog.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace scribix;
using Decision = ScriptedSpellingDialog::Decision;
using Step = ScriptedSpellingDialog::Step;
using platform::AutomationValue;

// Lets Step be stored in a QVariant, which is how Qt Test keeps the QList<Step> column of
// decisions_data(). The macro has to be used outside any namespace.
Q_DECLARE_METATYPE(ScriptedSpellingDialog::Step)

namespace {

// No dictionary installed at all.
class NoDictionaries final : public speller::Dictionaries
{
public:
    QStringList languages() override { return {}; }
    speller::Dictionary *dictionary(const QString &) override { return nullptr; }
};

// Two tiny word lists, en_US and fr_FR.
class WordListDictionaries final : public speller::Dictionaries
{
public:
    // Knows exactly the words it was given and offers no suggestions. Words added later live in
    // memory only and are gone with the object.
    class List final : public speller::Dictionary
    {
    public:
        List(QString language, QStringList words)
            : m_language(std::move(language))
            , m_words(words.begin(), words.end())
        {
        }
        QString language() const override { return m_language; }
        // The lookup is exact and case-sensitive: with "the" in the list, "The" still counts as
        // misspelled.
        bool isCorrect(const QString &word) override { return m_words.contains(word); }
        QStringList suggestions(const QString &) override { return {}; }
        void add(const QString &word) override { m_words.insert(word); }

    private:
        QString m_language;
        QSet<QString> m_words;
    };

    QStringList languages() override { return { QStringLiteral("en_US"), QStringLiteral("fr_FR") }; }
    // The returned pointer refers to a member, so the caller does not own it and it is valid only
    // while this object lives. A language outside languages() gives null.
    speller::Dictionary *dictionary(const QString &language) override
    {
        if (language == u"en_US")
            return &m_english;
        if (language == u"fr_FR")
            return &m_french;
        return nullptr;
    }

private:
    List m_english { QStringLiteral("en_US"), { QStringLiteral("the"), QStringLiteral("cat") } };
    List m_french { QStringLiteral("fr_FR"), { QStringLiteral("le"), QStringLiteral("chat") } };
};

// The whole prompt after an ordinary check, and the opening of the prompt when a missing
// dictionary is reported as well.
const QString complete = QStringLiteral("The spelling check is complete.");

} // namespace

// A spelling server over the real en_US dictionary, driven by the editor's own Spell
// Check command, with the user played by a script.
class TestSpellingServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void decisions_data();
    void decisions();
    void suggestionsAndSentence();
    void suggestionsFollowTheWord_data();
    void suggestionsFollowTheWord();
    void lineBreaksComeBackUnchanged_data();
    void lineBreaksComeBackUnchanged();
    void addedWordPersistsAcrossServers();
    void missingLocaleDictionaryIsReported();
    void neighbourNeverPosesAsTheLanguage();
    void chosenLanguageIsKeptForTheRun();
    void noDictionaryAtAll();
    void membersAsAWordProcessorAnswers();
    void serverOutlivesTheCommand();

private:
    // Runs Spell Check over text and returns the text area's text afterwards.
    QString spellCheck(const QString &text);

    // Shared by all tests of the run, unlike the objects below, which init() builds anew for each
    // one. A word added to the personal list in one test therefore stays known in later ones.
    QTemporaryDir m_config;
    std::unique_ptr<speller::EnchantDictionaries> m_dictionaries;
    std::unique_ptr<ScriptedSpellingDialog> m_dialog;
    std::unique_ptr<ScriptedMessageBox> m_messageBox;
    // Works on the dictionaries, dialog and message box above, so it is declared after them and
    // destroyed before them.
    std::unique_ptr<speller::SpellingServer> m_server;
    std::unique_ptr<platform::AutomationRegistry> m_registry;
};

void TestSpellingServer::initTestCase()
{
    // Enchant keeps the personal word list under the XDG config home: keep it here.
    QVERIFY(m_config.isValid());
    // Done once, before init() creates the first EnchantDictionaries.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // The default locale selects the language a check starts in. Fixing it here keeps the results
    // independent of the machine's own settings.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestSpellingServer::init()
{
    m_dictionaries = std::make_unique<speller::EnchantDictionaries>();
    // A failure returns from init() before the server exists, and Qt Test then skips the test
    // function, so no test runs into the null pointers.
    QVERIFY2(m_dictionaries->languages().contains(u"en_US"), "the en_US dictionary (hunspell-en-us) is needed");
    m_dialog = std::make_unique<ScriptedSpellingDialog>();
    m_messageBox = std::make_unique<ScriptedMessageBox>();
    m_server = std::make_unique<speller::SpellingServer>(*m_dictionaries, *m_dialog, *m_messageBox);
    m_registry = std::make_unique<platform::AutomationRegistry>();
    // The Spell Check command is handed only the registry and reaches the server through it, so
    // without this registration it would find nothing to create.
    m_server->registerIn(*m_registry);
}

void TestSpellingServer::cleanup()
{
    // Taken down in the reverse order of init(), so that nothing outlives what it refers to.
    m_registry.reset();
    m_server.reset();
    m_messageBox.reset();
    m_dialog.reset();
    m_dictionaries.reset();
    // Runs after failed tests too, so a test that switched the locale to de_DE or en_ZA cannot
    // affect the next one.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

QString TestSpellingServer::spellCheck(const QString &text)
{
    // A new text area for each call, so nothing but the server's own state carries over between
    // two checks. The text is read right after the command returns, by which time the corrections
    // must be in place.
    textview::TextView textArea;
    textArea.setText(text);
    editing::checkSpelling(textArea, *m_registry, [] {});
    return textArea.text();
}

void TestSpellingServer::decisions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Step>>("steps");
    // The words in the order the dialog stopped at them, repeats included. The last column tells
    // whether the check ran to its end, which is false only for the row that closes early.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<bool>("completed");

    QTest::newRow("Change") << "teh cat sat" << QList<Step> { { Decision::Change, "the" } } << QStringList { "teh" }
                            << "the cat sat" << true;
    QTest::newRow("Change leaves later occurrences to be shown")
        << "teh cat and teh dog" << QList<Step> { { Decision::Change, "the" }, { Decision::Ignore } }
        << QStringList { "teh", "teh" } << "the cat and teh dog" << true;
    // The first "teh" is ignored and the second answered with Change All. The corrected text has
    // "the" in all three places, so the ignored one is changed as well, and the third is not
    // shown.
    QTest::newRow("Change All changes every occurrence, earlier ones too")
        << "teh cat, teh dog and teh end" << QList<Step> { { Decision::Ignore }, { Decision::ChangeAll, "the" } }
        << QStringList { "teh", "teh" } << "the cat, the dog and the end" << true;
    // Whole words are compared: "tehs" and "teh-cat" contain "teh" but remain and get stops of
    // their own. The final "teh" is changed without a stop.
    QTest::newRow("Change All leaves longer words alone")
        << "teh tehs teh-cat teh"
        << QList<Step> { { Decision::ChangeAll, "the" }, { Decision::Ignore }, { Decision::Ignore } }
        << QStringList { "teh", "tehs", "teh-cat" } << "the tehs teh-cat the" << true;
    QTest::newRow("Ignore All skips the word from then on")
        << "teh cat, teh dog, hte end" << QList<Step> { { Decision::IgnoreAll }, { Decision::Change, "the" } }
        << QStringList { "teh", "hte" } << "teh cat, teh dog, the end" << true;
    QTest::newRow("Close stops the check with the changes so far")
        << "teh cat hte dog" << QList<Step> { { Decision::Change, "the" }, { Decision::Close } }
        << QStringList { "teh", "hte" } << "the cat hte dog" << false;
    // A single step is enough, since "don’t", "it’s" and "well-known" must each pass as one
    // correct word. Splitting them at the apostrophe or hyphen could add stops and change the list
    // of shown words.
    QTest::newRow("curly apostrophes and hyphens belong to words")
        << "don’t wrry, it’s well-known" << QList<Step> { { Decision::Change, "worry" } } << QStringList { "wrry" }
        << "don’t worry, it’s well-known" << true;
    // "exampel" is misspelled and "teh" is part of the URL, yet neither may cause a stop. Only
    // "itme" does.
    QTest::newRow("numbers, URLs and e-mail addresses are not checked")
        << "see https://exampel.org/teh or jon@exampel.org about the 3rd itme"
        << QList<Step> { { Decision::Change, "item" } } << QStringList { "itme" }
        << "see https://exampel.org/teh or jon@exampel.org about the 3rd item" << true;
    QTest::newRow("a correct text is complete at once")
        << "The cat sat on the mat." << QList<Step> {} << QStringList {} << "The cat sat on the mat." << true;
    QTest::newRow("an empty text") << "" << QList<Step> {} << QStringList {} << "" << true;
}

void TestSpellingServer::decisions()
{
    QFETCH(QString, text);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, corrected);
    QFETCH(bool, completed);
    // script() takes an initializer list, which cannot be made from a QList, so the steps are
    // queued one by one.
    for (const Step &step : steps)
        m_dialog->script({ step });

    QCOMPARE(spellCheck(text), corrected);
    // Also catches a script that is too short: the dialog records the extra stop before closing,
    // and the lists then differ.
    QCOMPARE(m_dialog->wordsShown(), shown);
    // The check's end is announced only when it ran to the end.
    QCOMPARE(m_messageBox->shown().size(), completed ? 1 : 0);
    if (completed)
        QCOMPARE(m_messageBox->shown().first().prompt, complete);
}

void TestSpellingServer::suggestionsAndSentence()
{
    m_dialog->script({ { Decision::Ignore } });
    // The sentence runs across a CRLF. The dialog is expected to show it with a single space
    // there, and without the sentences on either side.
    spellCheck(QStringLiteral("A first sentence. Then teh\r\ncat sat. The end."));
    QCOMPARE(m_dialog->shown().size(), 1);
    const ScriptedSpellingDialog::Shown &shown = m_dialog->shown().first();
    QCOMPARE(shown.sentence, QStringLiteral("Then teh cat sat."));
    QVERIFY2(shown.suggestions.contains(u"the"), qPrintable(shown.suggestions.join(u',')));
    QCOMPARE(shown.language, QStringLiteral("en_US"));
    QVERIFY(shown.missingLanguage.isEmpty());
}

void TestSpellingServer::suggestionsFollowTheWord_data()
{
    QTest::addColumn<QString>("text");
    // The position within the first two is left open, because the exact order depends on the
    // installed dictionary.
    QTest::addColumn<QString>("expected"); // among the first two suggestions
    QTest::newRow("lower case") << "the teh cat"
                                << "the";
    QTest::newRow("capitalised opening a sentence") << "Teh cat sat."
                                                    << "The";
    QTest::newRow("capitalised after an opening quote") << "He said: done. \"Teh cat sat.\""
                                                        << "The";
    QTest::newRow("capitalised inside a sentence: likely a name") << "We flew to Londn today."
                                                                  << "London";
    QTest::newRow("all capitals") << "TEH CAT"
                                  << "THE";
    QTest::newRow("curly apostrophe kept") << "I could’nt know"
                                           << "couldn’t";
}

void TestSpellingServer::suggestionsFollowTheWord()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // No script is set: the dialog records the first misspelling with its suggestions and then
    // closes, which is all this test needs.
    spellCheck(text);
    QVERIFY(!m_dialog->shown().isEmpty());
    const QStringList suggestions = m_dialog->shown().first().suggestions;
    // mid() copes with a list of fewer than two entries, so a short list gives a failed check with
    // its contents printed, not an invalid access.
    QVERIFY2(suggestions.mid(0, 2).contains(expected), qPrintable(suggestions.join(u", ")));
}

void TestSpellingServer::lineBreaksComeBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("CRLF") << "teh cat\r\nsat here\r\n\r\nend\r\n"
                          << "the cat\r\nsat here\r\n\r\nend\r\n";
    // Contains each kind of break, and ends in a lone CR followed by a CRLF. Turning all breaks
    // into one kind on the way would lose the difference.
    QTest::newRow("CRLF, LF and CR mixed") << "one\r\nteh\ntwo\rthree\r\r\n"
                                           << "one\r\nthe\ntwo\rthree\r\r\n";
    // There is no word to stop at, so the scripted Change All is never taken.
    QTest::newRow("only line breaks") << "\r\n\r\n"
                                      << "\r\n\r\n";
}

void TestSpellingServer::lineBreaksComeBackUnchanged()
{
    QFETCH(QString, text);
    QFETCH(QString, corrected);
    m_dialog->script({ { Decision::ChangeAll, "the" } });
    QCOMPARE(spellCheck(text), corrected);
}

void TestSpellingServer::addedWordPersistsAcrossServers()
{
    // Has to be a word that neither the dictionary nor the personal list knows beforehand, or the
    // first check would not stop at it.
    const QString word = QStringLiteral("Scribixqz");
    m_dialog->script({ { Decision::AddToDictionary } });
    QCOMPARE(spellCheck(word + QStringLiteral(" is here")), word + QStringLiteral(" is here"));
    QCOMPARE(m_dialog->wordsShown(), QStringList { word });

    // Enchant's personal list, in the temporary config home.
    QFile personal(m_config.filePath(QStringLiteral("enchant/en_US.dic")));
    QVERIFY(personal.open(QIODevice::ReadOnly));
    // Splitting into lines checks for the word as an entry of its own, not as part of a longer
    // one.
    QVERIFY(personal.readAll().split('\n').contains(word.toUtf8()));

    // Replaces the server, the dictionaries and the dialog with its records, while m_config keeps
    // the file on disk. The second check can know the word only from there.
    cleanup();
    init();
    spellCheck(word + QStringLiteral(" again"));
    QCOMPARE(m_dialog->wordsShown(), QStringList {});
    QCOMPARE(m_messageBox->shown().first().prompt, complete);
}

void TestSpellingServer::missingLocaleDictionaryIsReported()
{
    // No de_DE dictionary is installed here: en_US stands in, and the user is told.
    QVERIFY(!m_dictionaries->languages().contains(u"de_DE"));
    // The server already exists at this point, so the test also shows that the locale is looked up
    // later than its construction.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    m_dialog->script({ { Decision::Change, "the" } });
    QCOMPARE(spellCheck(QStringLiteral("teh cat")), QStringLiteral("the cat"));
    QCOMPARE(m_dialog->shown().size(), 1);
    QCOMPARE(m_dialog->shown().first().language, QStringLiteral("en_US"));
    QCOMPARE(m_dialog->shown().first().missingLanguage, QStringLiteral("de_DE"));
    QCOMPARE(m_messageBox->shown().size(), 1);
    QCOMPARE(m_messageBox->shown().first().prompt,
        complete
            + QStringLiteral("\n\nNo dictionary for German (Germany) is installed: the text was checked in "
                             "English (United States)."));
}

void TestSpellingServer::neighbourNeverPosesAsTheLanguage()
{
    // Enchant would hand out another English dictionary under the name en_ZA.
    QVERIFY(!m_dictionaries->languages().contains(u"en_ZA"));
    // Asking for a language that is not listed must give null, even where the library underneath
    // would offer a related dictionary.
    QVERIFY(!m_dictionaries->dictionary(QStringLiteral("en_ZA")));
    QLocale::setDefault(QLocale(QStringLiteral("en_ZA")));
    m_dialog->script({ { Decision::Change, "the" } });
    spellCheck(QStringLiteral("teh cat"));
    QCOMPARE(m_dialog->shown().size(), 1);
    // Another English dictionary stands in, under its own name.
    const QString language = m_dialog->shown().first().language;
    // Which English dictionary stands in depends on what is installed, so only the part before the
    // underscore is compared: "en_US" gives "en".
    QCOMPARE(language.section(u'_', 0, 0), QStringLiteral("en"));
    QVERIFY(m_dictionaries->languages().contains(language));
    QCOMPARE(m_dialog->shown().first().missingLanguage, QStringLiteral("en_ZA"));
    QVERIFY(m_messageBox->shown().first().prompt.contains(u"No dictionary for English (South Africa)"));
}

void TestSpellingServer::chosenLanguageIsKeptForTheRun()
{
    WordListDictionaries lists;
    // A separate server and registry over the word lists. The dialog and message box come from
    // init(), so scripting and records work as in the other tests.
    speller::SpellingServer server(lists, *m_dialog, *m_messageBox);
    platform::AutomationRegistry registry;
    server.registerIn(registry);
    textview::TextView textArea;
    const auto check = [&] {
        textArea.setText(QStringLiteral("le chat"));
        editing::checkSpelling(textArea, registry, [] {});
    };

    // Checked in en_US, the user switches to French at the first word.
    m_dialog->script({ { Decision::ChooseLanguage, "fr_FR" } });
    // "le" is not in the English list and causes the stop. After the switch both "le" and "chat"
    // are in the French list, so the check completes without another one.
    check();
    QCOMPARE(m_dialog->wordsShown(), QStringList { "le" });
    QCOMPARE(m_messageBox->shown().size(), 1);
    // The script is used up by now. Had the server gone back to en_US, "le" would be recorded a
    // second time and the dialog closed without a completion message. One recorded word and two
    // messages show that French was kept.
    check();
    QCOMPARE(m_dialog->wordsShown(), QStringList { "le" });
    QCOMPARE(m_messageBox->shown().size(), 2);
}

void TestSpellingServer::noDictionaryAtAll()
{
    NoDictionaries none;
    speller::SpellingServer server(none, *m_dialog, *m_messageBox);
    platform::AutomationRegistry registry;
    server.registerIn(registry);
    textview::TextView textArea;
    textArea.setText(QStringLiteral("teh cat"));
    editing::checkSpelling(textArea, registry, [] {});

    QCOMPARE(textArea.text(), QStringLiteral("teh cat"));
    // The dialog is not even opened, as there is nothing to check against. The single message
    // explains why, with a warning icon.
    QCOMPARE(m_dialog->runs(), 0);
    QCOMPARE(m_messageBox->shown().size(), 1);
    QVERIFY(m_messageBox->shown().first().prompt.startsWith(u"No spelling dictionary is installed"));
    QCOMPARE(m_messageBox->shown().first().icon, platform::MessageBox::Icon::Exclamation);
}

void TestSpellingServer::membersAsAWordProcessorAnswers()
{
    auto wordBasic = m_registry->createObject(QStringLiteral("Word.Basic"));
    QVERIFY(wordBasic);
    // Tells two outcomes apart: std::nullopt means the call was refused, while an empty
    // AutomationValue means it succeeded with nothing to return.
    const auto call = [&wordBasic](const char *member, const QList<AutomationValue> &arguments = {}) {
        return wordBasic->call(QString::fromLatin1(member), arguments);
    };
    const AutomationValue empty;
    const auto text = [](const char *t) { return AutomationValue { QString::fromUtf8(t) }; };

    // Nothing to act on before FileNew.
    QCOMPARE(call("Insert", { text("x") }), std::nullopt);
    QCOMPARE(call("Selection"), std::nullopt);
    QCOMPARE(call("NoSuchMember"), std::nullopt);

    QCOMPARE(call("FileNew"), empty);
    QCOMPARE(call("Selection"), text("\r")); // the insertion point: the character after it
    QCOMPARE(call("Insert", { text("one ") }), empty);
    QCOMPARE(call("insert", { text("two") }), empty); // names ignore case
    // Refused for lack of an argument, and without side effects: the text read back below is still
    // "one two".
    QCOMPARE(call("Insert"), std::nullopt);
    QCOMPARE(call("EditSelectAll"), empty);
    QCOMPARE(call("Selection"), text("one two\r"));
    QCOMPARE(call("Insert", { text("new") }), empty); // replaces the selection, never the final mark
    QCOMPARE(call("EditSelectAll"), empty);
    QCOMPARE(call("Selection"), text("new\r"));
    // Line breaks go in and come out as they are.
    QCOMPARE(call("Insert", { text("a\r\nb\rc\n\r\r\n") }), empty);
    QCOMPARE(call("EditSelectAll"), empty);
    // The last "\r" is the document's final mark and not part of the inserted text. "new" is gone
    // because it was still selected when the insertion came.
    QCOMPARE(call("Selection"), text("a\r\nb\rc\n\r\r\n\r"));

    // Only "close without saving" closes: the server keeps no files.
    QCOMPARE(call("FileClose", { qint16(1) }), std::nullopt);
    QCOMPARE(call("FileClose", { qint16(0) }), std::nullopt);
    QCOMPARE(call("FileClose", { qint16(2) }), empty);
    // With the document closed, the object refuses just as it did before FileNew.
    QCOMPARE(call("Selection"), std::nullopt);
}

void TestSpellingServer::serverOutlivesTheCommand()
{
    // The window is created on demand, so registering the server alone does not bring one into
    // being.
    QVERIFY(!m_server->window());
    m_dialog->script({ { Decision::Change, "the" } });
    spellCheck(QStringLiteral("teh cat"));
    // AppShow brought the window up; with the document closed it has stepped aside,
    // and the server still answers new objects.
    QVERIFY(m_server->window());
    QVERIFY(!m_server->window()->isVisible());
    auto again = m_registry->createObject(QStringLiteral("Word.Basic"));
    // A new object starts without a document, so Selection is refused, but AppShow needs none and
    // brings the window back.
    QCOMPARE(again->call(QStringLiteral("Selection")), std::nullopt);
    QCOMPARE(again->call(QStringLiteral("AppShow")), AutomationValue {});
    QVERIFY(m_server->window()->isVisible());
    // Still the one run from the check above: showing the window does not start another.
    QCOMPARE(m_dialog->runs(), 1);
}

// The server, text view and window need the application object that this main() sets up before the
// first test.
QTEST_MAIN(TestSpellingServer)
#include "tst_spelling_server.moc"
