// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textview/text_view.h"
#include "textview/text_view_accessible.h"

#include "exact_text.h"
#include "shown_text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

using scribix::textview::TextView;

// The text view as the program's commands and the user see its text: the exact string,
// whatever its line breaks, through setting, selecting, keys, the clipboard, input
// methods, loading, undo and redo, and a screen reader.

namespace {

// Lines ending in CRLF, LF, CR and CRLF again, over and over.
QString mixedLines(int count)
{
    static const char *const breaks[] = { "\r\n", "\n", "\r", "\r\n" };
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1").arg(i) + QLatin1String(breaks[i % 4]);
    return text;
}

// One line of words with no break.
QString longLine(qsizetype size)
{
    // The seed is fixed, so a given size yields the same line on every run and a failing position
    // can be looked up again. Words have 1 to 9 letters and a space after them, which gives a
    // wrapping view places to break. The loop may overshoot by a few characters; truncate cuts the
    // line to exactly size.
    QString line;
    QRandomGenerator random(77);
    while (line.size() < size) {
        for (int i = 1 + int(random.bounded(9)); i > 0; --i)
            line += QChar(char16_t(u'a' + random.bounded(26)));
        line += u' ';
    }
    line.truncate(size);
    return line;
}

// The one clipboard of the application, shared by all the tests here and left filled between them.
// A test that reads it must first have caused the write it means to check.
QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Where the texts first differ, for a failure message.
QString firstDifference(const QString &seen, const QString &wanted)
{
    // The form with both ends stops at the end of the shorter string, so strings of unequal length
    // are fine. If one is a prefix of the other, the position is the shorter length, and mid gives
    // an empty piece for the string that has run out.
    const auto differ = std::mismatch(seen.cbegin(), seen.cend(), wanted.cbegin(), wanted.cend());
    const qsizetype at = differ.first - seen.cbegin();
    return QStringLiteral("first differs at %1: %2, want %3")
        .arg(at)
        .arg(shown(seen.mid(at, 8)), shown(wanted.mid(at, 8)));
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot whose name ends in _data
// fills the table for the slot of the same name without that ending, which then runs once for each
// row and reads it with QFETCH. Column names and types must match the QFETCH lines, or the test
// aborts when it runs.
class TestTextViewExact : public QObject
{
    Q_OBJECT
private slots:
    void setTextKeepsItExactly_data();
    void setTextKeepsItExactly();
    void selectionMapping_data();
    void selectionMapping();
    void positionsFollowEditsElsewhere();
    void typedCharactersGoIn_data();
    void typedCharactersGoIn();
    void enterInsertsTheFirstBreak_data();
    void enterInsertsTheFirstBreak();
    void deletionJoiningBreaksIsOneUndoStep_data();
    void deletionJoiningBreaksIsOneUndoStep();
    void randomKeysAndClipboardKeepTheExactText_data();
    void randomKeysAndClipboardKeepTheExactText();
    void lockedStillSelectsWithTheMouse();
    void copyGivesTheExactSlice_data();
    void copyGivesTheExactSlice();
    void pasteInsertsExactly_data();
    void pasteInsertsExactly();
    void dropInsertsExactly();
    void composedTextKeepsItsBreaks();
    void colorsStayWhenLocked();
    void loadDroppedEarlyLeavesEverything_data();
    void loadDroppedEarlyLeavesEverything();
    void longLineEditsKeepTheExactText_data();
    void longLineEditsKeepTheExactText();
    void pastedLongLineIsExact();
    void accessibleTextIsTheExactText_data();
    void accessibleTextIsTheExactText();
};

// Each row is one string that setText must give back unit for unit. The rows cover the three
// breaks alone and next to each other, characters to which Qt's own text classes give a meaning,
// and sizes large enough to need many lines or one very long one.
void TestTextViewExact::setTextKeepsItExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("crlf only") << QStringLiteral("\r\n");
    QTest::newRow("lf only") << QStringLiteral("\n");
    QTest::newRow("cr only") << QStringLiteral("\r");
    QTest::newRow("mixed breaks") << QStringLiteral("one\r\ntwo\nthree\rfour");
    QTest::newRow("final break") << QStringLiteral("last line\r\n");
    // A lone CR followed by a CRLF: two breaks in three characters. Pairing the characters
    // wrongly, or turning both into one kind of break, would change the string.
    QTest::newRow("cr then crlf") << QStringLiteral("a\r\r\nb");
    // In this order the two characters do not form a CRLF; they are two separate breaks.
    QTest::newRow("lf then cr") << QStringLiteral("a\n\rb");
    // The length is given because a NUL would otherwise end the literal. The six units are a, NUL,
    // b, CR, LF and the closing NUL.
    QTest::newRow("nul characters") << QStringView(u"a\0b\r\n\0", 6).toString();
    // QTextDocument::toPlainText turns U+2028 into a line feed and no-break spaces into plain
    // spaces, so text read back that way would fail this row and the next.
    QTest::newRow("line separator") << QStringLiteral("a\u2028b\nc");
    QTest::newRow("no-break spaces") << QStringLiteral("a\u00a0\u00a0b\r\n\u00a0");
    // Qt's rich text documents use U+2029 between paragraphs and U+FDD0 and U+FDD1 as frame marks.
    // Here they are ordinary characters that must come back, even as the last one in the text.
    QTest::newRow("paragraph separator and U+FDD0/1") << QStringLiteral("a\u2029b\uFDD0c\uFDD1d\r\ne\u2029");
    // A low surrogate with no high one before it is not valid UTF-16 as a character, so any detour
    // through UTF-8 would replace it. The comparison is by 16-bit units, which shows such a loss.
    QTest::newRow("stand-in for an undecodable byte") << QStringLiteral("a") + QChar(0xDC80) + QStringLiteral("b");
    QTest::newRow("mostly cr, some lf") << QStringLiteral("1\r2\r3\n4\r5\n");
    QTest::newRow("long line") << QString(200000, u'x') + QStringLiteral("\ny");
    QTest::newRow("many mixed lines") << mixedLines(3000);
}

// Set over an edited text, the text is exactly what was set, with the caret at the start
// and nothing to undo.
void TestTextViewExact::setTextKeepsItExactly()
{
    QFETCH(QString, text);
    TextView view;
    // This text has four characters, so the caret at 4 stands at its end. Typing there leaves a
    // changed text, a moved caret and an undo step, all of which the next setText has to clear.
    view.setText(QStringLiteral("a\n\n\r"));
    view.setSelStart(4);
    press(&view, { "x" });

    view.setText(text);
    // Comparing with == and reporting just the first difference keeps a failure readable for the
    // rows with hundreds of thousands of characters.
    QVERIFY2(view.text() == text, qPrintable(firstDifference(view.text(), text)));
    QCOMPARE(view.selStart(), 0);
    QCOMPARE(view.selLength(), 0);
    // The step that typed "x" must be gone. If the history had survived, this undo would alter the
    // new text or bring back the old one.
    press(&view, { "Ctrl+Z" });
    QVERIFY(view.text() == text);
}

void TestTextViewExact::selectionMapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("expectedStart");
    QTest::addColumn<qsizetype>("expectedLength");

    // Offsets in this text: CR and LF at 2 and 3, LF at 6, CR at 8, CR and LF at 10 and 11, and a
    // length of 12. Position 3 and position 11 lie inside a CRLF, where no caret may stand.
    const QString text = QStringLiteral("ab\r\ncd\ne\rf\r\n");
    QTest::newRow("from the start") << text << qsizetype(0) << qsizetype(2) << qsizetype(0) << qsizetype(2);
    QTest::newRow("across a crlf") << text << qsizetype(1) << qsizetype(3) << qsizetype(1) << qsizetype(3);
    // The start moves back from 3 to 2, in front of the CRLF. The length then counts from the
    // moved start: 2 + 2 gives an end of 4, not 5.
    QTest::newRow("start between cr and lf") << text << qsizetype(3) << qsizetype(2) << qsizetype(2) << qsizetype(2);
    // The end 0 + 3 falls between CR and LF and moves back to 2, so the selection is shorter than
    // asked.
    QTest::newRow("end between cr and lf") << text << qsizetype(0) << qsizetype(3) << qsizetype(0) << qsizetype(2);
    QTest::newRow("lf then cr") << text << qsizetype(6) << qsizetype(3) << qsizetype(6) << qsizetype(3);
    QTest::newRow("final crlf") << text << qsizetype(10) << qsizetype(2) << qsizetype(10) << qsizetype(2);
    // The end is held to the text: 9 + 100 becomes 12, which leaves a length of 3.
    QTest::newRow("length past the end") << text << qsizetype(9) << qsizetype(100) << qsizetype(9) << qsizetype(3);
    QTest::newRow("start past the end") << text << qsizetype(50) << qsizetype(5) << qsizetype(12) << qsizetype(0);
    QTest::newRow("negative start") << text << qsizetype(-5) << qsizetype(1) << qsizetype(0) << qsizetype(1);
    QTest::newRow("negative length") << text << qsizetype(4) << qsizetype(-3) << qsizetype(4) << qsizetype(0);
    // The start is held to 12 first. Adding the largest length to it would overflow a signed
    // integer, so the view has to limit the length without forming that sum.
    QTest::newRow("the largest length and start")
        << text << std::numeric_limits<qsizetype>::max() << std::numeric_limits<qsizetype>::max() << qsizetype(12)
        << qsizetype(0);
    // Same danger with a start inside the text: 2 plus the largest value overflows, while the
    // right answer is the 10 characters that remain.
    QTest::newRow("the largest length") << text << qsizetype(2) << std::numeric_limits<qsizetype>::max() << qsizetype(2)
                                        << qsizetype(10);
    QTest::newRow("the smallest start and length")
        << text << std::numeric_limits<qsizetype>::min() << std::numeric_limits<qsizetype>::min() << qsizetype(0)
        << qsizetype(0);
    // A text with one kind of break throughout gets rows of its own, as the arithmetic from line
    // to offset can differ there. CR stands at 2 and 6, LF at 3 and 7, and the length is 10.
    const QString crlf = QStringLiteral("ab\r\ncd\r\nef");
    QTest::newRow("crlf only, start between cr and lf")
        << crlf << qsizetype(3) << qsizetype(4) << qsizetype(2) << qsizetype(4);
    // The end 7 lies between the second CR and its LF, so it moves back to 6.
    QTest::newRow("crlf only, end between cr and lf")
        << crlf << qsizetype(0) << qsizetype(7) << qsizetype(0) << qsizetype(6);
    QTest::newRow("crlf only, start past the end")
        << crlf << qsizetype(20) << qsizetype(1) << qsizetype(10) << qsizetype(0);
    QString manyCrlf;
    for (int i = 0; i < 3000; ++i)
        manyCrlf += QStringLiteral("line %1\r\n").arg(i);
    const qsizetype farCrlf = manyCrlf.size() - 41;
    // The expected values follow the view's own order: the start goes through caretFor first, then
    // 25 is added to that result and the sum goes through caretFor again.
    QTest::newRow("far into many crlf lines")
        << manyCrlf << farCrlf << qsizetype(25) << caretFor(manyCrlf, farCrlf)
        << caretFor(manyCrlf, caretFor(manyCrlf, farCrlf) + 25) - caretFor(manyCrlf, farCrlf);
    QTest::newRow("lf only, past the end")
        << QStringLiteral("ab\ncd\n") << qsizetype(2) << qsizetype(9) << qsizetype(2) << qsizetype(4);

    const QString many = mixedLines(3000);
    // Here breaks of one and two characters alternate, so an offset cannot be had by multiplying
    // the line number; the lines before it must really be added up. The position lies in the
    // fourth line from the end.
    const qsizetype far = many.size() - 37;
    const qsizetype farEnd = caretFor(many, caretFor(many, far) + 25);
    QTest::newRow("far into many mixed lines")
        << many << far << qsizetype(25) << caretFor(many, far) << farEnd - caretFor(many, far);
}

// The order of the calls matters: setSelStart collapses the selection, so a length set before it
// would be lost. The start is checked again after setSelLength because changing the length must
// not move it.
void TestTextViewExact::selectionMapping()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, expectedStart);
    QFETCH(qsizetype, expectedLength);

    TextView view;
    view.setText(text);
    view.setSelStart(start);
    QCOMPARE(view.selStart(), expectedStart);
    QCOMPARE(view.selLength(), 0);
    view.setSelLength(length);
    QCOMPARE(view.selStart(), expectedStart);
    QCOMPARE(view.selLength(), expectedLength);
    // The selected text must be the slice of the original string at the adjusted positions, breaks
    // included.
    QCOMPARE(view.selText(), text.mid(expectedStart, expectedLength));
    // setSelStart drops the selection again.
    view.setSelStart(start);
    QCOMPARE(view.selLength(), 0);
}

void TestTextViewExact::positionsFollowEditsElsewhere()
{
    // Positions far down, once asked for, must move with edits near the top.
    QString model = mixedLines(2000);
    // The same edits are made to the view and to a plain string, and the two are compared at the
    // end. Positions are always computed from the string, never from the view.
    ShownView screen;
    TextView &view = *screen.view;
    view.setText(model);
    // Asking for a position near the end before any edit makes the view work out offsets there, so
    // that a remembered offset would be wrong if the edits above it were not counted.
    view.setSelStart(model.size() - 10);
    QCOMPARE(view.selStart(), caretFor(model, model.size() - 10));

    view.setSelStart(3);
    press(&view, { "Return" });
    model.insert(3, QStringLiteral("\r\n"));
    const qsizetype firstBreak = model.indexOf(u'\n', 6) + 1;
    view.setSelStart(firstBreak);
    press(&view, { "Backspace" });
    // Backspace at the start of a line takes the whole CRLF before it, two characters from
    // position 8, and joins the two lines.
    model.remove(firstBreak - 2, 2);
    QVERIFY(view.text() == model);

    // The model is shorter or longer than at the start only by what was typed and deleted, so the
    // position is taken again from its present size. The length of 15 goes through caretFor as
    // well, since its end may fall inside a CRLF.
    const qsizetype far = model.size() - 30;
    view.setSelStart(far);
    view.setSelLength(15);
    QCOMPARE(view.selStart(), caretFor(model, far));
    QCOMPARE(view.selText(),
        model.mid(caretFor(model, far), caretFor(model, caretFor(model, far) + 15) - caretFor(model, far)));
}

// The rows give a key, its modifiers and the text the event carries. The decision cannot rest on
// the modifiers alone: AltGr arrives as Ctrl+Alt on some platforms and does type, while Ctrl with
// a letter is a command.
void TestTextViewExact::typedCharactersGoIn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("goesIn");

    const Qt::KeyboardModifiers none;
    QTest::newRow("a letter") << int(Qt::Key_A) << none << QStringLiteral("a") << true;
    // This character is a surrogate pair, two units in the string. With typed.size() of 2, the
    // caret has to end at 3, after both of them.
    QTest::newRow("a character outside the BMP") << 0 << none << QStringLiteral("\U0001F600") << true;
    QTest::newRow("a byte-order mark") << 0 << none << QStringLiteral("\ufeff") << true;
    // Some keyboard layouts type the joiners with Ctrl+Shift. The joiner is a format character and
    // not a printable one, so a plain test for printable characters would drop it.
    QTest::newRow("a zero-width joiner with ctrl+shift")
        << 0 << (Qt::ControlModifier | Qt::ShiftModifier) << QStringLiteral("\u200d") << true;
    QTest::newRow("a private-use character") << 0 << none << QStringLiteral("\ue000") << true;
    QTest::newRow("altgr as ctrl+alt") << int(Qt::Key_E) << (Qt::ControlModifier | Qt::AltModifier)
                                       << QStringLiteral("\u20ac") << true;
    QTest::newRow("ctrl+letter is no text")
        << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("\u0011") << false;
    // The text "Q" is printable, yet with Ctrl+Shift on a letter key it belongs to a shortcut and
    // must stay out.
    QTest::newRow("ctrl+shift+letter is no text")
        << int(Qt::Key_Q) << (Qt::ControlModifier | Qt::ShiftModifier) << QStringLiteral("Q") << false;
    QTest::newRow("escape is no text") << int(Qt::Key_Escape) << none << QStringLiteral("\x1b") << false;
}

// A key's text goes in as it came; a shortcut's does not.
void TestTextViewExact::typedCharactersGoIn()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, typed);
    QFETCH(bool, goesIn);

    TextView view;
    view.setText(QStringLiteral("ab"));
    view.setSelStart(1);
    // sendKeyEvent hands over the text as given, apart from the key code. That allows key 0 with
    // text alone, as the rows for characters without a key of their own need.
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key(key), typed, modifiers);
    const QString expected = goesIn ? QStringLiteral("a") + typed + QStringLiteral("b") : QStringLiteral("ab");
    QCOMPARE(shown(view.text()), shown(expected));
    QCOMPARE(view.selStart(), goesIn ? 1 + typed.size() : 1);
}

// Start and length set the selection before the key, and expectedCaret is where the caret stands
// afterwards. The break inserted depends on the text as a whole, not on the line the caret is in.
void TestTextViewExact::enterInsertsTheFirstBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("expectedCaret");

    QTest::newRow("new document gets crlf")
        << QString() << qsizetype(0) << qsizetype(0) << "Return" << QStringLiteral("\r\n") << qsizetype(2);
    QTest::newRow("lf text stays lf") << QStringLiteral("a\nb") << qsizetype(1) << qsizetype(0) << "Return"
                                      << QStringLiteral("a\n\nb") << qsizetype(2);
    QTest::newRow("cr text, keypad enter") << QStringLiteral("a\rb") << qsizetype(3) << qsizetype(0) << "Num+Enter"
                                           << QStringLiteral("a\rb\r") << qsizetype(4);
    // LF comes first although CRLF is more frequent, so LF goes in. It is typed in front of
    // everything, and the caret lands at 1.
    QTest::newRow("the first break decides") << QStringLiteral("a\nb\r\nc\r\nd") << qsizetype(0) << qsizetype(0)
                                             << "Return" << QStringLiteral("\na\nb\r\nc\r\nd") << qsizetype(1);
    QTest::newRow("crlf text, shift+enter") << QStringLiteral("a\r\nb") << qsizetype(1) << qsizetype(0)
                                            << "Shift+Return" << QStringLiteral("a\r\n\r\nb") << qsizetype(3);
    QTest::newRow("lf text, shift+keypad enter") << QStringLiteral("x\ny") << qsizetype(1) << qsizetype(0)
                                                 << "Shift+Num+Enter" << QStringLiteral("x\n\ny") << qsizetype(2);
    // U+2029 does not count when the first break is looked for. The text therefore has none and
    // gets CRLF, as an empty document does.
    QTest::newRow("paragraph separator is no line break") << QStringLiteral("a\u2029b") << qsizetype(1) << qsizetype(0)
                                                          << "Return" << QStringLiteral("a\r\n\u2029b") << qsizetype(3);
    // The selection holds "cd" at 3 and 4. The LF takes its place and the caret stands after it at
    // 4, before the LF that was already there.
    QTest::newRow("replaces the selection") << QStringLiteral("a\nbcd\ne") << qsizetype(3) << qsizetype(2) << "Return"
                                            << QStringLiteral("a\nb\n\ne") << qsizetype(4);
    // A CR typed before an LF makes the string's CRLF with it: one break, the caret after it.
    QTest::newRow("cr before an lf becomes crlf") << QStringLiteral("a\rb\nc") << qsizetype(3) << qsizetype(0)
                                                  << "Return" << QStringLiteral("a\rb\r\nc") << qsizetype(5);
    // The LF goes in at 4, right after the CR at 3, and the two become one break. The caret
    // follows the inserted LF and stands at 5, which is already outside the pair.
    QTest::newRow("lf after a cr becomes crlf") << QStringLiteral("x\ny\rz") << qsizetype(4) << qsizetype(0) << "Return"
                                                << QStringLiteral("x\ny\r\nz") << qsizetype(5);
}

// Enter types the text's first line break; one undo step takes it back exactly and one
// redo puts it in again.
void TestTextViewExact::enterInsertsTheFirstBreak()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(qsizetype, expectedCaret);

    TextView view;
    view.setText(text);
    view.setSelStart(start);
    view.setSelLength(length);
    press(&view, { key });
    QCOMPARE(shown(view.text()), shown(expected));
    QCOMPARE(view.selStart(), expectedCaret);
    QCOMPARE(view.selLength(), 0);

    // Undo has to remove exactly the typed characters, also where the typed one has merged with
    // its neighbour into a CRLF. Removing the whole break there would take away a character of the
    // original text.
    press(&view, { "Ctrl+Z" });
    QCOMPARE(shown(view.text()), shown(text));
    press(&view, { "Ctrl+Y" });
    QCOMPARE(shown(view.text()), shown(expected));
}

void TestTextViewExact::deletionJoiningBreaksIsOneUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("key");

    // Each deletion leaves "\r" right before "\n": the string's CRLF, one break.
    QTest::newRow("backspace") << QStringLiteral("a\rX\nb") << qsizetype(3) << qsizetype(0) << "Backspace";
    // With the caret at 2, Delete removes the X after it, where Backspace in the row above removes
    // it from behind.
    QTest::newRow("delete") << QStringLiteral("a\rX\nb") << qsizetype(2) << qsizetype(0) << "Delete";
    QTest::newRow("delete over a selection") << QStringLiteral("a\rXY\nb") << qsizetype(2) << qsizetype(2) << "Delete";
    // The CRLF at 2 and 3 is one break, so a single Backspace at 4 removes both characters. The CR
    // at 1 and the LF behind the gap then meet and form a new CRLF.
    QTest::newRow("backspace over breaks")
        << QStringLiteral("a\r\r\n\nb") << qsizetype(4) << qsizetype(0) << "Backspace";
    QTest::newRow("cut") << QStringLiteral("a\rXY\nb") << qsizetype(2) << qsizetype(2) << "Ctrl+X";
    // The caret stands after "XY", and the word before it goes as a whole, up to the CR.
    QTest::newRow("delete word") << QStringLiteral("a\rXY\nb") << qsizetype(4) << qsizetype(0) << "Ctrl+Backspace";
}

void TestTextViewExact::deletionJoiningBreaksIsOneUndoStep()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, key);

    // All rows end in this same string, however the characters between CR and LF were removed.
    const QString joined = QStringLiteral("a\r\nb");
    ShownView screen;
    TextView &view = *screen.view;
    view.setText(text);
    view.setSelStart(start);
    view.setSelLength(length);
    press(&view, { key });
    QCOMPARE(shown(view.text()), shown(joined));
    // Two lines, not three: the display has to follow the string and treat the joined CR and LF as
    // a single break. The view is in a shown window so that it has lines laid out.
    QCOMPARE(view.visibleLines().size(), 2);
    // The caret stands before the break the deletion made, not inside it.
    QCOMPARE(view.selStart(), 1);
    // One step to the right crosses both characters of the break, from 1 to 3.
    press(&view, { "Right" });
    QCOMPARE(view.selStart(), 3);

    // One undo has to bring back the deleted characters and split the break again. If the joining
    // were a step of its own, the text would not match yet.
    press(&view, { "Ctrl+Z" });
    QCOMPARE(shown(view.text()), shown(text));
    press(&view, { "Ctrl+Y" });
    QCOMPARE(shown(view.text()), shown(joined));
    QCOMPARE(view.visibleLines().size(), 2);
}

void TestTextViewExact::randomKeysAndClipboardKeepTheExactText_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QStringList>("breaks");
    // CRLF is listed twice, so it is drawn twice as often as LF or CR alone.
    const QStringList mixed { QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
        QStringLiteral("\r\n") };
    for (const quint32 seed : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u })
        QTest::newRow(qPrintable(QStringLiteral("mixed breaks, seed %1").arg(seed))) << seed << mixed;
    for (const quint32 seed : { 4u, 6u, 7u })
        QTest::newRow(qPrintable(QStringLiteral("crlf only, seed %1").arg(seed)))
            << seed << QStringList { QStringLiteral("\r\n") };
    for (const quint32 seed : { 9u, 10u })
        QTest::newRow(qPrintable(QStringLiteral("lf only, seed %1").arg(seed)))
            << seed << QStringList { QStringLiteral("\n") };
}

// Real key presses, selections and clipboard use against a plain string edited the same
// way, undo and redo included: each takes back (puts back) exactly the step the string's
// model says, and leaves the caret where it says.
void TestTextViewExact::randomKeysAndClipboardKeepTheExactText()
{
    QFETCH(quint32, seed);
    QFETCH(QStringList, breaks);
    // All choices come from this one generator, so a seed repeats its run exactly. Adding or
    // removing a draw anywhere in the loop changes everything that follows for every seed.
    QRandomGenerator random(seed);
    // The breaks are added twice to raise their share: with mixed breaks, 8 of the 13 pieces are
    // breaks. A CR piece can be followed by an LF piece, which forms a CRLF that no single piece
    // contained.
    const QStringList pieces = QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "),
        QStringLiteral("\u00a0"), QStringLiteral("\u2028") }
        + breaks + breaks;
    const auto randomText = [&](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        return text;
    };

    ShownView screen;
    TextView &view = *screen.view;
    ExactText model;
    model.setText(randomText(30));
    view.setText(model.text());
    QString operation;
    int step = 0;

    // The lambda captures by reference and reads seed, step and operation when called, so the
    // message names the step that failed. That is why step is declared outside the loop.
    const auto where = [&] { return QStringLiteral("seed %1, step %2 (%3): ").arg(seed).arg(step).arg(operation); };
    // Returns an empty string when view and model agree. The text is compared first, because a
    // difference there usually explains wrong positions too.
    const auto check = [&]() -> QString {
        if (view.text() != model.text())
            return where() + QStringLiteral("text\n  got  %1\n  want %2").arg(shown(view.text()), shown(model.text()));
        if (view.selStart() != model.from() || view.selLength() != model.length()) {
            return where()
                + QStringLiteral("selection %1+%2, want %3+%4")
                      .arg(view.selStart())
                      .arg(view.selLength())
                      .arg(model.from())
                      .arg(model.length());
        }
        if (view.selText() != model.selected())
            return where() + QStringLiteral("selected text %1").arg(shown(view.selText()));
        return {};
    };

    for (step = 0; step < 400; ++step) {
        // One draw picks the operation, and the limits below are running totals out of 100: 26 for
        // typing, then 8 for Enter, 12 each for Backspace and Delete, and so on down to 4 for
        // redo.
        const int dice = int(random.bounded(100));
        QString error;
        if (dice < 26) {
            static const char letters[] = { 'a', 'b', ' ', 'x' };
            const char letter = letters[random.bounded(4)];
            operation = QStringLiteral("type '%1'").arg(QLatin1Char(letter));
            // The letter x is just a marker for the no-break space, which keyClick with a char
            // does not type; its event is built by hand with the text U+00A0.
            if (letter == 'x') {
                operation = QStringLiteral("type no-break space");
                QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_nobreakspace, QString(QChar(0xA0)), Qt::NoModifier);
                model.type(QString(QChar(0xA0)));
            } else {
                QTest::keyClick(&view, letter);
                model.type(QString(QLatin1Char(letter)));
            }
        } else if (dice < 34) {
            const int variant = int(random.bounded(3));
            // Return, keypad Enter and Shift+Return must all type the same break, which the model
            // works out from its own current text.
            operation = QStringList { "Return", "Enter", "Shift+Return" }[variant];
            press(&view, { operation });
            model.type(model.enter());
        } else if (dice < 46) {
            operation = QStringLiteral("Backspace");
            press(&view, { operation });
            model.backspace();
        } else if (dice < 58) {
            operation = QStringLiteral("Delete");
            press(&view, { operation });
            model.deleteForward();
        } else if (dice < 68) {
            const bool right = random.bounded(2) == 0;
            const int times = 1 + int(random.bounded(3));
            operation = QStringLiteral("Shift+%1 x%2").arg(right ? "Right" : "Left").arg(times);
            // Each press is mirrored at once, so the selection can grow, shrink or turn round at
            // its fixed end within one operation.
            for (int i = 0; i < times; ++i) {
                press(&view, { right ? "Shift+Right" : "Shift+Left" });
                model.moveCaret(right, true);
            }
        } else if (dice < 72 && model.length() == 0) {
            // Plain arrows are tried without a selection only. If there is one, a dice value from
            // 68 to 71 falls through to the next branch and makes a new selection instead.
            const bool right = random.bounded(2) == 0;
            operation = right ? QStringLiteral("Right") : QStringLiteral("Left");
            press(&view, { operation });
            model.moveCaret(right, false);
        } else if (dice < 78) {
            // The start runs from -2 to two past the end of the text, and the count from 0 to 6.
            // Positions outside the text and inside a CRLF are thus included, and the model has to
            // adjust them as the view does.
            const qsizetype start = qsizetype(random.bounded(int(model.text().size()) + 5)) - 2;
            const qsizetype count = qsizetype(random.bounded(7));
            operation = QStringLiteral("select %1+%2").arg(start).arg(count);
            view.setSelStart(start);
            view.setSelLength(count);
            model.select(start, count);
        } else if (dice < 84) {
            const QString pasted = randomText(1 + int(random.bounded(4)));
            operation = QStringLiteral("paste %1").arg(shown(pasted));
            clipboard()->setText(pasted);
            press(&view, { "Ctrl+V" });
            model.replaceSelection(pasted);
        } else if (dice < 88) {
            operation = QStringLiteral("Ctrl+X");
            // A known text goes onto the clipboard first. Otherwise a cut that wrote nothing might
            // pass because an earlier step had left the same text there.
            clipboard()->setText(QStringLiteral("unchanged"));
            press(&view, { operation });
            if (model.length() > 0) {
                // The model still holds the selection here, while the view has already cut it. The
                // comparison must come before replaceSelection empties the model's selection.
                if (clipboard()->text() != model.selected())
                    error = where() + QStringLiteral("cut gave %1").arg(shown(clipboard()->text()));
                model.replaceSelection(QString());
            }
        } else if (dice < 90) {
            operation = QStringLiteral("Ctrl+C");
            press(&view, { operation });
            // Without a selection nothing is asked of the clipboard, but the check below still
            // makes sure that copying changed neither text nor selection.
            if (model.length() > 0 && clipboard()->text() != model.selected())
                error = where() + QStringLiteral("copy gave %1").arg(shown(clipboard()->text()));
        } else if (dice < 96) {
            operation = QStringLiteral("Ctrl+Z");
            press(&view, { operation });
            // Undo may come when there is nothing left to take back; then the view has to stay as
            // it is, like the model. The same holds for redo.
            model.undo();
        } else {
            operation = random.bounded(2) ? QStringLiteral("Ctrl+Y") : QStringLiteral("Ctrl+Shift+Z");
            press(&view, { operation });
            model.redo();
        }
        // An error already found by cut or copy is kept, as it says more than the general check.
        if (error.isEmpty())
            error = check();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Every step taken back leads to the text first set.
    while (model.undo())
        press(&view, { "Ctrl+Z" });
    QVERIFY2(check().isEmpty(), qPrintable(check()));
}

// Locked, the mouse still selects: a double click a word, a third click its line.
void TestTextViewExact::lockedStillSelectsWithTheMouse()
{
    ShownView screen;
    TextView &view = *screen.view;
    view.setText(QStringLiteral("ab\r\ncd ef"));
    view.setLocked(true);
    // Character 4 is the "c" at the start of the second line, as CR and LF count as 2 and 3. The
    // middle of its rectangle avoids any doubt about which side is meant.
    const QPoint word = view.characterRect(4).center();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, word);
    QCOMPARE(view.selText(), QStringLiteral("cd"));
    // A click at the same point right after the double click counts as the third. It must come
    // within the system's double click time, so nothing slow may be put between them.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, word);
    QCOMPARE(view.selText(), QStringLiteral("cd ef"));
    // Copying works while locked, and the last comparison shows that none of this touched the
    // text.
    press(&view, { "Ctrl+C" });
    QCOMPARE(clipboard()->text(), QStringLiteral("cd ef"));
    QCOMPARE(view.text(), QStringLiteral("ab\r\ncd ef"));
}

void TestTextViewExact::copyGivesTheExactSlice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("crlf kept") << QStringLiteral("ab\r\ncd") << qsizetype(1) << qsizetype(3);
    // The slice starts and ends with no-break spaces, so one turned into a plain space, or trimmed
    // at an edge, would be seen.
    QTest::newRow("no-break spaces kept") << QStringLiteral("a\u00a0b\u00a0\u00a0c") << qsizetype(1) << qsizetype(4);
    QTest::newRow("mixed breaks and U+2028") << QStringLiteral("x\r\ny\nz\rw\u2028v") << qsizetype(0) << qsizetype(10);
    QTest::newRow("paragraph separator and U+FDD0")
        << QStringLiteral("a\u2029b\uFDD0c") << qsizetype(0) << qsizetype(5);
    // The slice is NUL, a lone surrogate, CR and LF. It fails if the copy stops at the NUL or
    // passes through an encoding that has no place for the surrogate.
    QTest::newRow("nul and a stand-in for an undecodable byte")
        << QStringLiteral("a") + QChar(0) + QChar(0xDC80) + QStringLiteral("\r\nb") << qsizetype(1) << qsizetype(4);
}

void TestTextViewExact::copyGivesTheExactSlice()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);

    TextView view;
    view.setText(text);
    view.setSelStart(start);
    view.setSelLength(length);
    press(&view, { "Ctrl+C" });
    // The expected slice is taken straight from the input string. That is right because no row
    // starts or ends inside a CRLF, where the view would move the position.
    QCOMPARE(shown(clipboard()->text()), shown(text.mid(start, length)));
}

void TestTextViewExact::pasteInsertsExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");

    const QString mixed = QStringLiteral("a\r\nb\rc\nd");
    QTest::newRow("into lf text") << QStringLiteral("x\ny") << qsizetype(1) << qsizetype(0) << mixed
                                  << QStringLiteral("xa\r\nb\rc\nd\ny");
    QTest::newRow("into cr text") << QStringLiteral("p\rq") << qsizetype(3) << qsizetype(0) << mixed
                                  << QStringLiteral("p\rqa\r\nb\rc\nd");
    // The selection covers "ne", the CRLF and "t". The pasted LF and CR, in that order, stay two
    // breaks and do not turn into the CRLF that was replaced.
    QTest::newRow("over a selection") << QStringLiteral("one\r\ntwo") << qsizetype(1) << qsizetype(5)
                                      << QStringLiteral("\n\r") << QStringLiteral("o\n\rwo");
}

// Pasted breaks stay as they are, whatever Enter would type; one undo takes it all back.
void TestTextViewExact::pasteInsertsExactly()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);

    TextView view;
    view.setText(text);
    view.setSelStart(start);
    view.setSelLength(length);
    clipboard()->setText(inserted);
    press(&view, { "Ctrl+V" });
    QCOMPARE(shown(view.text()), shown(expected));
    // The caret stands after the last pasted character. The sum holds as no row's pasted text ends
    // in a CR that meets an LF behind it, which would move the caret.
    QCOMPARE(view.selStart(), start + inserted.size());
    press(&view, { "Ctrl+Z" });
    QCOMPARE(shown(view.text()), shown(text));
}

// A text dropped in goes in exactly, at the caret's place under the pointer.
void TestTextViewExact::dropInsertsExactly()
{
    ShownView screen;
    TextView &view = *screen.view;
    const QString text = QStringLiteral("x\ny");
    const QString dropped = QStringLiteral("a\r\nb\rc\nd");
    view.setText(text);
    view.setSelStart(3);
    // The events below hold a pointer to this object and do not own it, so it has to outlive both
    // of them.
    QMimeData data;
    data.setText(dropped);
    // Qt delivers a drop only to the widget that accepted the drag on entering.
    const QPoint at = view.characterRect(2).center() + QPoint(view.characterRect(2).width() / 2 + 1, 0);
    // The point lies one pixel past the right edge of "y", so the nearest caret place is the end
    // of the text and the dropped text is expected there. The events go to the viewport, which
    // receives the drops in a scroll area.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(shown(view.text()), shown(text + dropped));
    press(&view, { "Ctrl+Z" });
    QCOMPARE(shown(view.text()), shown(text));
}

void TestTextViewExact::composedTextKeepsItsBreaks()
{
    TextView view;
    view.setText(QStringLiteral("a\nb"));
    view.setSelStart(1);
    QInputMethodEvent event;
    // The committed text ends in a CR and goes in right before the LF of "a\nb", so the two form a
    // CRLF. The string still holds every character, and one undo takes the committed five out and
    // leaves the LF.
    event.setCommitString(QStringLiteral("x\r\ny\r"));
    QCoreApplication::sendEvent(&view, &event);
    QCOMPARE(shown(view.text()), shown(QStringLiteral("ax\r\ny\r\nb")));
    press(&view, { "Ctrl+Z" });
    QCOMPARE(shown(view.text()), shown(QStringLiteral("a\nb")));
}

// Locking leaves the colours the text was given: its own and its background's.
void TestTextViewExact::colorsStayWhenLocked()
{
    ShownView screen;
    TextView &view = *screen.view;
    const QColor fore(200, 10, 10);
    const QColor back(10, 180, 30);
    view.setText(QStringLiteral("MMMM MMMM\nMMMM"));
    view.setForeColor(fore);
    view.setBackColor(back);
    view.setLocked(true);
    // The colours are read from real pixels, so the window has to be exposed before the viewport
    // is grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
    const QImage image = view.viewport()->grab().toImage();
    // Four pixels in from the bottom right corner no letter is drawn, since the text is two short
    // lines at the top left. What shows there is the background.
    QCOMPARE(QColor(image.pixel(image.width() - 4, image.height() - 4)), back);
    const QRect word = view.characterRect(1);
    bool inked = false;
    for (int y = word.top(); y <= word.bottom() && !inked; ++y) {
        // One pixel of exactly the given colour is enough. Smoothed edges of a letter blend with
        // the background and do not match, so the search goes through the whole rectangle of a
        // letter with thick strokes until it finds one.
        for (int x = word.left(); x <= word.right() && !inked; ++x)
            inked = QColor(image.pixel(x, y)) == fore;
    }
    QVERIFY2(inked, "no pixel of the text's own colour in its letters");
}

void TestTextViewExact::loadDroppedEarlyLeavesEverything_data()
{
    QTest::addColumn<int>("stepsBeforeDrop"); // -1: to the end
    QTest::newRow("dropped before the first part") << 0;
    QTest::newRow("dropped after a part") << 1;
    QTest::newRow("to the end") << -1;
}

// A load ends as setText would; dropped early, it leaves the previous text with its
// selection, undo history and alignment, and takes no keys meanwhile.
void TestTextViewExact::loadDroppedEarlyLeavesEverything()
{
    QFETCH(int, stepsBeforeDrop);
    ShownView screen;
    TextView &view = *screen.view;
    view.setText(QStringLiteral("old\ntext"));
    // This leaves "oldx\ntext" with one undo step, a selection from 1 to 5 across the break, and a
    // centred alignment: four things that dropping a load must not disturb.
    view.setSelStart(3);
    press(&view, { "x" });
    view.setSelStart(1);
    view.setSelLength(4);
    view.setAlignment(TextView::Center);
    // The text must be too long for a single step, or the row that drops after one part would find
    // the load finished.
    const QString incoming = mixedLines(400000);

    {
        // The load is destroyed at the end of this block, and that is what drops it. The checks on
        // the view must therefore stand after the block.
        const std::unique_ptr<scribix::platform::TextLoad> load = view.load(incoming);
        double last = load->progress();
        int steps = 0;
        bool done = false;
        // With -1 the second condition is always true, so the loop ends when step reports the end.
        // With 0 it does not run at all, and the load is dropped untouched.
        while (!done && steps != stepsBeforeDrop) {
            // The two keys would cancel out in the text, but if the view took them they would add
            // undo steps, replace the selection or mix with the loaded text. The checks after the
            // block would show it.
            press(&view, { "y", "Backspace" });
            done = load->step();
            ++steps;
            QVERIFY(load->progress() >= last);
            last = load->progress();
        }
        // Dropping early must mean that the load was really unfinished, and the row that goes to
        // the end must have finished.
        QCOMPARE(done, stepsBeforeDrop < 0);
        if (done) {
            QVERIFY(steps > 1);
            QCOMPARE(last, 1.0);
        }
    }
    QCOMPARE(int(view.alignment()), int(TextView::Center));
    if (stepsBeforeDrop < 0) {
        QVERIFY(view.text() == incoming);
        QCOMPARE(view.selStart(), 0);
        QCOMPARE(view.selLength(), 0);
        // As after setText, there is nothing to undo: neither the earlier "x" nor the load itself.
        press(&view, { "Ctrl+Z" });
        QVERIFY(view.text() == incoming);
        return;
    }
    QCOMPARE(shown(view.text()), shown(QStringLiteral("oldx\ntext")));
    QCOMPARE(view.selStart(), 1);
    QCOMPARE(view.selLength(), 4);
    // The first undo must take back the "x" typed before the load. Any key recorded during the
    // load would be undone here first.
    press(&view, { "Ctrl+Z" });
    QCOMPARE(shown(view.text()), shown(QStringLiteral("old\ntext")));
    // The view takes keys again once the load is gone, and Enter types the LF of the old text, not
    // the CRLF with which the dropped one began.
    press(&view, { "Return" });
    QCOMPARE(shown(view.text()), shown(QStringLiteral("old\n\ntext")));
}

void TestTextViewExact::longLineEditsKeepTheExactText_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : { 1u, 2u, 3u })
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Keys in a line of 420 000 characters, near the places where parts of 1, 2, 4 and 8 Ki
// units would meet, edit the string as anywhere else: every step moves and deletes one
// character, and undo and redo take back and put back exactly the model's steps.
void TestTextViewExact::longLineEditsKeepTheExactText()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    ShownView screen;
    TextView &view = *screen.view;
    ExactText model;
    // The break and the short last line make sure that the long line is not the whole text and
    // that its end is followed by a two-character break.
    model.setText(longLine(420000) + QStringLiteral("\r\nend"));
    view.setText(model.text());
    QVERIFY(view.text() == model.text());
    // The long line is wrapped to the width of the view, so nothing has to be scrolled sideways.
    QVERIFY(!view.horizontalScrollBar()->isVisible());

    QString operation;
    for (int step = 0; step < 150; ++step) {
        // The shift gives 1024, 2048, 4096 or 8192. The next line picks a multiple of it from 1 up
        // to one less than fits: with 8192 and 420 005 characters, 51 fit, so the factor is 1 to
        // 50 and the largest place is 409 600.
        const qsizetype boundary = qsizetype(1024) << random.bounded(4);
        const qsizetype near = boundary * (1 + random.bounded(int(model.text().size() / boundary) - 1));
        const int dice = int(random.bounded(100));
        if (dice < 20) {
            // From two before to two after the chosen place, so the caret also stands exactly on
            // it.
            const qsizetype at = near - 2 + random.bounded(5);
            operation = QStringLiteral("caret to %1").arg(at);
            view.setSelStart(at);
            model.select(at, 0);
        } else if (dice < 30) {
            // The start is one to three characters before the place and the count is 1 to 6, so
            // some selections end before it and others run across: near 1024, a start of 1021 with
            // 6 characters ends at 1027.
            const qsizetype at = near - 3 + random.bounded(3);
            const qsizetype count = 1 + random.bounded(6);
            operation = QStringLiteral("select %1+%2").arg(at).arg(count);
            view.setSelStart(at);
            view.setSelLength(count);
            model.select(at, count);
        } else if (dice < 45) {
            operation = QStringLiteral("type");
            press(&view, { "q" });
            model.type(QStringLiteral("q"));
        } else if (dice < 57) {
            operation = QStringLiteral("Backspace");
            press(&view, { operation });
            model.backspace();
        } else if (dice < 69) {
            operation = QStringLiteral("Delete");
            press(&view, { operation });
            model.deleteForward();
        } else if (dice < 81) {
            const bool right = random.bounded(2) == 0;
            // With a selection present, Shift is always held. The arrows thus extend or shrink it
            // and are never used here to collapse it.
            const bool select = random.bounded(2) == 0 || model.length() > 0;
            operation = QStringLiteral("%1%2").arg(select ? "Shift+" : "", right ? "Right" : "Left");
            press(&view, { operation });
            model.moveCaret(right, select);
        } else if (dice < 87) {
            operation = QStringLiteral("paste");
            // The LF in the pasted text splits the long line, so later steps also meet several
            // long lines. The places are still counted from the start of the text.
            clipboard()->setText(QStringLiteral("P\nQ"));
            press(&view, { "Ctrl+V" });
            model.replaceSelection(QStringLiteral("P\nQ"));
        } else if (dice < 95) {
            operation = QStringLiteral("undo");
            press(&view, { "Ctrl+Z" });
            model.undo();
        } else {
            operation = QStringLiteral("redo");
            press(&view, { "Ctrl+Y" });
            model.redo();
        }

        const QString where = QStringLiteral("seed %1, step %2 (%3): ").arg(seed).arg(step).arg(operation);
        // The text is compared after every step, and the message gives the first difference rather
        // than two strings of 420 000 characters.
        QVERIFY2(view.text() == model.text(), qPrintable(where + firstDifference(view.text(), model.text())));
        QVERIFY2(view.selStart() == model.from() && view.selLength() == model.length(),
            qPrintable(where
                + QStringLiteral("selection %1+%2, want %3+%4")
                      .arg(view.selStart())
                      .arg(view.selLength())
                      .arg(model.from())
                      .arg(model.length())));
        QCOMPARE(view.selText(), model.selected());
    }
}

// A long line pasted in is copied back exactly, and one undo takes it out again.
void TestTextViewExact::pastedLongLineIsExact()
{
    const QString line = longLine(300000);
    ShownView screen;
    TextView &view = *screen.view;
    view.setText(QStringLiteral("a\nb"));
    view.setSelStart(1);
    clipboard()->setText(line);
    press(&view, { "Ctrl+V" });
    // The line must go in as a whole, with nothing cut off and no break added, between the "a" and
    // the LF.
    QVERIFY(view.text() == QStringLiteral("a") + line + QStringLiteral("\nb"));
    QCOMPARE(view.selStart(), 1 + line.size());
    view.setSelStart(1);
    view.setSelLength(line.size());
    press(&view, { "Ctrl+C" });
    QVERIFY(clipboard()->text() == line);
    // Selecting and copying since the paste are no undo steps, so the first undo is the paste
    // itself. The view must also be back to two lines, with no remains of the wrapped long one.
    press(&view, { "Ctrl+Z" });
    QCOMPARE(view.text(), QStringLiteral("a\nb"));
    QCOMPARE(view.visibleLines().size(), 2);
}

void TestTextViewExact::accessibleTextIsTheExactText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QString>("read"); // empty: the text itself
    // The caret lies deep inside the one long line, so an interface that counts from some smaller
    // part of the text would report another number.
    QTest::newRow("a long line reads whole")
        << longLine(300000) + QStringLiteral("\r\nend") << qsizetype(200000) << QString();
    // Four lines take 8 + 7 + 7 + 8 characters, so 30 is the start of the fifth line, after one
    // break of each kind and a second CRLF.
    QTest::newRow("each break reads as itself") << mixedLines(8) << qsizetype(30) << QString();
    // The bus would end the text at the NUL.
    QTest::newRow("a NUL reads as the symbol for null, in its place") << QStringLiteral("abc").append(QChar(0)).append(
        QStringLiteral("def")) << qsizetype(5) << QStringLiteral("abc\u2400def");
}

// A screen reader reads the whole text through the accessible text interface, and the
// caret and the selection both ways, all in the exact string's characters.
void TestTextViewExact::accessibleTextIsTheExactText()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(QString, read);
    // An empty value in the table means that the reader should get the text unchanged, which saves
    // repeating the long rows.
    if (read.isEmpty())
        read = text;
    // The factory has to be installed before the interface is asked for, as Qt keeps the interface
    // it first creates for an object and would go on using a standard one.
    QAccessible::installFactory(scribix::textview::textViewAccessible);

    TextView view;
    view.setText(text);
    // Qt owns the returned interface and keeps it in its cache, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(accessible);
    QAccessibleTextInterface *reader = accessible->textInterface();
    QVERIFY(reader);
    // The symbol for null is one unit, like the NUL it replaces, so the count and all positions
    // remain those of the exact string. In "abc", NUL, "def" the caret at 5 is before the "e" on
    // both sides.
    QCOMPARE(reader->characterCount(), text.size());
    const QString seen = reader->text(0, reader->characterCount());
    QVERIFY2(seen == read, qPrintable(firstDifference(seen, read)));
    QVERIFY(accessible->text(QAccessible::Value) == read);

    view.setSelStart(caret);
    QCOMPARE(reader->cursorPosition(), caret);
    // The accessible interface takes a start and an end, whereas the view takes a start and a
    // length, hence the subtraction below. The first argument is the number of the selection, and
    // there is just one.
    reader->setSelection(0, int(caret), int(text.size()));
    QCOMPARE(view.selStart(), caret);
    QCOMPARE(view.selLength(), text.size() - caret);
    // Starting from -1 shows whether the call filled in the values, since neither is a possible
    // position.
    int start = -1;
    int end = -1;
    reader->selection(0, &start, &end);
    QCOMPARE(start, caret);
    QCOMPARE(end, text.size());
}

// The macro creates the application object that widgets and the clipboard need and then runs the
// slots. The class is declared in a source file, so its generated moc code has to be included at
// the end.
QTEST_MAIN(TestTextViewExact)
#include "tst_text_view_exact.moc"
