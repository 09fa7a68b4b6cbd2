// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/keystrokes.h"

#include <QAction>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using scribix::platform::KeyStroke;
using scribix::platform::literalKeystrokes;
using scribix::platform::parseKeystrokes;
using scribix::platform::QtKeystrokes;

// Makes the list a metatype, the form in which addColumn and QFETCH carry the expected strokes.
Q_DECLARE_METATYPE(QList<KeyStroke>)

namespace {

// The key code is the same for both cases of a letter; only the text tells "P" from "p".
KeyStroke typed(int key, const QString &text)
{
    return { key, Qt::NoModifier, text };
}

// A Ctrl stroke carries no text, so a parser that passes the letter along with it fails the
// comparison.
KeyStroke ctrl(int key)
{
    return { key, Qt::ControlModifier, QString() };
}

} // namespace

class TestKeystrokes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void notation_data();
    void notation();
    void brokenNotation_data();
    void brokenNotation();
    void literalTextTypesItself();
    void keysArriveAfterTheCallerReturns();
    void eachKeyGoesWhereTheFocusIsOnArrival();
    void shortcutsSeeInjectedKeysAsTyped();

private:
    // Owns both fields through Qt's parent-child tree. The raw pointers below are valid only
    // between init() and cleanup(), which run around every test function and every data row.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
};

void TestKeystrokes::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_first = new QLineEdit(m_window.get());
    m_second = new QLineEdit(m_window.get());
    layout->addWidget(m_first);
    layout->addWidget(m_second);
    m_window->show();
    // Keys go to the focus widget, which needs an active window. If the wait fails, QVERIFY leaves
    // init() and the test function is not run.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_first->setFocus();
}

void TestKeystrokes::cleanup()
{
    m_window.reset();
}

void TestKeystrokes::notation_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QList<KeyStroke>>("expected");
    QTest::newRow("empty types nothing") << "" << QList<KeyStroke> {};
    QTest::newRow("characters type themselves") << "a1 ,"
                                                << QList<KeyStroke> { typed(Qt::Key_A, "a"), typed(Qt::Key_1, "1"),
                                                       typed(Qt::Key_Space, " "), typed(Qt::Key_Comma, ",") };
    QTest::newRow("capital without Shift") << "P" << QList<KeyStroke> { typed(Qt::Key_P, "P") };
    QTest::newRow("caret holds Ctrl, types nothing") << "^X" << QList<KeyStroke> { ctrl(Qt::Key_X) };
    QTest::newRow("lower case after caret is the same key") << "^v" << QList<KeyStroke> { ctrl(Qt::Key_V) };
    // The first c becomes Ctrl+C without text, the second a plain c: the caret's effect ends after
    // one key.
    QTest::newRow("Ctrl applies to one key only")
        << "^cc" << QList<KeyStroke> { ctrl(Qt::Key_C), typed(Qt::Key_C, "c") };
    QTest::newRow("delete key") << "{DEL}" << QList<KeyStroke> { { Qt::Key_Delete, Qt::NoModifier, QString() } };
    QTest::newRow("Ctrl+Delete") << "^{DEL}" << QList<KeyStroke> { { Qt::Key_Delete, Qt::ControlModifier, QString() } };
    // Three elements of three characters each. In the last, the brace right after the opening one
    // is the content and the next one closes it, so a parser cannot simply stop at the first
    // closing brace.
    QTest::newRow("escaped specials type themselves")
        << "{^}{{}{}}"
        << QList<KeyStroke> { typed(Qt::Key_AsciiCircum, "^"), typed(Qt::Key_BraceLeft, "{"),
               typed(Qt::Key_BraceRight, "}") };
    // A line feed gives Return with the text "\r", not "\n"; a carriage return in the notation
    // itself is refused, as brokenNotation_data() has it.
    QTest::newRow("tab and line feed are their keys")
        << "\t\n"
        << QList<KeyStroke> { typed(Qt::Key_Tab, "\t"), typed(Qt::Key_Return, "\r") };
    QTest::newRow("accented letter") << "é" << QList<KeyStroke> { typed(Qt::Key_Eacute, "é") };
    // The character takes two UTF-16 units, yet must give a single stroke whose key is the whole
    // code point, not one stroke per surrogate.
    QTest::newRow("character beyond 16 bits is one key")
        << QStringLiteral("\U0001F600") << QList<KeyStroke> { typed(0x1F600, QStringLiteral("\U0001F600")) };
}

void TestKeystrokes::notation()
{
    QFETCH(QString, notation);
    QFETCH(QList<KeyStroke>, expected);
    const auto strokes = parseKeystrokes(notation);
    QVERIFY(strokes);
    // QCOMPARE returns on a mismatch, so the loop below never indexes past the end of a shorter
    // result.
    QCOMPARE(strokes->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(strokes->at(i).key, expected.at(i).key);
        QCOMPARE(strokes->at(i).modifiers, expected.at(i).modifiers);
        QCOMPARE(strokes->at(i).text, expected.at(i).text);
    }
}

void TestKeystrokes::brokenNotation_data()
{
    QTest::addColumn<QString>("notation");
    QTest::newRow("caret at the end") << "a^";
    QTest::newRow("caret on caret") << "^^";
    QTest::newRow("bare opening brace") << "{";
    QTest::newRow("bare closing brace") << "a}";
    QTest::newRow("unclosed element") << "{DEL";
    QTest::newRow("empty braces") << "{}";
    QTest::newRow("unknown element") << "{ENTER}";
    // Element names are case-sensitive, unlike the letter after a caret, where "^v" and "^V" mean
    // the same key.
    QTest::newRow("lower-case element") << "{del}";
    QTest::newRow("plain letter in braces") << "{a}";
    QTest::newRow("control character") << QStringLiteral("a\x01");
    QTest::newRow("carriage return") << "\r";
}

void TestKeystrokes::brokenNotation()
{
    QFETCH(QString, notation);
    QVERIFY(!parseKeystrokes(notation));
}

void TestKeystrokes::literalTextTypesItself()
{
    // Random text drawn heavily from the special characters: its literal notation
    // must type exactly it, one key per character.
    const QString alphabet = QStringLiteral("^{}ab 1/.:{}^DEL");
    // The fixed seed gives the same 500 texts on each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int run = 0; run < 500; ++run) {
        QString text;
        // Lengths run from 0 to 11, so the empty text is covered too.
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        // The alphabet can spell "{DEL}" by chance; that must come back as five typed characters,
        // not as the Delete key.
        const auto strokes = parseKeystrokes(literalKeystrokes(text));
        QVERIFY2(strokes, qPrintable(text));
        QString typedText;
        for (const KeyStroke &stroke : *strokes) {
            QCOMPARE(stroke.modifiers, Qt::NoModifier);
            typedText += stroke.text;
        }
        QCOMPARE(typedText, text);
    }
}

void TestKeystrokes::keysArriveAfterTheCallerReturns()
{
    QtKeystrokes keys;
    m_first->setText(QStringLiteral("x"));
    m_first->selectAll();
    keys.send(QStringLiteral("ab{^}"));
    // Nothing is typed while the sender still runs.
    QCOMPARE(m_first->text(), QStringLiteral("x"));
    // QTRY_COMPARE runs the event loop until the text matches or time is up. The a replaces the
    // selected x, and the rest follows it.
    QTRY_COMPARE(m_first->text(), QStringLiteral("ab^"));
    keys.send(QStringLiteral("{DEL}"));
    // Moved after send() but before delivery: Delete at position 0 turns "ab^" into "b^".
    // Delivered at once, with the caret at the end, it would have removed nothing.
    m_first->setCursorPosition(0);
    QTRY_COMPARE(m_first->text(), QStringLiteral("b^"));
}

void TestKeystrokes::eachKeyGoesWhereTheFocusIsOnArrival()
{
    // A key that moves the focus sends the keys after it to the new widget.
    QtKeystrokes keys;
    keys.send(QStringLiteral("a\tb"));
    // Waiting for the last key is enough: once b has arrived, the a before it has too, so the
    // first field can be compared without waiting.
    QTRY_COMPARE(m_second->text(), QStringLiteral("b"));
    QCOMPARE(m_first->text(), QStringLiteral("a"));
    // The focus at delivery counts, not the focus when the keys were sent.
    keys.send(QStringLiteral("c"));
    // The second field still had the focus when c was sent. The change comes before the event loop
    // runs again, so c lands behind the a.
    m_first->setFocus();
    QTRY_COMPARE(m_first->text(), QStringLiteral("ac"));
    QCOMPARE(m_second->text(), QStringLiteral("b"));
}

void TestKeystrokes::shortcutsSeeInjectedKeysAsTyped()
{
    // An editable field claims Ctrl+X for itself; a read-only one leaves it to the
    // window's shortcut. Injected keys take the same road as typed ones.
    auto *action = new QAction(m_window.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m_window->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    QtKeystrokes keys;
    m_first->setText(QStringLiteral("cut me"));
    m_first->selectAll();
    keys.send(QStringLiteral("^X"));
    // The emptied field shows that the key has arrived, which gives the zero count below its
    // meaning; checked earlier, it would hold even if the shortcut fired later.
    QTRY_COMPARE(m_first->text(), QString());
    QCOMPARE(triggered.count(), 0);

    m_first->setText(QStringLiteral("keep me"));
    m_first->selectAll();
    m_first->setReadOnly(true);
    keys.send(QStringLiteral("^X"));
    // Here the trigger is the sign of arrival, so the unchanged text below is a result and not
    // just a key still waiting.
    QTRY_COMPARE(triggered.count(), 1);
    QCOMPARE(m_first->text(), QStringLiteral("keep me"));
}

// Widgets, focus and shortcuts need a QApplication, which this macro creates.
QTEST_MAIN(TestKeystrokes)
#include "tst_keystrokes.moc"
