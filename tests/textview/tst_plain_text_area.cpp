// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/accessibility.h"
#include "textview/plain_text_area.h"

#include "exact_text.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using scribix::platform::PlainTextArea;
using scribix::platform::TextArea;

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

void click(QWidget *widget, const QKeySequence &keys)
{
    // Presses the first chord and ignores the rest, so a sequence of two or more chords can't be
    // tested through this helper.
    QTest::keyClick(widget, keys[0].key(), keys[0].keyboardModifiers());
}

void click(QWidget *widget, QKeySequence::StandardKey key)
{
    // A platform may bind several keys to one action, and the first is taken. With no binding at
    // all, value(0) gives an empty sequence, which is why a caller that depends on the key must
    // check it first.
    click(widget, QKeySequence::keyBindings(key).value(0));
}

// The application has one clipboard, so what one row leaves there is still present in the next.
// The tests that paste set its text themselves just before.
QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

} // namespace

// Qt Test calls a private slot once for each row its _data partner adds, or once if it has none.
// The tests look at the same state in two forms: text(), the exact string with its CR, LF and
// CRLF, and the document's raw text, where a break is one block separator. Selections are given
// and read as offsets in the exact string, in which a CRLF takes two places but has no caret
// position in its middle.
class TestPlainTextArea : public QObject
{
    Q_OBJECT

    // Accessibility events as they leave the program, after any mapping of ours.
    struct SeenEvent {
        // Holds the kind of event, its position and the inserted text. For a caret move the text
        // stays empty.
        QAccessible::Event type;
        int position;
        QString text;
        // QCOMPARE on two lists of events needs this comparison.
        bool operator==(const SeenEvent &) const = default;
    };
    // Static because the accessibility update handler is a plain function pointer and can't carry
    // an instance. The handler stays installed from row to row, so the list keeps growing until a
    // test clears it.
    static inline QList<SeenEvent> seenEvents;

private slots:
    void roundTrip_data();
    void roundTrip();
    void selectionMapping_data();
    void selectionMapping();
    void positionsFollowEditsElsewhere();
    void enterInsertsTheFirstBreak_data();
    void enterInsertsTheFirstBreak();
    void deletionJoiningBreaksIsOneUndoStep_data();
    void deletionJoiningBreaksIsOneUndoStep();
    void randomEditsKeepTheExactText_data();
    void randomEditsKeepTheExactText();
    void lockBlocksKeyboardEditsOnly();
    void shortcutKeys_data();
    void shortcutKeys();
    void copyGivesTheExactSlice_data();
    void copyGivesTheExactSlice();
    void pasteAndDropInsertExactly_data();
    void pasteAndDropInsertExactly();
    void composedTextKeepsItsBreaks();
    void alignmentAppliesToWrappedLines_data();
    void alignmentAppliesToWrappedLines();
    void colorsStayWhenLocked();
    void loadGoesInByParts_data();
    void loadGoesInByParts();
    void longLineEditsAcrossPieces_data();
    void longLineEditsAcrossPieces();
    void pastedLongLineIsExact();
    void accessibleTextIsTheExactText_data();
    void accessibleTextIsTheExactText();
};

void TestPlainTextArea::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("crlf only") << QStringLiteral("\r\n");
    QTest::newRow("lf only") << QStringLiteral("\n");
    QTest::newRow("cr only") << QStringLiteral("\r");
    QTest::newRow("mixed breaks") << QStringLiteral("one\r\ntwo\nthree\rfour");
    QTest::newRow("final break") << QStringLiteral("last line\r\n");
    // CR followed by CRLF is two breaks, not three: the LF belongs to the CR right before it. The
    // next row turns the order round, and there LF and CR stay two separate breaks.
    QTest::newRow("cr then crlf") << QStringLiteral("a\r\r\nb");
    QTest::newRow("lf then cr") << QStringLiteral("a\n\rb");
    // The length of 6 is needed, since a view made from the literal alone would end at the first
    // NUL and leave just "a".
    QTest::newRow("nul characters") << QStringView(u"a\0b\r\n\0", 6).toString();
    QTest::newRow("line separator") << QStringLiteral("a\u2028b\nc");
    QTest::newRow("no-break spaces") << QStringLiteral("a\u00a0\u00a0b\r\n\u00a0");
    // Qt's text document uses these characters for its own structure, U+2029 between blocks and
    // the other two around frames. As content they have to survive without turning into breaks.
    QTest::newRow("paragraph separator and U+FDD0/1") << QStringLiteral("a\u2029b\uFDD0c\uFDD1d\r\ne\u2029");
    QTest::newRow("mostly cr, some lf") << QStringLiteral("1\r2\r3\n4\r5\n");
    QTest::newRow("long line") << QString(200000, u'x') + QStringLiteral("\ny");
    QTest::newRow("many mixed lines") << mixedLines(3000);
}

void TestPlainTextArea::roundTrip()
{
    QFETCH(QString, text);
    PlainTextArea area;
    // A caret right after a marked CR break: its format must not spread into the next text.
    area.setText(QStringLiteral("a\n\n\r"));
    area.setSelStart(4);

    // This is the second text in the same area, so the checks below also show that nothing of the
    // first one is left: the caret goes to 0, and there is neither an undo step nor a modified
    // flag.
    area.setText(text);
    QCOMPARE(area.text(), text);
    // text() alone could be right while the display is wrong, for example with a CRLF shown as two
    // line ends. The raw text of the document shows that side.
    QCOMPARE(area.document()->toRawText(), asBlocks(text));
    QCOMPARE(area.selStart(), 0);
    QCOMPARE(area.selLength(), 0);
    QVERIFY(!area.document()->isModified());
    QVERIFY(!area.document()->isUndoAvailable());
}

void TestPlainTextArea::selectionMapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("expectedStart");
    QTest::addColumn<qsizetype>("expectedLength");

    // The offsets are a0 b1 CR2 LF3 c4 d5 LF6 e7 CR8 f9 CR10 LF11, with the end at 12. The rows
    // below can be followed with these numbers.
    const QString text = QStringLiteral("ab\r\ncd\ne\rf\r\n");
    QTest::newRow("from the start") << text << qsizetype(0) << qsizetype(2) << qsizetype(0) << qsizetype(2);
    QTest::newRow("across a crlf") << text << qsizetype(1) << qsizetype(3) << qsizetype(1) << qsizetype(3);
    // Offset 3 lies inside the CRLF, so the start moves back to 2. The length then counts from
    // there: 2 + 2 ends at 4, before "c". Counted from the requested 3, the end would be 5 and the
    // length 3.
    QTest::newRow("start between cr and lf") << text << qsizetype(3) << qsizetype(2) << qsizetype(2) << qsizetype(2);
    // The end would fall at 3, inside the CRLF, and moves back to 2 as a start does. The selection
    // comes out one shorter than asked.
    QTest::newRow("end between cr and lf") << text << qsizetype(0) << qsizetype(3) << qsizetype(0) << qsizetype(2);
    QTest::newRow("lf then cr") << text << qsizetype(6) << qsizetype(3) << qsizetype(6) << qsizetype(3);
    QTest::newRow("final crlf") << text << qsizetype(10) << qsizetype(2) << qsizetype(10) << qsizetype(2);
    // The end is cut to the text's 12, which leaves 12 - 9 = 3.
    QTest::newRow("length past the end") << text << qsizetype(9) << qsizetype(100) << qsizetype(9) << qsizetype(3);
    QTest::newRow("start past the end") << text << qsizetype(50) << qsizetype(5) << qsizetype(12) << qsizetype(0);
    // A negative start counts as 0 and leaves the length alone: one character is selected, not the
    // part of -5 to -4 that lies in the text.
    QTest::newRow("negative start") << text << qsizetype(-5) << qsizetype(1) << qsizetype(0) << qsizetype(1);
    QTest::newRow("negative length") << text << qsizetype(4) << qsizetype(-3) << qsizetype(4) << qsizetype(0);

    // With one kind of break throughout, no separator carries a mark.
    const QString crlf = QStringLiteral("ab\r\ncd\r\nef");
    QTest::newRow("crlf only, start between cr and lf")
        << crlf << qsizetype(3) << qsizetype(4) << qsizetype(2) << qsizetype(4);
    QTest::newRow("crlf only, end between cr and lf")
        << crlf << qsizetype(0) << qsizetype(7) << qsizetype(0) << qsizetype(6);
    QTest::newRow("crlf only, start past the end")
        << crlf << qsizetype(20) << qsizetype(1) << qsizetype(10) << qsizetype(0);
    QTest::newRow("lf only, past the end")
        << QStringLiteral("ab\ncd\n") << qsizetype(2) << qsizetype(9) << qsizetype(2) << qsizetype(4);
    QString manyCrlf;
    for (int i = 0; i < 3000; ++i)
        manyCrlf += QStringLiteral("line %1\r\n").arg(i);
    const qsizetype farCrlf = manyCrlf.size() - 41;
    QTest::newRow("far into many crlf lines")
        << manyCrlf << farCrlf << qsizetype(25) << caretFor(manyCrlf, farCrlf)
        << caretFor(manyCrlf, caretFor(manyCrlf, farCrlf) + 25) - caretFor(manyCrlf, farCrlf);

    const QString many = mixedLines(3000);
    const qsizetype far = many.size() - 37;
    const qsizetype farEnd = caretFor(many, caretFor(many, far) + 25);
    QTest::newRow("far into many mixed lines")
        << many << far << qsizetype(25) << caretFor(many, far) << farEnd - caretFor(many, far);
}

void TestPlainTextArea::selectionMapping()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, expectedStart);
    QFETCH(qsizetype, expectedLength);

    PlainTextArea area;
    area.setText(text);
    // The start has to be set before the length, since setting it drops any selection and the
    // length counts from it.
    area.setSelStart(start);
    QCOMPARE(area.selStart(), expectedStart);
    QCOMPARE(area.selLength(), 0);
    area.setSelLength(length);
    QCOMPARE(area.selStart(), expectedStart);
    QCOMPARE(area.selLength(), expectedLength);
    QCOMPARE(area.selText(), text.mid(expectedStart, expectedLength));
    // setSelStart drops the selection again.
    area.setSelStart(start);
    QCOMPARE(area.selLength(), 0);
}

void TestPlainTextArea::positionsFollowEditsElsewhere()
{
    // Positions far down are known once asked for; edits near the top must move them.
    QString model = mixedLines(2000);
    PlainTextArea area;
    area.setText(model);
    // Asking for a place near the end first makes the area work out positions for the whole text
    // while it is still unedited.
    area.setSelStart(model.size() - 10);
    QCOMPARE(area.selStart(), caretFor(model, model.size() - 10));

    area.setSelStart(3);
    QTest::keyClick(&area, Qt::Key_Return);
    // The text's first break is CRLF, so that is what Return puts in. The top now reads "lin\r\ne
    // 0\r\nline 1\n".
    model.insert(3, QStringLiteral("\r\n"));
    const qsizetype firstBreak = model.indexOf(u'\n', 6) + 1;
    area.setSelStart(firstBreak);
    QTest::keyClick(&area, Qt::Key_Backspace);
    // One Backspace takes both characters of the CRLF, so two go from the model, at 8 and 9.
    model.remove(firstBreak - 2, 2);
    QCOMPARE(area.text(), model);

    const qsizetype far = model.size() - 30;
    area.setSelStart(far);
    area.setSelLength(15);
    QCOMPARE(area.selStart(), caretFor(model, far));
    QCOMPARE(area.selText(),
        model.mid(caretFor(model, far), caretFor(model, caretFor(model, far) + 15) - caretFor(model, far)));
}

void TestPlainTextArea::enterInsertsTheFirstBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("expectedCaret");

    const Qt::KeyboardModifiers none;
    // With no break in the text to copy, Enter falls back to CRLF, and the caret goes past both
    // characters.
    QTest::newRow("new document gets crlf") << QString() << qsizetype(0) << qsizetype(0) << int(Qt::Key_Return) << none
                                            << QStringLiteral("\r\n") << qsizetype(2);
    QTest::newRow("lf text stays lf") << QStringLiteral("a\nb") << qsizetype(1) << qsizetype(0) << int(Qt::Key_Return)
                                      << none << QStringLiteral("a\n\nb") << qsizetype(2);
    QTest::newRow("cr text, keypad enter")
        << QStringLiteral("a\rb") << qsizetype(3) << qsizetype(0) << int(Qt::Key_Enter)
        << Qt::KeyboardModifiers(Qt::KeypadModifier) << QStringLiteral("a\rb\r") << qsizetype(4);
    // CRLF is the more frequent break here, yet an LF goes in because it comes first.
    QTest::newRow("the first break decides")
        << QStringLiteral("a\nb\r\nc\r\nd") << qsizetype(0) << qsizetype(0) << int(Qt::Key_Return) << none
        << QStringLiteral("\na\nb\r\nc\r\nd") << qsizetype(1);
    // In a plain Qt text edit, Shift+Enter puts in U+2028 instead of starting a new block. Here it
    // has to insert the same break as Enter.
    QTest::newRow("crlf text, shift+enter")
        << QStringLiteral("a\r\nb") << qsizetype(1) << qsizetype(0) << int(Qt::Key_Return)
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringLiteral("a\r\n\r\nb") << qsizetype(3);
    QTest::newRow("lf text, shift+keypad enter")
        << QStringLiteral("x\ny") << qsizetype(1) << qsizetype(0) << int(Qt::Key_Enter)
        << (Qt::ShiftModifier | Qt::KeypadModifier) << QStringLiteral("x\n\ny") << qsizetype(2);
    // If U+2029 counted as a break, the text would have a first break to copy. It doesn't count,
    // so Enter gives CRLF as in an empty document.
    QTest::newRow("paragraph separator is no line break")
        << QStringLiteral("a\u2029b") << qsizetype(1) << qsizetype(0) << int(Qt::Key_Return) << none
        << QStringLiteral("a\r\n\u2029b") << qsizetype(3);
    // Offsets 3 and 4 are "cd". The new LF takes their place and the caret stands after it, at 4.
    QTest::newRow("replaces the selection")
        << QStringLiteral("a\nbcd\ne") << qsizetype(3) << qsizetype(2) << int(Qt::Key_Return) << none
        << QStringLiteral("a\nb\n\ne") << qsizetype(4);
    // CR typed before an LF is the string's CRLF: one break, the caret before it.
    QTest::newRow("cr before an lf becomes crlf")
        << QStringLiteral("a\rb\nc") << qsizetype(3) << qsizetype(0) << int(Qt::Key_Return) << none
        << QStringLiteral("a\rb\r\nc") << qsizetype(3);
    // The LF goes in at 4, right behind the CR at 3, and completes a CRLF. No line is added on
    // display, and the caret ends after the pair at 5.
    QTest::newRow("lf after a cr becomes crlf")
        << QStringLiteral("x\ny\rz") << qsizetype(4) << qsizetype(0) << int(Qt::Key_Return) << none
        << QStringLiteral("x\ny\r\nz") << qsizetype(5);
}

void TestPlainTextArea::enterInsertsTheFirstBreak()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    QFETCH(qsizetype, expectedCaret);

    PlainTextArea area;
    area.setText(text);
    area.setSelStart(start);
    area.setSelLength(length);
    QTest::keyClick(&area, Qt::Key(key), modifiers);
    // The break characters decide this test, and the check of the blocks below catches what text()
    // can't show: a CR and an LF that met in the string but still stand as two line ends in the
    // document.
    QCOMPARE(shown(area.text()), shown(expected));
    QCOMPARE(area.document()->toRawText(), asBlocks(expected));
    QCOMPARE(area.selStart(), expectedCaret);
    QCOMPARE(area.selLength(), 0);

    // One undo step each way, exact both times.
    click(&area, QKeySequence::Undo);
    QCOMPARE(shown(area.text()), shown(text));
    QCOMPARE(area.document()->toRawText(), asBlocks(text));
    click(&area, QKeySequence::Redo);
    QCOMPARE(shown(area.text()), shown(expected));
}

void TestPlainTextArea::deletionJoiningBreaksIsOneUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QKeySequence>("key");

    // Each deletion leaves "\r" right before "\n": the string's CRLF, one break.
    QTest::newRow("backspace") << QStringLiteral("a\rX\nb") << qsizetype(3) << qsizetype(0)
                               << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("delete") << QStringLiteral("a\rX\nb") << qsizetype(2) << qsizetype(0)
                            << QKeySequence(Qt::Key_Delete);
    QTest::newRow("delete over a selection")
        << QStringLiteral("a\rXY\nb") << qsizetype(2) << qsizetype(2) << QKeySequence(Qt::Key_Delete);
    // The text has three breaks: CR, CRLF and LF. Backspace at 4 removes the CRLF in the middle as
    // a whole, and the CR and LF left on either side become a new CRLF.
    QTest::newRow("backspace over breaks")
        << QStringLiteral("a\r\r\n\nb") << qsizetype(4) << qsizetype(0) << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("cut") << QStringLiteral("a\rXY\nb") << qsizetype(2) << qsizetype(2)
                         << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("delete word") << QStringLiteral("a\rXY\nb") << qsizetype(4) << qsizetype(0)
                                 << QKeySequence::keyBindings(QKeySequence::DeleteStartOfWord).value(0);
}

void TestPlainTextArea::deletionJoiningBreaksIsOneUndoStep()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QKeySequence, key);
    // The key of the last row comes from the platform's bindings, which may have none for it.
    // Stopping here tells that apart from a deletion that failed.
    QVERIFY(!key.isEmpty());

    const QString joined = QStringLiteral("a\r\nb");
    PlainTextArea area;
    area.setText(text);
    area.setSelStart(start);
    area.setSelLength(length);
    click(&area, key);
    QCOMPARE(shown(area.text()), shown(joined));
    // Two blocks mean one separator. Three would mean that the CR and the LF are still shown as
    // separate breaks.
    QCOMPARE(area.document()->blockCount(), 2);
    // The deletion happened at 2, which is now inside the CRLF, so the caret moves back to 1.
    QCOMPARE(area.selStart(), 1);

    // Deleting the text and joining the breaks must be undone together. Undo restores the deleted
    // characters as well as the two separate breaks.
    click(&area, QKeySequence::Undo);
    QCOMPARE(shown(area.text()), shown(text));
    QCOMPARE(area.document()->toRawText(), asBlocks(text));
    click(&area, QKeySequence::Redo);
    QCOMPARE(shown(area.text()), shown(joined));
    QCOMPARE(area.document()->blockCount(), 2);
}

void TestPlainTextArea::randomEditsKeepTheExactText_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QStringList>("breaks");
    // CRLF is listed twice, so it is drawn twice as often as a lone LF or CR.
    const QStringList mixed { QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
        QStringLiteral("\r\n") };
    // The generator gives the same numbers for the same seed, so a failure named by seed and step
    // comes back on the next run.
    for (const quint32 seed : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u })
        QTest::newRow(qPrintable(QStringLiteral("mixed breaks, seed %1").arg(seed))) << seed << mixed;
    for (const quint32 seed : { 4u, 6u, 7u })
        QTest::newRow(qPrintable(QStringLiteral("crlf only, seed %1").arg(seed)))
            << seed << QStringList { QStringLiteral("\r\n") };
    for (const quint32 seed : { 9u, 10u })
        QTest::newRow(qPrintable(QStringLiteral("lf only, seed %1").arg(seed)))
            << seed << QStringList { QStringLiteral("\n") };
}

// Real key presses, selections and clipboard use against a plain QString edited the
// same way. Undo and redo are checked against the texts seen before, since Qt decides
// how many edits one undo step takes back.
void TestPlainTextArea::randomEditsKeepTheExactText()
{
    QFETCH(quint32, seed);
    QFETCH(QStringList, breaks);
    QRandomGenerator random(seed);
    // The breaks are added twice to make them frequent: 8 of 13 pieces in the mixed rows, 2 of 7
    // in the rows with one kind. In the mixed rows a CR is often followed by an LF, which joins
    // them into one break.
    const QStringList pieces = QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "),
        QStringLiteral("\u00a0"), QStringLiteral("\u2028") }
        + breaks + breaks;
    const auto randomText = [&](int count) {
        QString text;
        // The count is in pieces, not characters: a CRLF adds two, so 30 pieces may give a longer
        // text.
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        return text;
    };

    PlainTextArea area;
    ExactText model;
    model.setText(randomText(30));
    area.setText(model.text());
    QString operation;
    // Declared outside the loop because the lambdas below refer to it, as they do to the
    // operation, and build their messages from the current values.
    int step = 0;

    const auto where = [&] { return QStringLiteral("seed %1, step %2 (%3): ").arg(seed).arg(step).arg(operation); };
    // Returns a message instead of checking in place: QVERIFY leaves the function it stands in,
    // which here would be just the lambda, and the test would go on. An empty string means that
    // text, blocks, selection and selected text agree.
    const auto check = [&]() -> QString {
        if (area.text() != model.text())
            return where() + QStringLiteral("text\n  got  %1\n  want %2").arg(shown(area.text()), shown(model.text()));
        if (area.document()->toRawText() != asBlocks(model.text()))
            return where() + QStringLiteral("blocks do not match the text %1").arg(shown(model.text()));
        if (area.selStart() != model.from() || area.selLength() != model.length()) {
            return where()
                + QStringLiteral("selection %1+%2, want %3+%4")
                      .arg(area.selStart())
                      .arg(area.selLength())
                      .arg(model.from())
                      .arg(model.length());
        }
        if (area.selText() != model.selected())
            return where() + QStringLiteral("selected text %1").arg(shown(area.selText()));
        return {};
    };
    // After undo or redo: the text must be one seen before, in the right direction,
    // and the caret between characters.
    const auto returned = [&](bool back) -> QString {
        if (!model.returnTo(area.text(), back))
            return where() + QStringLiteral("text never seen before: %1").arg(shown(area.text()));
        // Undo and redo may leave a selection. Setting the start to itself drops it, so that the
        // model can take over a bare caret with length 0.
        area.setSelStart(area.selStart());
        if (!model.adopt(area.selStart(), 0))
            return where() + QStringLiteral("caret %1 inside a CRLF").arg(area.selStart());
        return {};
    };

    for (step = 0; step < 400; ++step) {
        // One draw from 0 to 99 picks the operation, and the width of a range is its share: 26 in
        // 100 for typing, 12 each for Backspace and Delete, 6 for undo, 4 for redo.
        const int dice = int(random.bounded(100));
        QString error;
        if (dice < 26) {
            static const char letters[] = { 'a', 'b', ' ', 'x' };
            const char letter = letters[random.bounded(4)];
            operation = QStringLiteral("type '%1'").arg(QLatin1Char(letter));
            // The letter x stands for the no-break space and isn't typed itself. keyClick derives
            // its text from an ASCII key, so this event is sent with its text given.
            if (letter == 'x') {
                operation = QStringLiteral("type no-break space");
                QTest::sendKeyEvent(QTest::Click, &area, Qt::Key_nobreakspace, QString(QChar(0xA0)), Qt::NoModifier);
                model.replaceSelection(QString(QChar(0xA0)));
            } else {
                QTest::keyClick(&area, letter);
                model.replaceSelection(QString(QLatin1Char(letter)));
            }
        } else if (dice < 34) {
            const int variant = int(random.bounded(3));
            operation = QStringList { "Return", "keypad Enter", "Shift+Return" }[variant];
            if (variant == 0)
                QTest::keyClick(&area, Qt::Key_Return);
            else if (variant == 1)
                QTest::keyClick(&area, Qt::Key_Enter, Qt::KeypadModifier);
            else
                QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
            // The three ways of pressing Enter share one expectation, the break the model chooses
            // for its present text.
            model.replaceSelection(model.enter());
        } else if (dice < 46) {
            operation = QStringLiteral("Backspace");
            QTest::keyClick(&area, Qt::Key_Backspace);
            model.backspace();
        } else if (dice < 58) {
            operation = QStringLiteral("Delete");
            QTest::keyClick(&area, Qt::Key_Delete);
            model.deleteForward();
        } else if (dice < 68) {
            const bool right = random.bounded(2) == 0;
            const int times = 1 + int(random.bounded(3));
            operation
                = QStringLiteral("Shift+%1 x%2").arg(right ? QLatin1String("Right") : QLatin1String("Left")).arg(times);
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(&area, right ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
                // The model moves one step for each press. Crossing a CRLF is one step for both
                // sides, though it changes the length by two.
                model.moveCaret(right, true);
            }
        } else if (dice < 72 && model.length() == 0) {
            // Reached just when nothing is selected. With a selection, the draws 68 to 71 fall
            // through to the next branch and select something new.
            const bool right = random.bounded(2) == 0;
            operation = right ? QStringLiteral("Right") : QStringLiteral("Left");
            QTest::keyClick(&area, right ? Qt::Key_Right : Qt::Key_Left);
            model.moveCaret(right, false);
        } else if (dice < 78) {
            // The start runs from -2 to two past the end, and the count from 0 to 6, so starts and
            // ends outside the text or inside a CRLF turn up here too.
            const qsizetype start = qsizetype(random.bounded(int(model.text().size()) + 5)) - 2;
            const qsizetype count = qsizetype(random.bounded(7));
            operation = QStringLiteral("select %1+%2").arg(start).arg(count);
            area.setSelStart(start);
            area.setSelLength(count);
            model.select(start, count);
        } else if (dice < 84) {
            const QString pasted = randomText(1 + int(random.bounded(4)));
            operation = QStringLiteral("paste %1").arg(shown(pasted));
            clipboard()->setText(pasted);
            QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
            model.replaceSelection(pasted);
        } else if (dice < 88) {
            operation = QStringLiteral("Ctrl+X");
            // With this text in place, a cut that removes the selection but copies nothing can't
            // pass because of what an earlier step left on the clipboard.
            clipboard()->setText(QStringLiteral("unchanged"));
            QTest::keyClick(&area, Qt::Key_X, Qt::ControlModifier);
            // Without a selection Ctrl+X changes nothing, so the model is left alone and the
            // common check below confirms it.
            if (model.length() > 0) {
                if (clipboard()->text() != model.selected())
                    error = where() + QStringLiteral("cut gave %1").arg(shown(clipboard()->text()));
                model.replaceSelection(QString());
            }
        } else if (dice < 90) {
            operation = QStringLiteral("Ctrl+C");
            QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
            if (model.length() > 0 && clipboard()->text() != model.selected())
                error = where() + QStringLiteral("copy gave %1").arg(shown(clipboard()->text()));
        } else if (dice < 96) {
            operation = QStringLiteral("undo");
            click(&area, QKeySequence::Undo);
            error = returned(true);
        } else {
            operation = QStringLiteral("redo");
            click(&area, QKeySequence::Redo);
            error = returned(false);
        }
        // An error from the operation itself comes first. The general check would replace it with
        // a later symptom.
        if (error.isEmpty())
            error = check();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void TestPlainTextArea::lockBlocksKeyboardEditsOnly()
{
    const QString text = QStringLiteral("ab\r\ncd");
    PlainTextArea area;
    area.resize(300, 200);
    area.show();
    // The double click further down needs a shown window with its text laid out, since it aims at
    // a place on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setText(text);
    area.setLocked(true);
    QVERIFY(area.locked());

    clipboard()->setText(QStringLiteral("zz"));
    area.setSelStart(1);
    // A letter, Return, both deletions and a paste are tried in a row before one check. The text
    // has to come through them unchanged.
    QTest::keyClick(&area, Qt::Key_X);
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClick(&area, Qt::Key_Backspace);
    QTest::keyClick(&area, Qt::Key_Delete);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shown(area.text()), shown(text));

    // Keyboard selection and copy still work; cut does not.
    QTest::keyClick(&area, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&area, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(area.selStart(), 1);
    QCOMPARE(area.selLength(), 3);
    QTest::keyClick(&area, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(shown(area.text()), shown(text));
    QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(shown(clipboard()->text()), shown(QStringLiteral("b\r\n")));

    // Mouse selection still works: a double click selects the word.
    QTextCursor word(area.document());
    // This is a position in the document, where the CRLF counts once: a0 b1 break2 c3 d4. Position
    // 4 is between "c" and "d", which is 5 in the exact string.
    word.setPosition(4);
    QTest::mouseDClick(area.viewport(), Qt::LeftButton, {}, area.cursorRect(word).center());
    QCOMPARE(area.selText(), QStringLiteral("cd"));

    // The lock holds back the user's keys, not the program: setText goes through, and the area
    // stays locked afterwards.
    area.setText(QStringLiteral("new\ntext"));
    QCOMPARE(area.text(), QStringLiteral("new\ntext"));
    QVERIFY(area.locked());

    area.setLocked(false);
    area.setSelStart(3);
    // Unlocked, the same kinds of keys work again. The Return adds an LF, the first break of the
    // new text, so nothing of the earlier CRLF text is carried over.
    QTest::keyClick(&area, Qt::Key_S);
    QTest::keyClick(&area, Qt::Key_Return);
    QCOMPARE(shown(area.text()), shown(QStringLiteral("news\n\ntext")));
}

void TestPlainTextArea::shortcutKeys_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("reserve");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("windowGetsIt");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<qsizetype>("expectedLength");
    QTest::addColumn<QString>("expectedClipboard");

    // The start is 1 in these rows, so a length of 3 selects "b\r\n". The clipboard holds "zz"
    // beforehand, and finding it there afterwards means that nothing was copied.
    const QString text = QStringLiteral("ab\r\ncd");
    const QString zz = QStringLiteral("zz");
    const QString slice = QStringLiteral("b\r\n");
    QTest::newRow("reserved ctrl+a goes to the window")
        << QKeySequence(Qt::CTRL | Qt::Key_A) << true << false << qsizetype(0) << true << text << qsizetype(0) << zz;
    QTest::newRow("reserved f1 goes to the window")
        << QKeySequence(Qt::Key_F1) << true << false << qsizetype(0) << true << text << qsizetype(0) << zz;
    QTest::newRow("reserved f11 goes to the window")
        << QKeySequence(Qt::Key_F11) << true << false << qsizetype(3) << true << text << qsizetype(3) << zz;
    QTest::newRow("reserved f12 goes to the window, locked")
        << QKeySequence(Qt::Key_F12) << true << true << qsizetype(0) << true << text << qsizetype(0) << zz;
    QTest::newRow("ctrl+a not reserved stays here")
        << QKeySequence(Qt::CTRL | Qt::Key_A) << false << false << qsizetype(0) << false << text << qsizetype(6) << zz;
    // Cut, copy and paste aren't among the reserved keys, so the area keeps them although the
    // window has an action on the same key. The text would show a second cut or paste.
    QTest::newRow("ctrl+x cuts here, once") << QKeySequence(Qt::CTRL | Qt::Key_X) << true << false << qsizetype(3)
                                            << false << QStringLiteral("acd") << qsizetype(0) << slice;
    QTest::newRow("ctrl+c copies here") << QKeySequence(Qt::CTRL | Qt::Key_C) << true << false << qsizetype(3) << false
                                        << text << qsizetype(3) << slice;
    QTest::newRow("ctrl+v pastes here, once") << QKeySequence(Qt::CTRL | Qt::Key_V) << true << false << qsizetype(3)
                                              << false << QStringLiteral("azzcd") << qsizetype(0) << zz;
    // The locked area still holds on to the key: it cuts nothing, and the window's action doesn't
    // fire either.
    QTest::newRow("locked ctrl+x does nothing")
        << QKeySequence(Qt::CTRL | Qt::Key_X) << true << true << qsizetype(3) << false << text << qsizetype(3) << zz;
    QTest::newRow("locked ctrl+c copies here")
        << QKeySequence(Qt::CTRL | Qt::Key_C) << true << true << qsizetype(3) << false << text << qsizetype(3) << slice;
    QTest::newRow("locked ctrl+v does nothing")
        << QKeySequence(Qt::CTRL | Qt::Key_V) << true << true << qsizetype(3) << false << text << qsizetype(3) << zz;
}

void TestPlainTextArea::shortcutKeys()
{
    QFETCH(QKeySequence, key);
    QFETCH(bool, reserve);
    QFETCH(bool, locked);
    QFETCH(qsizetype, length);
    QFETCH(bool, windowGetsIt);
    QFETCH(QString, expectedText);
    QFETCH(qsizetype, expectedLength);
    QFETCH(QString, expectedClipboard);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Created without a parent. Adding it to the layout makes it a child of the window, which
    // deletes it at the end of the test.
    auto *area = new PlainTextArea;
    layout->addWidget(area);
    auto *action = new QAction(&window);
    action->setShortcut(key);
    // Before Qt runs a window shortcut it asks the focused widget whether it wants the key for
    // itself. That answer decides between the area and this action, and the counter below records
    // which one got it.
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    int fired = 0;
    connect(action, &QAction::triggered, &window, [&fired] { ++fired; });
    if (reserve) {
        area->setReservedShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::Key_F1),
            QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F12) });
    }

    window.show();
    window.activateWindow();
    // Window shortcuts and keyboard focus need an active window. Without the wait, the key could
    // be pressed before there is one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // From here on the area is used through its TextArea interface, so the calls are checked as
    // they reach the widget from there.
    TextArea &textArea = *area;
    textArea.setFocus();
    QVERIFY(textArea.hasFocus());
    QCOMPARE(textArea.widget(), area);

    textArea.setText(QStringLiteral("ab\r\ncd"));
    textArea.setLocked(locked);
    textArea.setSelStart(1);
    textArea.setSelLength(length);
    clipboard()->setText(QStringLiteral("zz"));

    click(area, key);
    // Exactly one trigger is expected for a reserved key and none otherwise, so a key handled
    // twice fails as well.
    QCOMPARE(fired, windowGetsIt ? 1 : 0);
    QCOMPARE(shown(textArea.text()), shown(expectedText));
    QCOMPARE(textArea.selLength(), expectedLength);
    QCOMPARE(shown(clipboard()->text()), shown(expectedClipboard));
}

void TestPlainTextArea::copyGivesTheExactSlice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("crlf kept") << QStringLiteral("ab\r\ncd") << qsizetype(1) << qsizetype(3);
    // Qt's own plain text conversion turns no-break spaces into ordinary ones, so a copy made
    // through it would differ here.
    QTest::newRow("no-break spaces kept") << QStringLiteral("a\u00a0b\u00a0\u00a0c") << qsizetype(1) << qsizetype(4);
    QTest::newRow("mixed breaks and U+2028") << QStringLiteral("x\r\ny\nz\rw\u2028v") << qsizetype(0) << qsizetype(10);
    QTest::newRow("paragraph separator and U+FDD0")
        << QStringLiteral("a\u2029b\uFDD0c") << qsizetype(0) << qsizetype(5);
}

void TestPlainTextArea::copyGivesTheExactSlice()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);

    PlainTextArea area;
    area.setText(text);
    area.setSelStart(start);
    area.setSelLength(length);
    QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
    // text.mid works without any mapping because the starts and ends in the rows lie outside a
    // CRLF.
    QCOMPARE(shown(clipboard()->text()), shown(text.mid(start, length)));
}

void TestPlainTextArea::pasteAndDropInsertExactly_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");

    // Eight characters with one break of each kind. The text pasted into has its own kind, and the
    // inserted breaks must stay as they are instead of taking that one over.
    const QString mixed = QStringLiteral("a\r\nb\rc\nd");
    QTest::newRow("paste into lf text") << false << QStringLiteral("x\ny") << qsizetype(1) << qsizetype(0) << mixed
                                        << QStringLiteral("xa\r\nb\rc\nd\ny");
    QTest::newRow("paste into cr text") << false << QStringLiteral("p\rq") << qsizetype(3) << qsizetype(0) << mixed
                                        << QStringLiteral("p\rqa\r\nb\rc\nd");
    // Offsets 1 to 6 cover "ne\r\nt", so a CRLF is replaced by LF and CR. In that order they
    // remain two breaks.
    QTest::newRow("paste over a selection") << false << QStringLiteral("one\r\ntwo") << qsizetype(1) << qsizetype(5)
                                            << QStringLiteral("\n\r") << QStringLiteral("o\n\rwo");
    QTest::newRow("drop") << true << QStringLiteral("x\ny") << qsizetype(3) << qsizetype(0) << mixed
                          << QStringLiteral("x\nya\r\nb\rc\nd");
}

void TestPlainTextArea::pasteAndDropInsertExactly()
{
    QFETCH(bool, drop);
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);

    PlainTextArea area;
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setText(text);
    area.setSelStart(start);
    area.setSelLength(length);
    if (drop) {
        QMimeData data;
        data.setText(inserted);
        // Qt delivers a drop only to the widget that accepted the drag on entering.
        const QPoint at = area.cursorRect().center();
        // The events point at the drawn caret, so the drop lands at the start offset and the same
        // expectations serve for drop and paste. The mime data is a local that must outlive both
        // events, which just point to it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area.viewport(), &event);
    } else {
        clipboard()->setText(inserted);
        QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(shown(area.text()), shown(expected));
    QCOMPARE(area.document()->toRawText(), asBlocks(expected));
    // The caret ends behind the inserted text, counted in exact characters: for the first row 1 +
    // 8 = 9.
    QCOMPARE(area.selStart(), start + inserted.size());

    click(&area, QKeySequence::Undo);
    QCOMPARE(shown(area.text()), shown(text));
}

void TestPlainTextArea::composedTextKeepsItsBreaks()
{
    PlainTextArea area;
    area.setText(QStringLiteral("a\nb"));
    area.setSelStart(1);
    QInputMethodEvent event;
    // An input method commits text without a key press or the clipboard, so this is a separate way
    // in. The last CR lands right before the LF already there, and the two become one CRLF. One
    // undo must split them again and take the text out.
    event.setCommitString(QStringLiteral("x\r\ny\r"));
    QCoreApplication::sendEvent(&area, &event);
    QCOMPARE(shown(area.text()), shown(QStringLiteral("ax\r\ny\r\nb")));
    QCOMPARE(area.document()->toRawText(), asBlocks(QStringLiteral("ax\r\ny\r\nb")));
    click(&area, QKeySequence::Undo);
    QCOMPARE(shown(area.text()), shown(QStringLiteral("a\nb")));
}

void TestPlainTextArea::alignmentAppliesToWrappedLines_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(TextArea::Left);
    QTest::newRow("right") << int(TextArea::Right);
    QTest::newRow("center") << int(TextArea::Center);
}

void TestPlainTextArea::alignmentAppliesToWrappedLines()
{
    QFETCH(int, alignment);
    PlainTextArea area;
    area.resize(300, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // 400 characters in an area 300 wide have to wrap, which gives several display lines in one
    // block. An alignment applied to the first or last line alone would fail.
    const QString text = QStringLiteral("word ").repeated(80) + QStringLiteral("\nshort");
    area.setText(text);
    area.setAlignment(TextArea::Alignment(alignment));
    QCOMPARE(int(area.alignment()), alignment);
    QCOMPARE(area.text(), text);
    QVERIFY(!area.horizontalScrollBar()->isVisible());

    const QTextBlock block = area.document()->firstBlock();
    // Called for its effect: a document lays out its blocks lazily, and asking for this rectangle
    // makes the lines exist before they are counted.
    area.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    QVERIFY(layout->lineCount() > 3);
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // The gap between the line's left edge and its text. The next value is the same on the
        // right, and neither may be negative beyond half a pixel of rounding, or the text would
        // stick out.
        const qreal left = line.naturalTextRect().left() - line.x();
        const qreal right = line.x() + line.width() - line.naturalTextRect().right();
        QVERIFY2(left >= -0.5 && right >= -0.5,
            qPrintable(QStringLiteral("line %1 outside: %2 %3").arg(i).arg(left).arg(right)));
        // Gives the distance from the ideal place: the left gap for Left, the right gap for Right,
        // and their difference for Center. Gaps of 20 and 21 give -1 when centered, which the
        // limit of 1.5 allows.
        const qreal off = alignment == TextArea::Left ? left : alignment == TextArea::Right ? right : left - right;
        QVERIFY2(
            qAbs(off) <= 1.5, qPrintable(QStringLiteral("line %1: left %2, right %3").arg(i).arg(left).arg(right)));
    }
}

void TestPlainTextArea::colorsStayWhenLocked()
{
    PlainTextArea area;
    area.resize(200, 100);
    const QColor fore(200, 10, 10);
    const QColor back(10, 180, 30);
    area.setForeColor(fore);
    area.setBackColor(back);
    // Locking comes after the colors, so a lock that brought in a palette of its own would show
    // below.
    area.setLocked(true);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.palette().color(QPalette::Text), fore);
    // The palette tells what was set, not what is painted. The pixel is read near the lower right
    // corner of an area without text, where the background shows.
    const QImage image = area.viewport()->grab().toImage();
    QCOMPARE(QColor(image.pixel(image.width() - 4, image.height() - 4)), back);
}

void TestPlainTextArea::loadGoesInByParts_data()
{
    QTest::addColumn<int>("stepsBeforeDrop"); // -1: to the end
    QTest::newRow("dropped before the first part") << 0;
    // Three steps must fall short of the end. The check after the loop fails if the load was
    // already done by then.
    QTest::newRow("dropped halfway") << 3;
    QTest::newRow("to the end") << -1;
}

// A load ends as setText would; dropped early, it leaves the previous text with its
// selection, undo history and alignment, and takes no keys meanwhile.
void TestPlainTextArea::loadGoesInByParts()
{
    QFETCH(int, stepsBeforeDrop);
    PlainTextArea area;
    area.setText(QStringLiteral("old\ntext"));
    area.setSelStart(3);
    QTest::keyClick(&area, Qt::Key_X);
    area.setSelStart(1);
    // The typed x gives "oldx\ntext", and offsets 1 to 5 are "ldx\n". Edit, selection and
    // alignment together are the state that a dropped load has to leave as it was.
    area.setSelLength(4);
    area.setAlignment(TextArea::Center);
    const QString incoming = mixedLines(160000);

    {
        // The block around this ends the load's life before the final checks. Destroying it early
        // is how a load is dropped.
        const std::unique_ptr<scribix::platform::TextLoad> load = area.load();
        // The second half is handed over before the first, so the index decides the order and not
        // the time of arrival.
        load->setPart(1, { incoming.sliced(incoming.size() / 2) });
        load->setPart(0, { incoming.first(incoming.size() / 2) });
        load->complete(2);
        double last = load->progress();
        int steps = 0;
        bool done = false;
        // With -1 the count can't match, so the loop ends when the load says it is done. With 0
        // the body doesn't run at all.
        while (!done && steps != stepsBeforeDrop) {
            // A key comes before each step, the first one while nothing has gone in yet. A "y" in
            // any text compared later means that the area took it.
            QTest::keyClick(&area, Qt::Key_Y);
            done = load->step();
            // The text reads as the complete new one from the first step on, long before the
            // document holds it.
            QCOMPARE(area.text(), incoming);
            ++steps;
            QVERIFY(load->progress() >= last);
            last = load->progress();
        }
        QCOMPARE(done, stepsBeforeDrop < 0);
        if (done) {
            QVERIFY(steps > 3);
            QCOMPARE(last, 1.0);
        }
    }
    QCOMPARE(int(area.alignment()), int(TextArea::Center));
    // Checked on the document as well, since the alignment has to reach the document on display
    // after the load and not just be remembered by the area.
    QCOMPARE(area.document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    if (stepsBeforeDrop < 0) {
        QCOMPARE(area.text(), incoming);
        QCOMPARE(area.document()->toRawText(), asBlocks(incoming));
        QCOMPARE(area.selStart(), 0);
        QCOMPARE(area.selLength(), 0);
        QVERIFY(!area.document()->isUndoAvailable());
        QVERIFY(!area.document()->isModified());
        return;
    }
    QCOMPARE(shown(area.text()), shown(QStringLiteral("oldx\ntext")));
    QCOMPARE(area.selStart(), 1);
    QCOMPARE(area.selLength(), 4);
    // Undo must still know the x typed before the load. The Return after it shows that keys work
    // again and that the break comes from the old text.
    click(&area, QKeySequence::Undo);
    QCOMPARE(shown(area.text()), shown(QStringLiteral("old\ntext")));
    QTest::keyClick(&area, Qt::Key_Return);
    QCOMPARE(shown(area.text()), shown(QStringLiteral("old\n\ntext")));
}

namespace {

// One line of words with no break, long enough to be shown in pieces.
QString longLine(qsizetype size)
{
    QString line;
    // The fixed seed gives the same line for the same size in each test.
    QRandomGenerator random(77);
    while (line.size() < size) {
        for (int i = 1 + int(random.bounded(9)); i > 0; --i)
            line += QChar(char16_t(u'a' + random.bounded(26)));
        line += u' ';
    }
    // The last word and its space may go past the requested size, so the line is cut to it
    // exactly.
    line.truncate(size);
    return line;
}

// Where in the exact string each block starts, for a text whose only breaks are
// pieces of one long line.
QList<qsizetype> blockStarts(const QTextDocument *document)
{
    QList<qsizetype> starts;
    qsizetype exact = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        starts.append(exact);
        // A block's length includes its separator. Where pieces of a long line meet, that
        // separator has no character in the string, so it is left out. A real break before a block
        // would put its start off by the length of that break.
        exact += block.length() - 1;
    }
    return starts;
}

} // namespace

void TestPlainTextArea::longLineEditsAcrossPieces_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : { 1u, 2u, 3u })
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Keys at the places where a long line's pieces meet edit the string as if there were
// no piece: every step moves and deletes one character, an emptied piece leaves no
// empty line on display, and undo goes back to the texts seen before.
void TestPlainTextArea::longLineEditsAcrossPieces()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QString model = longLine(420000) + QStringLiteral("\r\nend");
    PlainTextArea area;
    area.setText(model);
    QCOMPARE(area.text(), model);
    QVERIFY2(area.document()->blockCount() > 4, "the long line shows in pieces");

    // The anchor is the fixed end of the selection and the caret the moving one. Shift with an
    // arrow moves the caret alone, so the caret may come before the anchor, and the checks below
    // take the smaller as the start.
    qsizetype anchor = 0;
    qsizetype caret = 0;
    QStringList history { model };
    QString operation;
    for (int step = 0; step < 150; ++step) {
        // Edits across a place where pieces meet join them; once only the long line
        // and the last one are left, there is no such place to try.
        const QList<qsizetype> starts = blockStarts(area.document());
        if (starts.size() < 3)
            break;
        // The first start is the beginning of the text and the last belongs to "end" after the
        // CRLF, so neither is a place where pieces meet. With 5 blocks, one of the starts 1 to 3
        // is picked.
        const qsizetype boundary = starts[1 + random.bounded(int(starts.size()) - 2)];
        const qsizetype from = qMin(anchor, caret);
        const qsizetype length = qAbs(caret - anchor);
        const auto replaceSelection = [&](const QString &with) {
            model.replace(from, length, with);
            anchor = caret = from + with.size();
        };
        const int dice = int(random.bounded(100));
        if (dice < 20) {
            // Two characters before the meeting place to two after it, kept within the text.
            anchor = caret = qBound<qsizetype>(0, boundary - 2 + random.bounded(5), model.size());
            operation = QStringLiteral("caret to %1").arg(caret);
            area.setSelStart(caret);
        } else if (dice < 30) {
            // The anchor is one to three characters before the meeting place, and the caret at it
            // or up to three after. Inside the text that selects one to six characters, ending at
            // the boundary or crossing it.
            anchor = qMax<qsizetype>(0, boundary - 3 + random.bounded(3));
            caret = qMin<qsizetype>(model.size(), boundary + random.bounded(4));
            operation = QStringLiteral("select %1 to %2").arg(anchor).arg(caret);
            area.setSelStart(anchor);
            area.setSelLength(caret - anchor);
        } else if (dice < 45) {
            operation = QStringLiteral("type");
            QTest::keyClick(&area, Qt::Key_Q);
            replaceSelection(QStringLiteral("q"));
        } else if (dice < 60) {
            operation = QStringLiteral("Backspace");
            QTest::keyClick(&area, Qt::Key_Backspace);
            if (length > 0) {
                replaceSelection(QString());
            } else if (caret > 0) {
                // The step backwards goes over one character of the string. The separator between
                // two pieces must not use up a key press.
                model.remove(--caret, 1);
                anchor = caret;
            }
        } else if (dice < 75) {
            operation = QStringLiteral("Delete");
            QTest::keyClick(&area, Qt::Key_Delete);
            if (length > 0)
                replaceSelection(QString());
            else
                model.remove(caret, 1);
        } else if (dice < 87) {
            const bool right = random.bounded(2) == 0;
            const bool select = random.bounded(2) == 0;
            operation = QStringLiteral("%1%2").arg(select ? "Shift+" : "", right ? "Right" : "Left");
            QTest::keyClick(&area, right ? Qt::Key_Right : Qt::Key_Left, select ? Qt::ShiftModifier : Qt::NoModifier);
            // A plain arrow with a selection goes to that side of it and no further. With 10 to 13
            // selected, Right gives 13 and Left gives 10.
            if (!select && length > 0)
                caret = right ? qMax(anchor, caret) : from;
            else
                caret = qBound<qsizetype>(0, caret + (right ? 1 : -1), model.size());
            if (!select)
                anchor = caret;
        } else if (dice < 93) {
            operation = QStringLiteral("paste");
            // A paste with an LF puts a real break into the long line, so real line ends and
            // meeting pieces occur side by side in later steps.
            clipboard()->setText(QStringLiteral("P\nQ"));
            QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
            replaceSelection(QStringLiteral("P\nQ"));
        } else {
            operation = QStringLiteral("undo");
            click(&area, QKeySequence::Undo);
            QVERIFY2(history.contains(area.text()),
                qPrintable(QStringLiteral("step %1: undo to a text never seen").arg(step)));
            // How much one undo takes back is up to Qt, so the model follows the area once the
            // text is known to be an earlier one. The caret is taken over too, after dropping any
            // selection.
            model = area.text();
            area.setSelStart(area.selStart());
            anchor = caret = area.selStart();
        }
        if (!history.contains(model))
            history.append(model);

        const QString where = QStringLiteral("seed %1, step %2 (%3): ").arg(seed).arg(step).arg(operation);
        QVERIFY2(area.text() == model,
            qPrintable(where
                + QStringLiteral("text differs at %1")
                      .arg(std::mismatch(model.cbegin(), model.cend(), area.text().cbegin()).first - model.cbegin())));
        QVERIFY2(area.selStart() == qMin(anchor, caret) && area.selLength() == qAbs(caret - anchor),
            qPrintable(where
                + QStringLiteral("selection %1+%2, want %3+%4")
                      .arg(area.selStart())
                      .arg(area.selLength())
                      .arg(qMin(anchor, caret))
                      .arg(qAbs(caret - anchor))));
        QCOMPARE(area.selText(), model.mid(qMin(anchor, caret), qAbs(caret - anchor)));
        // The display shows the string's characters, and an empty line only where
        // the string has one.
        QString shownCharacters = area.document()->toRawText();
        // The document has separators for real breaks and for meeting pieces. With these gone on
        // this side and CR and LF on the other, the characters must match one for one.
        shownCharacters.remove(QChar::ParagraphSeparator);
        QString characters = model;
        characters.remove(u'\r').remove(u'\n');
        QVERIFY2(shownCharacters == characters, qPrintable(where + QStringLiteral("display differs")));
        int emptyBlocks = 0;
        // A block of length 1 has nothing but its separator and shows as an empty line.
        for (QTextBlock block = area.document()->firstBlock(); block.isValid(); block = block.next())
            emptyBlocks += block.length() == 1;
        // Two LFs in a row have an empty line between them, and an LF at either end of the text
        // has one beside it. The count includes overlapping pairs, so three LFs in a row give two.
        const qsizetype emptyLines
            = model.count(QLatin1String("\n\n")) + model.startsWith(u'\n') + model.endsWith(u'\n');
        QVERIFY2(emptyBlocks == emptyLines,
            qPrintable(where + QStringLiteral("%1 empty lines show, %2 in the text").arg(emptyBlocks).arg(emptyLines)));
    }
}

// A long line pasted in is shown in pieces too, and copied back exactly.
void TestPlainTextArea::pastedLongLineIsExact()
{
    const QString line = longLine(300000);
    PlainTextArea area;
    area.setText(QStringLiteral("a\nb"));
    area.setSelStart(1);
    clipboard()->setText(line);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(area.text(), QStringLiteral("a") + line + QStringLiteral("\nb"));
    // The text has two lines, so more than three blocks means that the pasted line itself was
    // split.
    QVERIFY(area.document()->blockCount() > 3);
    QCOMPARE(area.selStart(), 1 + line.size());
    area.setSelStart(1);
    area.setSelLength(line.size());
    QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
    // A plain comparison, which keeps 300000 characters out of the message if it fails.
    QVERIFY(clipboard()->text() == line);
    click(&area, QKeySequence::Undo);
    QCOMPARE(area.text(), QStringLiteral("a\nb"));
    // Taking the paste back removes the pieces too, and just the one real break remains.
    QCOMPARE(area.document()->blockCount(), 2);
}

void TestPlainTextArea::accessibleTextIsTheExactText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QString>("read"); // empty: the text itself
    const QString line = longLine(300000);
    QTest::newRow("a long line reads whole, with no break between its pieces")
        << line + QStringLiteral("\r\nend") << qsizetype(200000) << QString();
    QTest::newRow("each break reads as itself") << mixedLines(8) << qsizetype(30) << QString();
    // The bus would end the text at the NUL.
    QTest::newRow("a NUL reads as the symbol for null, in its place") << QStringLiteral("abc").append(QChar(0)).append(
        QStringLiteral("def")) << qsizetype(5) << QStringLiteral("abc\u2400def");
}

// A screen reader reads the text through the accessible text interface and follows
// edits and the caret through events: all of it in the exact string's characters.
void TestPlainTextArea::accessibleTextIsTheExactText()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(QString, read);
    // Where the column is filled, the text to be read still has as many characters as the exact
    // one: U+2400 takes the place of the NUL, so "abc", NUL and "def" stay 7 long and offsets
    // after it hold.
    if (read.isEmpty())
        read = text;
    // A static runs this once for the whole program. The recording handler has to go in first: the
    // mapping one comes on top of it and passes the mapped events down. Installed again for each
    // row, the handlers would pile up.
    static const bool installed = [] {
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            int position = -1;
            QString inserted;
            if (event->type() == QAccessible::TextInserted) {
                position = static_cast<QAccessibleTextInsertEvent *>(event)->changePosition();
                inserted = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
            } else if (event->type() == QAccessible::TextCaretMoved) {
                position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            } else {
                return;
            }
            // Positions are stored as they arrive here, after the mapping. Other kinds of events
            // were left out above.
            seenEvents.append({ event->type(), position, inserted });
        });
        scribix::platform::installAccessibleRoles();
        return true;
    }();
    QVERIFY(installed);

    PlainTextArea area;
    area.setText(text);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&area);
    QVERIFY(accessible);
    QAccessibleTextInterface *reader = accessible->textInterface();
    QVERIFY(reader);
    // The count is that of the exact string. The document's own count differs, since a CRLF counts
    // once there and each meeting of pieces adds one.
    QCOMPARE(reader->characterCount(), text.size());
    const QString seen = reader->text(0, reader->characterCount());
    // Given both ends, the search stops at the shorter text, so a text that ends early is reported
    // at its end.
    const auto differ = std::mismatch(seen.cbegin(), seen.cend(), read.cbegin(), read.cend());
    QVERIFY2(seen == read,
        qPrintable(QStringLiteral("first differs at %1: %2")
                       .arg(differ.first - seen.cbegin())
                       .arg(shown(seen.mid(differ.first - seen.cbegin(), 8)))));
    QCOMPARE(accessible->text(QAccessible::Value), read);

    // The caret and the selection, both ways.
    area.setSelStart(caret);
    QCOMPARE(reader->cursorPosition(), caret);
    // The reverse direction: a selection made by the reader has to arrive in the area at the same
    // exact offsets.
    reader->setSelection(0, int(caret), int(text.size()));
    QCOMPARE(area.selStart(), caret);
    QCOMPARE(area.selLength(), text.size() - caret);
    // The reader answers through these two. Starting at -1, they show when it leaves them
    // untouched.
    int start = -1;
    int end = -1;
    reader->selection(0, &start, &end);
    QCOMPARE(start, caret);
    QCOMPARE(end, text.size());

    // Qt's text control reports an edit and the caret in its document's positions, which
    // the handler in place maps before the events leave the program. (Offscreen, Qt sends
    // no events: the handler is given them as Qt makes them.)
    area.setSelStart(text.size());
    QTest::keyClick(&area, Qt::Key_X);
    QCOMPARE(area.text(), text + QLatin1Char('x'));
    // characterCount includes the separator after the last block, so one less is the last caret
    // position. For the mixed lines the document ends at 57 after the x: 48 characters, 8
    // separators and the x.
    const int documentEnd = area.document()->characterCount() - 1;
    QAccessibleTextInsertEvent typed(&area, documentEnd - 1, QStringLiteral("x"));
    QAccessibleTextCursorEvent moved(&area, documentEnd);
    // Qt gives out the current handler only when another is installed, so it is swapped out and
    // put straight back.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    // Drops what earlier calls may have recorded, so that the list holds just the two events
    // handed over next.
    seenEvents.clear();
    handler(&typed);
    handler(&moved);
    const int textEnd = int(text.size());
    // For the mixed lines the x went in at 56 in the document and must be reported at 60, as four
    // CRLFs before it count one more each in the string. The caret goes from 57 to 61.
    QCOMPARE(seenEvents,
        (QList<SeenEvent> { { QAccessible::TextInserted, textEnd, QStringLiteral("x") },
            { QAccessible::TextCaretMoved, textEnd + 1, {} } }));
}

// Starts a QApplication, which widgets and the clipboard need, and runs the slots. The include
// below it brings in the class's meta-object code, needed here because the class is declared in a
// source file.
QTEST_MAIN(TestPlainTextArea)
#include "tst_plain_text_area.moc"
