// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textview/text_view.h"
#include "textview/text_view_accessible.h"

#include "exact_text.h"
#include "shown_text_view.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTextLayout>

using scribix::textview::TextView;

namespace {

// The accessibility events the views send, while a test listens.
struct SeenEvent {
    QAccessible::Event type;
    int position = -1;
    // TextUpdated fills both strings. An insertion leaves removed empty, a removal leaves inserted
    // empty, and a caret move leaves both empty.
    QString removed;
    QString inserted;
    // Compares all four fields, so a whole list of expected events can be checked with one
    // QCOMPARE, order included.
    bool operator==(const SeenEvent &) const = default;
};
// Shared by all tests of the run. A test that reads it clears it just before the edits it wants to
// see, since setting up the text sends events too.
QList<SeenEvent> seenEvents;

// The first call installs the factory and the sink through the initialiser of a local static;
// later calls just empty the list. The sink stays in place afterwards, so views of later tests go
// on adding events to the list.
void listenToAccessibility()
{
    static const bool installed = [] {
        // Qt asks the factories when an object's interface is first wanted and then keeps the
        // answer, so this has to be done before a view is first queried.
        QAccessible::installFactory(scribix::textview::textViewAccessible);
        TextView::setAccessibilitySink([](QAccessibleEvent *event) {
            // type() decides which class the event is cast to. The strings are copied into
            // seenEvents, so the list does not depend on the event after this call.
            switch (event->type()) {
            case QAccessible::TextInserted: {
                const auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
                seenEvents.append({ e->type(), e->changePosition(), {}, e->textInserted() });
                break;
            }
            case QAccessible::TextRemoved: {
                const auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
                seenEvents.append({ e->type(), e->changePosition(), e->textRemoved(), {} });
                break;
            }
            case QAccessible::TextUpdated: {
                const auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
                seenEvents.append({ e->type(), e->changePosition(), e->textRemoved(), e->textInserted() });
                break;
            }
            case QAccessible::TextCaretMoved:
                seenEvents.append(
                    { event->type(), static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition(), {}, {} });
                break;
            // Other kinds of event are dropped, so an expected list names just text changes and
            // caret moves.
            default:
                break;
            }
        });
        return true;
    }();
    Q_UNUSED(installed);
    seenEvents.clear();
}

// Gives null when the view has no interface or the interface reads no text. Qt's accessibility
// cache owns the interface: a caller does not delete it and must not use it once the view is gone.
QAccessibleTextInterface *readerOf(TextView *view)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    return accessible ? accessible->textInterface() : nullptr;
}

// The clipboard belongs to the whole application and keeps its content from one test to the next,
// so a test that pastes puts its own text there first.
QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// A point on the left edge of the character at position, where a click or a drop goes
// to that position.
QPoint pointAt(const TextView &view, qsizetype position)
{
    // The box is in the viewport's coordinates, as the points of mouse and drag events are. It is
    // empty for a character that is not on screen, so the position has to be visible.
    const QRect box = view.characterRect(position);
    // One pixel in from the left edge, the nearest gap between characters is the one before this
    // character, not the one after it.
    return QPoint(box.left() + 1, box.center().y());
}

// Drags data over the view to point and drops it there with action, as Qt delivers a
// drag: enter, move, drop. Gives whether the drop was taken.
bool dropOn(TextView &view, QPoint point, const QMimeData &data, Qt::DropAction action)
{
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A hand-made event starts with the platform's default action; this puts in the one the test
    // wants.
    enter.setDropAction(action);
    QApplication::sendEvent(view.viewport(), &enter);
    // Qt sends no drop to a widget that refused the enter. QApplication also hands a drop to the
    // widget that took the last enter, so the drop below depends on this step having succeeded.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(action);
    QApplication::sendEvent(view.viewport(), &drop);
    return drop.isAccepted();
}

// Stands in for the desktop's drag: records what was offered and drops it where the
// test says, or answers as a program elsewhere would.
struct DragScript {
    // Has to be set before a drag with dropAt set, since runScriptedDrag() then drops on this view
    // without testing the pointer.
    TextView *view = nullptr;
    std::optional<QPoint> dropAt; // on the view; elsewhere when empty
    Qt::DropAction elsewhere = Qt::IgnoreAction;
    bool copy = false; // Ctrl held
    // Written by runScriptedDrag() together with actions, for the test to read once the drag is
    // over.
    QString offered;
    Qt::DropActions actions;
};
// Carries the script into runScriptedDrag(), whose arguments have no room for it. It keeps its
// values after a test, so dragsOutAndWithin() empties it for each row of its data.
DragScript dragScript;

// Takes the place of the desktop's drag. A drop on the view happens inside this call, so the text
// may already have changed when the view learns the result. A refused drop gives IgnoreAction, the
// same answer as a drag that nobody took.
Qt::DropAction runScriptedDrag(QDrag *drag, Qt::DropActions actions, Qt::DropAction proposed)
{
    dragScript.offered = drag->mimeData()->text();
    dragScript.actions = actions;
    if (!dragScript.dropAt)
        return dragScript.elsewhere;
    const Qt::DropAction action = dragScript.copy ? Qt::CopyAction : proposed;
    return dropOn(*dragScript.view, *dragScript.dropAt, *drag->mimeData(), action) ? action : Qt::IgnoreAction;
}

// Sends a move of the mouse with the left button held.
void dragMouseTo(QWidget *widget, QPoint point)
{
    // A move changes no button, so the button argument is NoButton and the one held down goes into
    // the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Where the rows of text start when one layout holds all of it, wrapped as the view wraps.
QList<qsizetype> rowStartsOfOneLayout(const QString &text, const QFont &font, qreal width)
{
    // The reference the view's rows are held against: QTextLayout gets the whole string at once
    // and breaks it with no pieces in between. The starts it gives count from the start of text,
    // so callers add the line's own start.
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks at a word's end where it can and inside a word that is wider than the row. With
    // another mode the starts could not be compared with the view's.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // The width decides how much text a row takes, and so where the next createLine() begins; once
    // the text is used up, createLine() gives an invalid row and the loop ends.
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
        row.setLineWidth(width);
    layout.endLayout();
    QList<qsizetype> starts;
    for (int i = 0; i < layout.lineCount(); ++i)
        starts.append(layout.lineAt(i).textStart());
    return starts;
}

} // namespace

// Each test makes its own view, so the tests share just the clipboard, seenEvents and dragScript.
// Keys and input method events go to the view itself, while mouse and drag events go to its
// viewport. Qt Test runs a slot once for each row that the slot of the same name with _data adds.
class TestTextView : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void randomEditsKeepTheExactText_data();
    void randomEditsKeepTheExactText();
    void lockedRefusesEditsOnly();
    void loadReplacesTheTextOnlyWhenComplete();
    void clipboardSlicesAreExact();
    void shortcutKeys_data();
    void shortcutKeys();
    void wrapsAtWordsOrAnywhere();
    void alignmentAppliesToWrappedRows_data();
    void alignmentAppliesToWrappedRows();
    void drawsDownToTheBottom();
    void rowsFollowUndoAndRedo();
    void scrollBarCoversTheWrappedDocument();
    void longLine();
    void longLineWrapsAsOneLayout_data();
    void longLineWrapsAsOneLayout();
    void longLineRowsFollowEdits();
    void caretStaysOnScreenAfterResize_data();
    void caretStaysOnScreenAfterResize();
    void mouseSelects();
    void inputMethodCommits();
    void inputMethodAnswers_data();
    void inputMethodAnswers();
    void inputMethodReplaces_data();
    void inputMethodReplaces();
    void inputMethodSelectsInTheStretchItWasTold();
    void inputMethodComposedTextShowsAsTold();
    void dropsFromOutside_data();
    void dropsFromOutside();
    void dragsOutAndWithin_data();
    void dragsOutAndWithin();
    void dropCaretShowsWhileOver();
    void heldDragKeepsScrolling();
    void selectedLineBreakIsDrawn_data();
    void selectedLineBreakIsDrawn();
    void contextMenuActsAsItCan();
    void accessibleTextReadsTheStore_data();
    void accessibleTextReadsTheStore();
    void accessibleEventsCountTheExactText();
    void accessibleCharacterBoxesOnScreen();
    void accessibleEditsRefusedWhenLocked();
};

void TestTextView::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");

    // The breaks are a CRLF at 3 and 4, an LF at 7 and a CR at 11, so the lines start at 0, 5, 8
    // and 12 and the text ends at 14. The positions in the rows below come from these.
    const QString mixed = QStringLiteral("aaa\r\naa\naaa\raa");
    // The words start at 0, 4 and 9, with the CRLF at 7 and 8.
    const QString words = QStringLiteral("one two\r\nthree");
    // The pair takes up 1 and 2, so 2 is no place for a caret.
    const QString pair = QStringLiteral("a\U0001F600b");
    // A line in pieces whose first cut would fall inside a surrogate pair.
    const QString split = QString(TextView::segmentLength - 1, u'a') + QStringLiteral("\U0001F600")
        + QString(TextView::segmentLength, u'b');
    // The high half is at segmentLength - 1 and the low half at segmentLength. The first Right has
    // to pass both and stop at pairAt + 2, the second passes one b and stops at pairAt + 3.
    const qsizetype pairAt = TextView::segmentLength - 1;

    QTest::newRow("right steps over a crlf")
        << mixed << qsizetype(3) << QStringList { "Right" } << mixed << qsizetype(5) << qsizetype(0);
    QTest::newRow("left steps back over a crlf")
        << mixed << qsizetype(5) << QStringList { "Left" } << mixed << qsizetype(3) << qsizetype(0);
    QTest::newRow("shift+right selects the whole crlf")
        << mixed << qsizetype(3) << QStringList { "Shift+Right" } << mixed << qsizetype(3) << qsizetype(2);
    QTest::newRow("right over a lone cr")
        << mixed << qsizetype(11) << QStringList { "Right" } << mixed << qsizetype(12) << qsizetype(0);
    // Two Shift+Right select 0 to 2. The plain Right then just drops the selection and stays at 2;
    // counting on from the caret would give 3.
    QTest::newRow("right collapses a selection to its end")
        << mixed << qsizetype(0) << QStringList { "Shift+Right", "Shift+Right", "Right" } << mixed << qsizetype(2)
        << qsizetype(0);
    // Column 1 of each line in turn: 1, then 5 + 1 = 6, 8 + 1 = 9 and 12 + 1 = 13, whether the
    // break passed is two units long or one.
    QTest::newRow("down keeps the column across breaks")
        << mixed << qsizetype(1) << QStringList { "Down", "Down", "Down" } << mixed << qsizetype(13) << qsizetype(0);
    // Column 3 does not exist in the line "aa" at 5, so the caret stops at 7, before that line's
    // LF.
    QTest::newRow("down to a shorter line stops at its end")
        << mixed << qsizetype(3) << QStringList { "Down" } << mixed << qsizetype(7) << qsizetype(0);
    QTest::newRow("up from the first line goes to the start")
        << mixed << qsizetype(2) << QStringList { "Up" } << mixed << qsizetype(0) << qsizetype(0);
    QTest::newRow("shift+down selects a line with its break")
        << mixed << qsizetype(0) << QStringList { "Shift+Down" } << mixed << qsizetype(0) << qsizetype(5);
    QTest::newRow("end stops before the crlf")
        << mixed << qsizetype(0) << QStringList { "End" } << mixed << qsizetype(3) << qsizetype(0);
    QTest::newRow("home goes to the line start")
        << mixed << qsizetype(10) << QStringList { "Home" } << mixed << qsizetype(8) << qsizetype(0);
    // Ctrl+End goes to 14, and Shift+Ctrl+Home selects from there back to 0. selStart() gives the
    // lower end of a selection even when the caret is at that end.
    QTest::newRow("ctrl+end and shift+ctrl+home")
        << mixed << qsizetype(4 - 1) << QStringList { "Ctrl+End", "Shift+Ctrl+Home" } << mixed << qsizetype(0)
        << qsizetype(mixed.size());
    // The stops are 4 at the second word, 7 at the end of the line, and 9 past the CRLF, so a
    // line's end is a stop of its own.
    QTest::newRow("ctrl+right goes by word, then over the break")
        << words << qsizetype(0) << QStringList { "Ctrl+Right", "Ctrl+Right", "Ctrl+Right" } << words << qsizetype(9)
        << qsizetype(0);
    QTest::newRow("ctrl+left goes back by word over the break")
        << words << qsizetype(9) << QStringList { "Ctrl+Left", "Ctrl+Left" } << words << qsizetype(4) << qsizetype(0);
    QTest::newRow("right over a surrogate pair")
        << pair << qsizetype(1) << QStringList { "Right" } << pair << qsizetype(3) << qsizetype(0);
    QTest::newRow("right over a pair where a piece would end")
        << split << pairAt << QStringList { "Right", "Right" } << split << pairAt + 3 << qsizetype(0);

    QTest::newRow("backspace erases a crlf as one") << mixed << qsizetype(5) << QStringList { "Backspace" }
                                                    << QStringLiteral("aaaaa\naaa\raa") << qsizetype(3) << qsizetype(0);
    QTest::newRow("delete erases a crlf as one") << mixed << qsizetype(3) << QStringList { "Delete" }
                                                 << QStringLiteral("aaaaa\naaa\raa") << qsizetype(3) << qsizetype(0);
    QTest::newRow("backspace erases a lone cr") << mixed << qsizetype(12) << QStringList { "Backspace" }
                                                << QStringLiteral("aaa\r\naa\naaaaa") << qsizetype(11) << qsizetype(0);
    QTest::newRow("backspace erases a surrogate pair")
        << pair << qsizetype(3) << QStringList { "Backspace" } << QStringLiteral("ab") << qsizetype(1) << qsizetype(0);
    QTest::newRow("ctrl+backspace erases a word") << words << qsizetype(7) << QStringList { "Ctrl+Backspace" }
                                                  << QStringLiteral("one \r\nthree") << qsizetype(4) << qsizetype(0);
    QTest::newRow("ctrl+delete erases to the next word")
        << words << qsizetype(0) << QStringList { "Ctrl+Del" } << QStringLiteral("two\r\nthree") << qsizetype(0)
        << qsizetype(0);
    // The caret goes from 2 to 7 to 10. Deleting 2 to 9 takes out a CRLF and an LF and joins the
    // first "aa" with "a", CR, "aa" from the third line.
    QTest::newRow("delete erases a selection across breaks")
        << mixed << qsizetype(2) << QStringList { "Shift+Down", "Shift+Down", "Delete" } << QStringLiteral("aaa\raa")
        << qsizetype(2) << qsizetype(0);
    QTest::newRow("typing replaces a selection") << mixed << qsizetype(0) << QStringList { "Shift+End", "x" }
                                                 << QStringLiteral("x\r\naa\naaa\raa") << qsizetype(1) << qsizetype(0);
    QTest::newRow("tab types a tab") << QStringLiteral("ab") << qsizetype(1) << QStringList { "Tab" }
                                     << QStringLiteral("a\tb") << qsizetype(2) << qsizetype(0);

    QTest::newRow("enter types the first break, lf")
        << QStringLiteral("x\ny\r\nz") << qsizetype(6) << QStringList { "Return" } << QStringLiteral("x\ny\r\nz\n")
        << qsizetype(7) << qsizetype(0);
    QTest::newRow("enter types the first break, cr")
        << QStringLiteral("x\ry\nz") << qsizetype(1) << QStringList { "Enter" } << QStringLiteral("x\r\ry\nz")
        << qsizetype(2) << qsizetype(0);
    QTest::newRow("enter types crlf without a break")
        << QStringLiteral("xy") << qsizetype(1) << QStringList { "Shift+Return" } << QStringLiteral("x\r\ny")
        << qsizetype(3) << qsizetype(0);
    // The first break of this text is a CR, so Enter types one at 3, right before the LF. The two
    // are now a single CRLF at 3 and 4; position 4 would be inside it, so the caret goes on to 5.
    QTest::newRow("a cr typed before an lf joins it, caret after")
        << QStringLiteral("x\ry\nz") << qsizetype(3) << QStringList { "Return" } << QStringLiteral("x\ry\r\nz")
        << qsizetype(5) << qsizetype(0);

    QTest::newRow("undo takes back a run of typing")
        << QStringLiteral("q") << qsizetype(1) << QStringList { "a", "b", "c", "Ctrl+Z" } << QStringLiteral("q")
        << qsizetype(1) << qsizetype(0);
    // With no break in the text Enter types a CRLF, which takes 2 and 3. It also ends the run of
    // typing, so one undo takes back "cd" and leaves the caret at 4.
    QTest::newRow("undo stops at a typed break")
        << QString() << qsizetype(0) << QStringList { "a", "b", "Return", "c", "d", "Ctrl+Z" }
        << QStringLiteral("ab\r\n") << qsizetype(4) << qsizetype(0);
    // Three steps were recorded: "ab", the break, and "c". Two undos take back the last two and
    // leave the first.
    QTest::newRow("undo takes the break back alone")
        << QString() << qsizetype(0) << QStringList { "a", "b", "Return", "c", "Ctrl+Z", "Ctrl+Z" }
        << QStringLiteral("ab") << qsizetype(2) << qsizetype(0);
    // From 7 the three keys erase the units at 6 and 5 and then the CRLF at 3 and 4. That is four
    // units in one undo step, which also puts the caret back at 7.
    QTest::newRow("undo takes back a run of backspaces")
        << mixed << qsizetype(7) << QStringList { "Backspace", "Backspace", "Backspace", "Ctrl+Z" } << mixed
        << qsizetype(7) << qsizetype(0);
    // Erasing and typing are separate steps: the first undo takes out the x, and the second puts
    // CR and LF back together.
    QTest::newRow("undo puts an erased crlf back whole")
        << mixed << qsizetype(5) << QStringList { "Backspace", "x", "Ctrl+Z", "Ctrl+Z" } << mixed << qsizetype(5)
        << qsizetype(0);
    QTest::newRow("ctrl+shift+z redoes") << QString() << qsizetype(0)
                                         << QStringList { "a", "b", "Ctrl+Z", "Ctrl+Shift+Z" } << QStringLiteral("ab")
                                         << qsizetype(2) << qsizetype(0);
    QTest::newRow("ctrl+y redoes") << mixed << qsizetype(3) << QStringList { "Delete", "Ctrl+Z", "Ctrl+Y" }
                                   << QStringLiteral("aaaaa\naaa\raa") << qsizetype(3) << qsizetype(0);
    QTest::newRow("typing after undo forgets the redo")
        << QString() << qsizetype(0) << QStringList { "a", "Ctrl+Z", "b", "Ctrl+Y" } << QStringLiteral("b")
        << qsizetype(1) << qsizetype(0);
}

void TestTextView::keys()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    QFETCH(qsizetype, selStart);
    QFETCH(qsizetype, selLength);

    ShownView shown;
    shown.view->setText(text);
    shown.view->setSelStart(caret);
    // Checked before a key is pressed, so that a caret which did not go where the row wants it is
    // not taken for a fault of the keys.
    QCOMPARE(shown.view->selStart(), caret);
    press(shown.view, keys);
    QCOMPARE(shown.view->text(), expected);
    QCOMPARE(shown.view->selStart(), selStart);
    QCOMPARE(shown.view->selLength(), selLength);
}

void TestTextView::randomEditsKeepTheExactText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed breaks") << QStringLiteral("ab\r\ncd\nef\rgh\r\n\n\r\rij");
    QTest::newRow("empty, enter types crlf") << QString();
    QTest::newRow("a line over several segments")
        << QStringLiteral("x\n") + QString(3 * TextView::segmentLength, u'y') + QStringLiteral("\r\nz");
}

void TestTextView::randomEditsKeepTheExactText()
{
    // Typing, Enter, Backspace and Delete at random places, against a string edited the
    // same way; every step is then taken back.
    QFETCH(QString, text);
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(text);
    // Taken once, from the text as it was set. Later edits may erase the first break in the text,
    // and Enter still has to type this one.
    const QString enter = enterBreakFor(text);
    QString model = text;
    QRandomGenerator random(1789);
    for (int step = 0; step < 400; ++step) {
        // Turns a random position into one where the view will put its caret, so that model and
        // view are edited at the same place. The + 1 lets the end of the text be drawn too.
        const qsizetype at = caretFor(model, random.bounded(int(model.size()) + 1));
        view.setSelStart(at);
        // Both flags are read before the key is pressed, as the model changes with it. A CRLF on
        // either side has to go as one, so they decide whether the model loses one unit or two.
        const bool crlfAhead = model.mid(at, 2) == u"\r\n";
        const bool crlfBehind = at >= 2 && model.mid(at - 2, 2) == u"\r\n";
        switch (random.bounded(5)) {
        case 0:
            press(&view, { "Return" });
            model.insert(at, enter);
            break;
        // With "ab", CRLF, "cd" and at = 4, the model loses the units 2 and 3. At 0 the key must
        // change nothing, so the model is left alone there.
        case 1:
            press(&view, { "Backspace" });
            if (at > 0)
                model.remove(crlfBehind ? at - 2 : at - 1, crlfBehind ? 2 : 1);
            break;
        // At the end of the text there is nothing to erase; QString::remove() does nothing for a
        // position at the end either, so no test for it is needed.
        case 2:
            press(&view, { "Delete" });
            model.remove(at, crlfAhead ? 2 : 1);
            break;
        // Two of the five numbers drawn end here, so typing comes up twice as often as each of the
        // other keys.
        default:
            press(&view, { "q" });
            model.insert(at, u'q');
        }
        QCOMPARE(view.text(), model);
        // Even a text that is empty has a row to put the caret on.
        QVERIFY(!view.visibleLines().isEmpty());
    }
    // A run of typing can be one undo step and a key that did nothing adds none, so fewer than 400
    // steps may exist. The undos left over must not change the text.
    for (int step = 0; step < 400; ++step)
        view.undo();
    QCOMPARE(view.text(), text);
}

// Loads the same text twice. The first load is dropped after one step and must leave text and
// selection as they were; the second runs to its end and must replace the text and put the caret
// at 0.
void TestTextView::loadReplacesTheTextOnlyWhenComplete()
{
    ShownView shown;
    TextView &view = *shown.view;
    const QString before = QStringLiteral("old\r\ntext");
    view.setText(before);
    view.setSelStart(2);
    view.setSelLength(3);
    // Many parts, with a surrogate pair across every part's end.
    QString incoming;
    // This is 6,291,456 units at least, added in rounds of 6 + 2 + 8187 = 8195. The text has to be
    // long enough for a load to need several steps, which is checked further down.
    while (incoming.size() < qsizetype(3) * 256 * 8192)
        incoming += QStringLiteral("line\r\n\U0001F600") + QString(8187, u'x');

    auto load = view.load(incoming);
    // step() gives true once the load is finished. False here shows that the checks below meet a
    // load that is still under way.
    QVERIFY(!load->step());
    // A key pressed during a load is refused; typed text would otherwise be lost when the load
    // replaces the text.
    QTest::keyClick(&view, Qt::Key_Z);
    QCOMPARE(view.text(), before);
    // Letting go of an unfinished load gives it up: the old text stays, with its caret and
    // selection.
    load.reset();
    QCOMPARE(view.text(), before);
    QCOMPARE(view.selStart(), 2);
    QCOMPARE(view.selLength(), 3);

    load = view.load(incoming);
    // Starts at 1 to count the last step, the one that gives true and so does not reach the loop's
    // body.
    int steps = 1;
    while (!load->step())
        ++steps;
    QVERIFY(steps > 2);
    QCOMPARE(load->progress(), 1.0);
    load.reset();
    QVERIFY(view.text() == incoming);
    QCOMPARE(view.selStart(), 0);
    QCOMPARE(view.selLength(), 0);
    // With the load finished and let go, keys work again, and the z lands in front of the new text
    // because the caret is at 0.
    QTest::keyClick(&view, Qt::Key_Z);
    QCOMPARE(view.text().left(1), QStringLiteral("z"));
}

// Sends a locked view each kind of edit: keys, a paste, a cut and an input method's commit.
// Moving, selecting and copying have to go on working, and so does setText() from the program.
void TestTextView::lockedRefusesEditsOnly()
{
    ShownView shown;
    TextView &view = *shown.view;
    const QString text = QStringLiteral("ab\r\ncd");
    view.setText(text);
    view.setLocked(true);
    // Gives Ctrl+V something to paste; with an empty clipboard the key would leave the text alone
    // even if the lock did not hold.
    clipboard()->setText(QStringLiteral("zz"));
    view.setSelStart(1);
    press(&view, { "x", "Return", "Backspace", "Delete", "Tab", "Ctrl+V", "Ctrl+Backspace" });
    // An input method commits through an event of its own and not as key presses, so the lock has
    // to hold on this path as well.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("y"));
    QApplication::sendEvent(&view, &composed);
    QCOMPARE(view.text(), text);

    // Selection and copy still work; cut does not.
    press(&view, { "Shift+Right", "Shift+Right" });
    // The first key takes the b at 1 and the second the whole CRLF, so two keys select three
    // units.
    QCOMPARE(view.selText(), QStringLiteral("b\r\n"));
    press(&view, { "Ctrl+X" });
    QCOMPARE(view.text(), text);
    press(&view, { "Ctrl+C" });
    QCOMPARE(clipboard()->text(), QStringLiteral("b\r\n"));

    // Setting the text still works, and unlocking gives the keys back.
    view.setText(QStringLiteral("new\ntext"));
    // setText() replaces the text of a locked view and does not unlock it.
    QVERIFY(view.locked());
    view.setLocked(false);
    view.setSelStart(3);
    // Enter types an LF now, the first break of the new text, and no longer the CRLF of the text
    // before it.
    press(&view, { "s", "Return" });
    QCOMPARE(view.text(), QStringLiteral("news\n\ntext"));
}

void TestTextView::clipboardSlicesAreExact()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("a\r\nb\rc\nd"));
    view.setSelStart(1);
    // The range 1 to 5 starts with a CRLF and has a lone CR in it. Both have to reach the
    // clipboard as they are, with no break turned into another kind.
    view.setSelLength(5);
    QCOMPARE(view.selText(), QStringLiteral("\r\nb\rc"));
    press(&view, { "Ctrl+X" });
    QCOMPARE(clipboard()->text(), QStringLiteral("\r\nb\rc"));
    QCOMPARE(view.text(), QStringLiteral("a\nd"));

    // Pasted breaks stay as they are, whatever Enter would type; one undo takes it back.
    clipboard()->setText(QStringLiteral("1\r2\r\n3\n"));
    view.setSelStart(3);
    press(&view, { "Ctrl+V" });
    QCOMPARE(view.text(), QStringLiteral("a\nd1\r2\r\n3\n"));
    // Seven units went in at 3. Every break keeps its own length, so the caret ends up at 10.
    QCOMPARE(view.selStart(), 10);
    press(&view, { "Ctrl+Z" });
    QCOMPARE(view.text(), QStringLiteral("a\nd"));
}

void TestTextView::shortcutKeys_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("reserve");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("windowGetsIt");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<qsizetype>("expectedLength");
    QTest::addColumn<QString>("expectedClipboard");

    const QString text = QStringLiteral("ab\r\ncd");
    const QString zz = QStringLiteral("zz");
    // What setSelStart(1) and setSelLength(3) select in this text. The rows that copy or cut
    // expect it on the clipboard; the others expect the "zz" that was put there first, which a cut
    // or copy done by mistake would replace.
    const QString slice = QStringLiteral("b\r\n");
    QTest::newRow("reserved ctrl+a goes to the window")
        << QKeySequence(Qt::CTRL | Qt::Key_A) << true << false << qsizetype(0) << true << text << qsizetype(0) << zz;
    QTest::newRow("reserved f1 goes to the window")
        << QKeySequence(Qt::Key_F1) << true << false << qsizetype(0) << true << text << qsizetype(0) << zz;
    QTest::newRow("reserved f11 goes to the window")
        << QKeySequence(Qt::Key_F11) << true << false << qsizetype(3) << true << text << qsizetype(3) << zz;
    QTest::newRow("reserved f12 goes to the window, locked")
        << QKeySequence(Qt::Key_F12) << true << true << qsizetype(0) << true << text << qsizetype(0) << zz;
    // Ctrl+A selects all six units here. The window has an action with the same key, and it must
    // not fire as well.
    QTest::newRow("ctrl+a not reserved stays here")
        << QKeySequence(Qt::CTRL | Qt::Key_A) << false << false << qsizetype(0) << false << text << qsizetype(6) << zz;
    QTest::newRow("alt+letter goes to the window, as a menu's access key")
        << QKeySequence(Qt::ALT | Qt::Key_F) << false << false << qsizetype(0) << true << text << qsizetype(0) << zz;
    QTest::newRow("ctrl+z stays here") << QKeySequence(Qt::CTRL | Qt::Key_Z) << true << false << qsizetype(0) << false
                                       << text << qsizetype(0) << zz;
    QTest::newRow("ctrl+x cuts here, once") << QKeySequence(Qt::CTRL | Qt::Key_X) << true << false << qsizetype(3)
                                            << false << QStringLiteral("acd") << qsizetype(0) << slice;
    QTest::newRow("ctrl+c copies here") << QKeySequence(Qt::CTRL | Qt::Key_C) << true << false << qsizetype(3) << false
                                        << text << qsizetype(3) << slice;
    QTest::newRow("ctrl+v pastes here, once") << QKeySequence(Qt::CTRL | Qt::Key_V) << true << false << qsizetype(3)
                                              << false << QStringLiteral("azzcd") << qsizetype(0) << zz;
    QTest::newRow("locked ctrl+x does nothing")
        << QKeySequence(Qt::CTRL | Qt::Key_X) << true << true << qsizetype(3) << false << text << qsizetype(3) << zz;
    QTest::newRow("locked ctrl+c copies here")
        << QKeySequence(Qt::CTRL | Qt::Key_C) << true << true << qsizetype(3) << false << text << qsizetype(3) << slice;
    QTest::newRow("locked ctrl+v does nothing")
        << QKeySequence(Qt::CTRL | Qt::Key_V) << true << true << qsizetype(3) << false << text << qsizetype(3) << zz;
}

// The window has an action on the very key the view might use. Which of the two gets the key is
// seen from the action's counter, from the text, from the selection's length and from the
// clipboard.
void TestTextView::shortcutKeys()
{
    QFETCH(QKeySequence, key);
    QFETCH(bool, reserve);
    QFETCH(bool, locked);
    QFETCH(qsizetype, length);
    QFETCH(bool, windowGetsIt);
    QFETCH(QString, expectedText);
    QFETCH(qsizetype, expectedLength);
    QFETCH(QString, expectedClipboard);

    ShownView shown;
    auto *action = new QAction(&shown.window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    shown.window.addAction(action);
    int fired = 0;
    connect(action, &QAction::triggered, &shown.window, [&fired] { ++fired; });
    TextView &view = *shown.view;
    if (reserve) {
        view.setReservedShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::Key_F1),
            QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F12) });
    }
    // Qt lets a window's shortcuts fire just while the window is active, so without waiting for
    // that the counter could stay at 0 for the wrong reason.
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    view.setFocus();
    QVERIFY(view.hasFocus());

    view.setText(QStringLiteral("ab\r\ncd"));
    view.setLocked(locked);
    view.setSelStart(1);
    view.setSelLength(length);
    clipboard()->setText(QStringLiteral("zz"));

    // keyClick() first offers the key as a ShortcutOverride event. If the view accepts that, the
    // key comes to it as a key press; if not, the shortcut takes it and the view gets no key
    // press.
    QTest::keyClick(&view, key[0].key(), key[0].keyboardModifiers());
    // Together with the text this shows that the key was acted on once: a paste done by both sides
    // would either count here or leave "zz" in the text twice.
    QCOMPARE(fired, windowGetsIt ? 1 : 0);
    QCOMPARE(view.text(), expectedText);
    QCOMPARE(view.selLength(), expectedLength);
    QCOMPARE(clipboard()->text(), expectedClipboard);
}

// Fills a view with a line of short words and a line without spaces, then walks the rows on screen
// and checks that they join up with no gap or overlap and break where they should.
void TestTextView::wrapsAtWordsOrAnywhere()
{
    ShownView shown;
    TextView &view = *shown.view;
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    const QString unbroken(400, u'x');
    view.setText(words + QStringLiteral("\r\n") + unbroken);

    const QList<TextView::DisplayLine> rows = view.visibleLines();
    // The CRLF between the two lines belongs to no row, so the second line starts two units after
    // the end of the first.
    const qsizetype secondLine = words.size() + 2;
    // Where the next row has to start. It moves on by each row's length, and at the end of the
    // words it jumps over the break.
    qsizetype expectedStart = 0;
    int wordRows = 0;
    int unbrokenRows = 0;
    for (const TextView::DisplayLine &row : rows) {
        // Each row starts where the one before ended, or after the line break.
        if (expectedStart == words.size())
            expectedStart = secondLine;
        QCOMPARE(row.start, expectedStart);
        if (row.start < words.size()) {
            ++wordRows;
            // A wrapped row of words ends after a whole word and its space.
            QVERIFY2(row.start + row.length == words.size() || words[row.start + row.length - 1] == u' ',
                qPrintable(words.mid(row.start, row.length)));
            QVERIFY(row.start == 0 || words[row.start - 1] == u' ');
        } else {
            ++unbrokenRows;
        }
        QVERIFY2(row.right <= view.viewport()->width(), "no row is wider than the view");
        expectedStart = row.start + row.length;
    }
    // Without these two the checks above would also pass if nothing had wrapped at all.
    QVERIFY(wordRows > 1);
    QVERIFY(unbrokenRows > 1);
    // The rows on screen have to reach the end of the text, so the window must be large enough to
    // show both lines in full.
    QCOMPARE(rows.back().start + rows.back().length, secondLine + unbroken.size());
}

void TestTextView::alignmentAppliesToWrappedRows_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(TextView::Left);
    QTest::newRow("right") << int(TextView::Right);
    QTest::newRow("centre") << int(TextView::Center);
}

void TestTextView::alignmentAppliesToWrappedRows()
{
    QFETCH(int, alignment);
    ShownView shown;
    TextView &view = *shown.view;
    // Two lines that wrap with a short one between them, in wide and narrow letters, so the rows
    // differ in width and a wrong alignment shows.
    view.setText(QString(300, u'm') + QStringLiteral("\nshort\n") + QString(250, u'i'));
    view.setAlignment(TextView::Alignment(alignment));
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QVERIFY(rows.size() > 4);
    const TextView::DisplayLine &first = rows.front();
    for (const TextView::DisplayLine &row : rows) {
        // Wrapped rows and short lines alike: the same edge, or the same middle.
        switch (alignment) {
        case TextView::Left:
            QCOMPARE(row.left, first.left);
            break;
        case TextView::Right:
            QVERIFY2(std::abs(row.right - first.right) < 1, qPrintable(QString::number(row.right)));
            break;
        default:
            // The sum of the two edges is twice the row's middle, so a difference below 2 means
            // that the middles are less than one pixel apart.
            QVERIFY2(std::abs((row.left + row.right) - (first.left + first.right)) < 2,
                qPrintable(QString::number(row.left)));
        }
    }
    // The short line does move: it is not left-aligned unless asked.
    const auto shortRow = std::find_if(rows.begin(), rows.end(), [](const auto &row) { return row.length == 5; });
    QVERIFY(shortRow != rows.end());
    // The comparison must be false for right and centre. The loop above would also pass if all
    // rows had the same width, and this shows that the short row really starts at another place.
    QCOMPARE(shortRow->left == first.left, alignment == TextView::Left);
}

// Draws more lines than fit and looks for ink at the top and at the bottom of the viewport, so
// that rows left out at the lower edge are noticed.
void TestTextView::drawsDownToTheBottom()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setForeColor(Qt::black);
    // With a plain white background each pixel that is not white counts as ink, whatever the
    // desktop's own colours are.
    view.setBackColor(Qt::white);
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("wwwwwwww\r\n");
    view.setText(text);
    // Text in the last quarter of the viewport, as in the first.
    const QImage image = view.viewport()->grab().toImage();
    // Looks from fromY up to, but not including, toY. The callers take these from the image's
    // height, so the quarters are right even when the image has more pixels than the viewport has
    // units.
    const auto inked = [&image](int fromY, int toY) {
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    return true;
            }
        }
        return false;
    };
    QVERIFY(inked(0, image.height() / 4));
    QVERIFY(inked(image.height() * 3 / 4, image.height()));
}

void TestTextView::rowsFollowUndoAndRedo()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("one\ntwo\r\nthree\rfour"));
    const auto starts = [&view] {
        QList<qsizetype> found;
        for (const TextView::DisplayLine &row : view.visibleLines())
            found.append(row.start);
        return found;
    };
    // The rows before the edit; the same list has to come back once both edits are undone.
    const QList<qsizetype> before = starts();
    QCOMPARE(before, (QList<qsizetype> { 0, 4, 9, 15 }));

    // A paste of lines in the middle line, a typed character, and their undo and redo.
    clipboard()->setText(QStringLiteral("A\nB\n"));
    view.setSelStart(5);
    press(&view, { "Ctrl+V", "x" });
    const QList<qsizetype> edited = starts();
    // The paste of four units at 5 cuts "two" into "tA", "B" and "wo", and the x typed at 9 goes
    // in front of "wo". The line after it, at 9 before, moves on by 4 + 1 to 14, and the last one
    // from 15 to 20.
    QCOMPARE(edited, (QList<qsizetype> { 0, 4, 7, 9, 14, 20 }));
    press(&view, { "Ctrl+Z" });
    // One undo takes back the x alone, which leaves "wo". The length of 2 also shows that a row's
    // length leaves out the CRLF behind it.
    QCOMPARE(view.visibleLines()[3].length, 2);
    press(&view, { "Ctrl+Z" });
    QCOMPARE(starts(), before);
    QCOMPARE(view.visibleLines()[1].length, 3);
    // Two redos, the paste and then the x, as they were two steps. The starts have to match those
    // seen right after the edits.
    press(&view, { "Ctrl+Y", "Ctrl+Y" });
    QCOMPARE(starts(), edited);
    QCOMPARE(view.text(), QStringLiteral("one\ntA\nB\nxwo\r\nthree\rfour"));
}

void TestTextView::scrollBarCoversTheWrappedDocument()
{
    ShownView shown;
    TextView &view = *shown.view;
    // Each line wraps into several rows.
    const QString line
        = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor ");
    QString text;
    for (int i = 0; i < 200; ++i)
        text += line + line + QString::number(i) + QLatin1Char('\n');
    view.setText(text);
    // maximum() plus pageStep() is the number of rows the bar covers, and the checks below read it
    // that way.
    QScrollBar *bar = view.verticalScrollBar();
    // Right away the bar counts a row a line, but for the lines on screen; once wrapped
    // it counts display lines.
    QVERIFY(!view.wrapComplete());
    // There are 201 lines: the 200 that end with an LF and the empty one after the last of them.
    QVERIFY(bar->maximum() + bar->pageStep() >= 201);
    QVERIFY(bar->maximum() + bar->pageStep() < 2 * 201);
    // Lays out the rest of the lines now, so the test need not wait for the view to get there by
    // itself. Each long line takes more than one row, and the bar's count rises past 2 * 201.
    view.completeWrap();
    QVERIFY(view.wrapComplete());
    const int rowsShown = int(view.visibleLines().size());
    QVERIFY(bar->maximum() + bar->pageStep() > 2 * 201);

    // At the bottom of the bar, the end of the text is on screen.
    bar->setValue(bar->maximum());
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QCOMPARE(rows.back().start + rows.back().length, text.size());
    // The last page is a full one too, give or take the row that may be cut off at an edge.
    QVERIFY(rows.size() >= rowsShown - 1);

    // Ctrl+End from the top goes there too, and Page Up comes back a page.
    bar->setValue(0);
    press(&view, { "Ctrl+End" });
    QCOMPARE(bar->value(), bar->maximum());
    press(&view, { "PgUp" });
    // Page Up scrolls by exactly a page step from the bottom, where Ctrl+End has put the view.
    QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
}

// Edits and moves in the middle of a line of two million characters. The line is laid out in
// pieces, and none of the keys may show where one piece ends and the next begins.
void TestTextView::longLine()
{
    ShownView shown;
    TextView &view = *shown.view;
    QString line;
    line.reserve(2'000'000);
    while (line.size() < 2'000'000)
        line += QStringLiteral("abcdefg hijk lmnop ");
    const QString text = QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast");
    view.setText(text);
    // Typing keeps the view where it is, with the caret some rows above the bottom.
    view.setSelStart(7 + line.size() / 2);
    // Moves the caret up from where the jump has put it, so that typing there gives the view no
    // reason to scroll.
    press(&view, { "Up", "Up", "Up" });
    const qsizetype middle = view.selStart();
    const qsizetype topRow = view.visibleLines().front().start;
    press(&view, { "x" });
    // If the rows above were counted anew with another result, the same scroll position would show
    // other text and this start would differ.
    QCOMPARE(view.visibleLines().front().start, topRow);
    press(&view, { "y" });
    QString expected = text;
    expected.insert(middle, QStringLiteral("xy"));
    QCOMPARE(view.text(), expected);

    // Home and End stay on the caret's display row, which is on screen.
    press(&view, { "Home" });
    const qsizetype rowStart = view.selStart();
    // Home may go back by a row's length at most. The start of the line is about a million
    // characters away, so the limit of 200 tells the two apart.
    QVERIFY(rowStart <= middle && rowStart > middle - 200);
    press(&view, { "Shift+End" });
    // The caret was at middle + 2 after the two letters; the end of its row has to lie beyond
    // that.
    QVERIFY(view.selStart() + view.selLength() > middle + 2);
    QVERIFY(!view.selText().contains(u'\n'));
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QVERIFY(std::any_of(rows.begin(), rows.end(), [rowStart](const auto &row) { return row.start == rowStart; }));

    // The line is still one line: Down from its last row goes to the next line.
    press(&view, { "Ctrl+Home", "Down", "Ctrl+Z" });
    // One undo has taken back both letters: they were one run of typing, and the moves made since
    // then do not change what it undoes.
    QCOMPARE(view.text(), text);
    // Up goes from the last line to the bottom row of the long one, End to that line's end, and
    // Right over the CRLF to the start of "last", four units before the end of the text.
    press(&view, { "Ctrl+End", "Up", "End", "Right" });
    QCOMPARE(view.selStart(), text.size() - 4);
}

void TestTextView::longLineWrapsAsOneLayout_data()
{
    QTest::addColumn<QString>("line");
    QString words;
    // The numbers and the 0 to 6 extra letters make the words differ in length, so the rows do not
    // break at even distances that might happen to fit the pieces.
    for (int i = 0; words.size() < 120'000; ++i)
        words += QStringLiteral("w%1 lorem ipsum, dolor%2 ").arg(i).arg(QString(i % 7, u'i'));
    // With no space in the line each row has to break in the middle of what counts as one word,
    // which is the other half of the wrap mode.
    QString unbroken;
    for (int i = 0; unbroken.size() < 120'000; ++i)
        unbroken += QChar(u'a' + i % 26);
    // Hebrew words and numbers: a right-to-left line, shaped a piece at a time.
    QString hebrew;
    for (int i = 0; hebrew.size() < 60'000; ++i)
        hebrew += QStringLiteral("\u05E9\u05DC\u05D5\u05DD %1 \u05E2\u05D5\u05DC\u05DD, ").arg(i);
    QTest::newRow("words") << words;
    QTest::newRow("no spaces") << unbroken;
    QTest::newRow("right to left") << hebrew;
}

void TestTextView::longLineWrapsAsOneLayout()
{
    // A long line shows the rows one layout of the whole line has, with no break of its
    // own anywhere: at the top, down across its first pieces, and after a jump far into
    // it, once the idle pass has laid out the rows before.
    QFETCH(QString, line);
    ShownView shown;
    TextView &view = *shown.view;
    const QString head = QStringLiteral("first\r\n");
    view.setText(head + line + QStringLiteral("\r\nlast"));
    // Font and width are those of the view at this moment, as both decide where the rows break.
    QList<qsizetype> expected = rowStartsOfOneLayout(line, view.font(), view.wrapWidth());
    // The layout counted from the start of the line; adding the 7 units of "first" and its CRLF
    // gives positions in the whole text.
    for (qsizetype &start : expected)
        start += head.size();
    QVERIFY(expected.size() > 100);

    // Keeps the rows that belong to the long line, looks up the first of them in the expected list
    // and compares the rest one by one. A break too many or too few shows even when the first row
    // is right. At least four such rows have to be on screen, or there would be little to compare.
    const auto showsExpectedRows = [&](const char *where) {
        const QList<TextView::DisplayLine> rows = view.visibleLines();
        QList<qsizetype> shown;
        for (const TextView::DisplayLine &row : rows) {
            if (row.start >= head.size() && row.start < head.size() + line.size())
                shown.append(row.start);
        }
        QVERIFY2(shown.size() > 3, where);
        const qsizetype first = expected.indexOf(shown.front());
        QVERIFY2(first >= 0, qPrintable(QStringLiteral("%1: row at %2").arg(where).arg(shown.front())));
        QCOMPARE(shown, expected.mid(first, shown.size()));
    };
    showsExpectedRows("top");
    // Goes down the line step by step, so that the stretches on screen cover several places where
    // one piece follows another.
    for (const qsizetype at : { 2040, 4100, 6150, 8190, 16400 }) {
        view.setSelStart(head.size() + at);
        showsExpectedRows(qPrintable(QStringLiteral("caret at %1").arg(at)));
        // Home goes to the start of the caret's row of the one layout.
        press(&view, { "Home" });
        // upper_bound() finds the first row that starts after the caret, and the row before it
        // holds the caret. With starts at 7, 50 and 93 and the caret at 60 it finds 93, so Home
        // has to go to 50.
        QCOMPARE(view.selStart(), *std::prev(std::upper_bound(expected.begin(), expected.end(), head.size() + at)));
    }

    view.setSelStart(head.size() + line.size() / 2);
    view.completeWrap();
    showsExpectedRows("after a jump to the middle");
    QScrollBar *bar = view.verticalScrollBar();
    // The 2 stands for the lines "first" and "last", which take one row each.
    QCOMPARE(bar->maximum() + bar->pageStep(), expected.size() + 2);
    view.setSelStart(head.size() + line.size() - 10);
    showsExpectedRows("near the end");
}

void TestTextView::longLineRowsFollowEdits()
{
    // Typing, Backspace, a paste and a deleted stretch across pieces at random places in
    // a long line, and Enter that cuts it in two; then the first word of row after row
    // cut short, which pulls it up into the row before, at the start of a piece too.
    // After each edit, once laid out, the rows on screen and the scroll bar's count are
    // those of one layout of each line.
    ShownView shown;
    TextView &view = *shown.view;
    QString text;
    for (int i = 0; text.size() < 40'000; ++i)
        text += QStringLiteral("a%1 bb cccc ddddddd ").arg(i);
    view.setText(text);
    // Cuts the text into lines and lays each out on its own, as the view has to. It gives the
    // start of every row and puts their number into total.
    const auto expectedRows = [&view, &text](qsizetype *total) {
        QList<qsizetype> expected;
        *total = 0;
        // The test is <= so that a text that ends with a CRLF still gets its empty last line,
        // which starts at text.size().
        for (qsizetype start = 0; start <= text.size();) {
            const qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
            // CRLF is the one break to look for: the text starts without a break, so Enter types
            // CRLF, and what is pasted has no break in it.
            const qsizetype length = (end < 0 ? text.size() : end) - start;
            const QList<qsizetype> rows = rowStartsOfOneLayout(text.mid(start, length), view.font(), view.wrapWidth());
            *total += std::max<qsizetype>(1, rows.size());
            for (const qsizetype row : rows)
                expected.append(start + row);
            if (end < 0)
                break;
            start = end + 2;
        }
        return expected;
    };
    // Finishes the wrapping first, so that the view's rows and the bar's count are final, and then
    // compares both with expectedRows(). A check that fails in here leaves just the lambda, which
    // is why the loops test for it.
    const auto showsExpectedRows = [&](int step) {
        QCOMPARE(view.text(), text);
        view.completeWrap();
        qsizetype total = 0;
        const QList<qsizetype> expected = expectedRows(&total);
        const QList<TextView::DisplayLine> rows = view.visibleLines();
        // Finds where the screen starts in the expected list. If the first row starts at a place
        // that is no row of the one layout, the look-up gives -1 and the test fails.
        const qsizetype first = expected.indexOf(rows.front().start);
        QVERIFY2(first >= 0, qPrintable(QStringLiteral("step %1: a row at %2").arg(step).arg(rows.front().start)));
        for (qsizetype i = 0; i < rows.size() && first + i < expected.size(); ++i)
            QCOMPARE(rows[i].start, expected[first + i]);
        QScrollBar *bar = view.verticalScrollBar();
        // If all rows fit on one page the bar's maximum is 0, and the sum is then the page step
        // and not the smaller number of rows.
        QCOMPARE(qsizetype(bar->maximum() + bar->pageStep()), std::max<qsizetype>(total, bar->pageStep()));
    };

    QRandomGenerator random(77);
    for (int step = 0; step < 40; ++step) {
        const qsizetype at = random.bounded(int(text.size()) + 1);
        view.setSelStart(caretFor(text, at));
        // Read back from the view, so that the model is edited where the caret really is.
        const qsizetype caret = view.selStart();
        switch (random.bounded(5)) {
        case 0:
            press(&view, { "x", "y" });
            text.insert(caret, QStringLiteral("xy"));
            break;
        case 1:
            press(&view, { "Backspace" });
            text.remove(caret - (caret > 0 ? 1 : 0), caret > 0 ? 1 : 0);
            break;
        case 2: {
            // At most 3000 characters, and no more than the text still has after the caret.
            const qsizetype length = std::min<qsizetype>(text.size() - caret, 1 + random.bounded(3000));
            view.setSelLength(length);
            press(&view, { "Delete" });
            text.remove(caret, length);
            break;
        }
        case 3:
            // A word of 1500 letters is much wider than a row, so it breaks inside, and the text
            // behind it moves on by many rows at once.
            clipboard()->setText(QString(1500, u'p') + QStringLiteral(" q"));
            press(&view, { "Ctrl+V" });
            text.insert(caret, clipboard()->text());
            break;
        default:
            // Just the steps 3, 13, 23 and 33 can press Enter, so at most four breaks go in and
            // the lines stay long.
            if (step % 10 == 3) {
                press(&view, { "Return" });
                text.insert(caret, QStringLiteral("\r\n"));
            }
        }
        showsExpectedRows(step);
        if (QTest::currentTestFailed())
            return;
    }

    // Row after row from the 2000th character on, over some pieces' starts.
    for (int step = 0; step < 60; ++step) {
        qsizetype total = 0;
        const QList<qsizetype> expected = expectedRows(&total);
        // The row that is step places after the first row starting at 2000 or later. The list is
        // made anew each time, because every cut can move the rows after it.
        const qsizetype row = *(std::lower_bound(expected.begin(), expected.end(), qsizetype(2000)) + step);
        // All but the first letter of the row's first word: it may now fit on the row
        // before, and the edit falls after the start of the row.
        const qsizetype cut = text.indexOf(u' ', row) - row - 1;
        // For a row that starts with "cccc" the next space is at row + 4, so cut is 3: the
        // selection covers the last three letters and the first one stays.
        view.setSelStart(row + 1);
        view.setSelLength(cut);
        press(&view, { "Delete" });
        text.remove(row + 1, cut);
        // Counts on from 100, so that a failure message tells this loop's steps from those of the
        // random edits above.
        showsExpectedRows(100 + step);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestTextView::caretStaysOnScreenAfterResize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontGrowth");
    QTest::newRow("narrower") << QSize(160, 240) << 0;
    QTest::newRow("shorter") << QSize(320, 60) << 0;
    QTest::newRow("larger font") << QSize(320, 240) << 8;
}

// Puts the caret on the last visible row, then makes the window narrower or shorter or the font
// larger. In each case that row would drop out of view unless the view scrolled after it.
void TestTextView::caretStaysOnScreenAfterResize()
{
    QFETCH(QSize, size);
    QFETCH(int, fontGrowth);
    ShownView shown;
    TextView &view = *shown.view;
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line %1 with words that wrap when the view is narrow\n").arg(i);
    view.setText(text);
    // The caret on the last row on screen, some way down the text.
    view.setSelStart(text.indexOf(QStringLiteral("line 20 ")));
    const QList<TextView::DisplayLine> before = view.visibleLines();
    view.setSelStart(before.back().start + 2);
    const qsizetype caret = view.selStart();
    // Lets events that are still waiting be handled, so that the caret is seen to be on screen
    // before the change and the check after it means something.
    QTest::qWait(0);
    QVERIFY(!view.characterRect(caret).isEmpty());

    if (fontGrowth > 0) {
        QFont larger = view.font();
        larger.setPointSize(larger.pointSize() + fontGrowth);
        view.setFont(larger);
    }
    shown.window.resize(size);
    QTest::qWait(0);
    QCOMPARE(view.selStart(), caret);
    // characterRect() gives an empty box for a position that is not on screen.
    QVERIFY2(!view.characterRect(caret).isEmpty(), "the caret is on screen");
}

void TestTextView::mouseSelects()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("alpha beta\r\ngamma\ndelta"));
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QCOMPARE(rows.size(), 3);
    const int rowHeight = view.fontMetrics().height();
    // The vertical middle of the second row. This works because the view stands at the top and
    // none of the three short lines wraps, so row i starts at i times the row height.
    const QPoint secondRow(int(rows[1].left) + 1, rowHeight + rowHeight / 2);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, secondRow);
    QCOMPARE(view.selStart(), 12);
    QCOMPARE(view.selLength(), 0);
    // Shift keeps the anchor at 12 and moves the other end to 18, the start of "delta", so the LF
    // at 17 is in the selection.
    QTest::mouseClick(
        view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(secondRow.x(), rowHeight * 2 + rowHeight / 2));
    QCOMPARE(view.selText(), QStringLiteral("gamma\n"));

    // A double click selects the word, a third click the line with its break.
    const QPoint beta(int(rows[0].right) - 2, rowHeight / 2);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, beta);
    QCOMPARE(view.selText(), QStringLiteral("beta"));
    // A press at the same place soon after a double click counts as a third click, so nothing that
    // takes time may come between the two.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, beta);
    QCOMPARE(view.selText(), QStringLiteral("alpha beta\r\n"));

    // Dragging selects from where the button went down.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(int(rows[0].left) + 1, rowHeight / 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(secondRow), view.viewport()->mapToGlobal(QPointF(secondRow)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    // The drag began at 0 and ended at 12, the start of "gamma", so the selection has the whole
    // CRLF in it.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, secondRow);
    QCOMPARE(view.selText(), QStringLiteral("alpha beta\r\n"));

    // A click on the selection, without a drag, places the caret there.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointAt(view, 3));
    // A press inside a selection might begin a drag, so it cannot drop the selection yet. The
    // release without a move places the caret.
    QCOMPARE(view.selStart(), 3);
    QCOMPARE(view.selLength(), 0);
}

void TestTextView::inputMethodCommits()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("ab\r\ncd"));
    view.setSelStart(5);

    // Text that is still being composed is shown but is not part of text() until it is committed.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(&view, &composing);
    QCOMPARE(view.text(), QStringLiteral("ab\r\ncd"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u4F60"));
    QApplication::sendEvent(&view, &committed);
    QCOMPARE(view.text(), QStringLiteral("ab\r\nc\u4F60d"));
    QCOMPARE(view.selStart(), 6);

    // Asked about the caret's line, the view answers in that line's terms.
    QCOMPARE(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("c\u4F60d"));
    // The caret is at 6 in the text and its line starts at 4, so the answer is 2.
    QCOMPARE(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    QVERIFY(view.inputMethodQuery(Qt::ImEnabled).toBool());
    QVERIFY(view.inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());

    // A commit that replaces text before the caret, as dead keys and compose do.
    QInputMethodEvent replacing;
    // The replacement counts from the caret: start -1 with length 1 is the character at 5, which
    // the commit then replaces.
    replacing.setCommitString(QStringLiteral("\u00E9"), -1, 1);
    QApplication::sendEvent(&view, &replacing);
    QCOMPARE(view.text(), QStringLiteral("ab\r\nc\u00E9d"));
}

void TestTextView::inputMethodAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("anchor");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QString>("surrounding");
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<int>("anchorAt");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The lines start at 0, 4 and 10. A caret at 6 is therefore at 2 in "cd ef", while the text
    // before it goes back over the CRLF to the start.
    const QString lines = QStringLiteral("ab\r\ncd ef\ngh");
    const qsizetype reach = TextView::inputMethodReach;
    // Three times the reach, so that around the middle the stretch ends on both sides before the
    // line does.
    const QString longLine = QString(3 * reach, u'a') + QStringLiteral("\nz");
    // The pair is at 0 and 1. With the caret at reach + 1 the stretch would start at 1, inside the
    // pair, so it starts at 2 instead. The caret is then at reach - 1 in it, and 2 * reach - 1
    // letters are told.
    const QString paired = QStringLiteral("\U0001F600") + QString(2 * reach, u'b');

    QTest::newRow("caret mid-line") << lines << qsizetype(6) << qsizetype(6) << QStringLiteral("cd ef") << 2 << 2
                                    << QString() << QStringLiteral("ab\r\ncd") << QStringLiteral(" ef\ngh");
    // The caret is at the front of this selection: anchor 9 and caret 6 become 5 and 2 in the
    // line's terms.
    QTest::newRow("selection in the line")
        << lines << qsizetype(9) << qsizetype(6) << QStringLiteral("cd ef") << 2 << 5 << QStringLiteral(" ef")
        << QStringLiteral("ab\r\ncd") << QStringLiteral(" ef\ngh");
    // The anchor at 1 lies in the line before, outside the stretch. It is given as 0, and the
    // selection told is just the part in this line, "cd", though more is selected.
    QTest::newRow("selection from the line before")
        << lines << qsizetype(1) << qsizetype(6) << QStringLiteral("cd ef") << 2 << 0 << QStringLiteral("cd")
        << QStringLiteral("ab\r\ncd") << QStringLiteral(" ef\ngh");
    // The reach on either side of the caret makes a stretch of 2 * reach with the caret in its
    // middle.
    QTest::newRow("mid long line") << longLine << qsizetype(2 * reach) << qsizetype(2 * reach)
                                   << QString(2 * reach, u'a') << int(reach) << int(reach) << QString()
                                   << QString(reach, u'a') << QString(reach, u'a');
    QTest::newRow("near the start of a long line")
        << longLine << qsizetype(10) << qsizetype(10) << QString(reach + 10, u'a') << 10 << 10 << QString()
        << QString(10, u'a') << QString(reach, u'a');
    // The stretch ends with the line, so it has one reach of text, all of it before the caret. The
    // text after the caret goes on over the LF.
    QTest::newRow("end of a long line") << longLine << qsizetype(3 * reach) << qsizetype(3 * reach)
                                        << QString(reach, u'a') << int(reach) << int(reach) << QString()
                                        << QString(reach, u'a') << QStringLiteral("\nz");
    // The stretch would start between the halves of the pair: it starts after it.
    QTest::newRow("pair at the stretch's edge")
        << paired << qsizetype(reach + 1) << qsizetype(reach + 1) << QString(2 * reach - 1, u'b') << int(reach - 1)
        << int(reach - 1) << QString() << QString(reach - 1, u'b') << QString(reach, u'b');
}

// Input methods hear about a bounded stretch of the caret's line, the positions in its
// terms; before and after the caret cross line breaks, as in Qt's own text fields.
void TestTextView::inputMethodAnswers()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, anchor);
    QFETCH(qsizetype, caret);

    ShownView shown;
    TextView &view = *shown.view;
    view.setText(text);
    view.setSelStart(anchor);
    // setSelLength() puts the caret at the far end of the selection, so this covers the rows with
    // the caret after the anchor.
    if (caret > anchor)
        view.setSelLength(caret - anchor);
    // A caret before the anchor is reached with Shift+Left.
    while (view.caretPosition() > caret)
        QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(view.caretPosition(), caret);

    // QTEST() compares with the column of that name, so these columns need no QFETCH of their own.
    QTEST(view.inputMethodQuery(Qt::ImSurroundingText).toString(), "surrounding");
    QTEST(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), "cursorAt");
    QTEST(view.inputMethodQuery(Qt::ImAnchorPosition).toInt(), "anchorAt");
    QTEST(view.inputMethodQuery(Qt::ImCurrentSelection).toString(), "selection");
    QTEST(view.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), "before");
    QTEST(view.inputMethodQuery(Qt::ImTextAfterCursor).toString(), "after");
    QVERIFY(view.inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhMultiLine);

    // The caret's rectangle is where the caret is drawn, in the view's coordinates.
    const QRect box = view.characterRect(caret).translated(view.viewport()->pos());
    // The input method event goes to the view, so this answer counts from the view's corner, while
    // characterRect() counts from the viewport's. The box above is shifted for that reason.
    const QRect cursor = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QCOMPARE(cursor.top(), box.top());
    QVERIFY2(std::abs(cursor.left() - box.left()) <= 1, qPrintable(QString::number(cursor.left())));

    QVERIFY(view.inputMethodQuery(Qt::ImEnabled).toBool());
    // A locked view both answers that input is off and clears the widget attribute; unlocking has
    // to set the attribute again.
    view.setLocked(true);
    QVERIFY(!view.inputMethodQuery(Qt::ImEnabled).toBool());
    QVERIFY(!view.testAttribute(Qt::WA_InputMethodEnabled));
    view.setLocked(false);
    QVERIFY(view.testAttribute(Qt::WA_InputMethodEnabled));
}

void TestTextView::inputMethodReplaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<int>("replacementStart");
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("caret");

    // The CRLF is at 4 and 5, "ef" starts at 6.
    const QString text = QStringLiteral("abcd\r\nef");
    QTest::newRow("the character before, as a dead key")
        << text << qsizetype(2) << qsizetype(0) << -1 << 1 << QStringLiteral("\u00E9")
        << QStringLiteral("a\u00E9cd\r\nef") << qsizetype(2);
    // From the caret at 3, -2 and 2 name the units 1 and 2. An empty commit just takes them out,
    // and the caret moves back with them to 1.
    QTest::newRow("text before taken out")
        << text << qsizetype(3) << qsizetype(0) << -2 << 2 << QString() << QStringLiteral("ad\r\nef") << qsizetype(1);
    // Start 1 from the caret at 1 names the units 2 and 3, so "cd" becomes X. Nothing in front of
    // the caret changes, and it stays at 1.
    QTest::newRow("text after the caret, which stays")
        << text << qsizetype(1) << qsizetype(0) << 1 << 2 << QStringLiteral("X") << QStringLiteral("abX\r\nef")
        << qsizetype(1);
    // The range covers CR and LF together, so the CRLF becomes a single LF and the caret goes from
    // 6 to 5.
    QTest::newRow("a crlf before the caret as one")
        << text << qsizetype(6) << qsizetype(0) << -2 << 2 << QStringLiteral("\n") << QStringLiteral("abcd\nef")
        << qsizetype(5);
    // The selection goes first; the replacement counts from where it started.
    QTest::newRow("over a selection") << text << qsizetype(2) << qsizetype(2) << -1 << 1 << QStringLiteral("X")
                                      << QStringLiteral("aX\r\nef") << qsizetype(2);
    // Five units go in at 4 and the caret ends at 9. Enter would type one kind of break here, but
    // the commit's CR and CRLF stay as they came.
    QTest::newRow("breaks in the commit kept")
        << text << qsizetype(4) << qsizetype(0) << 0 << 0 << QStringLiteral("x\ry\r\n")
        << QStringLiteral("abcdx\ry\r\n\r\nef") << qsizetype(9);
}

// Sends one commit that takes out the selection, replaces a range near the caret and puts in new
// text. These may be three changes to the text, but they have to be a single undo step.
void TestTextView::inputMethodReplaces()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, selStart);
    QFETCH(qsizetype, selLength);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, commit);

    ShownView shown;
    TextView &view = *shown.view;
    view.setText(text);
    view.setSelStart(selStart);
    view.setSelLength(selLength);
    QInputMethodEvent event;
    event.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(&view, &event);
    QTEST(view.text(), "expected");
    QTEST(view.selStart(), "caret");
    QCOMPARE(view.selLength(), 0);
    // One undo step takes it all back.
    press(&view, { "Ctrl+Z" });
    QCOMPARE(view.text(), text);
}

// A selection an input method sets counts from the start of the stretch it was told.
void TestTextView::inputMethodSelectsInTheStretchItWasTold()
{
    ShownView shown;
    TextView &view = *shown.view;
    const QString text = QStringLiteral("x\n") + QString(3 * TextView::inputMethodReach, u'a');
    view.setText(text);
    // The line starts at 2, and the caret goes 2 * reach into it, far enough for the stretch to
    // start inside the line and not at its beginning.
    view.setSelStart(2 + 2 * TextView::inputMethodReach);
    // The caret's place in the text less its place in the stretch gives where the stretch starts.
    // With a reach of text before the caret, that is 2 + reach.
    const qsizetype stretchStart = view.caretPosition() - view.inputMethodQuery(Qt::ImCursorPosition).toInt();
    // The attribute asks for 3 characters from 5 on. Counted from the start of the line or of the
    // text, it would select somewhere else.
    QInputMethodEvent event(QString(), { { QInputMethodEvent::Selection, 5, 3, {} } });
    QApplication::sendEvent(&view, &event);
    QCOMPARE(view.selStart(), stretchStart + 5);
    QCOMPARE(view.selLength(), 3);
    QCOMPARE(view.text(), text);
}

// While text is composed, the caret an input method is told about is where it put the
// caret in that text, so that its candidate window follows; the text is drawn in the
// formats it gives.
void TestTextView::inputMethodComposedTextShowsAsTold()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("ab\ncd"));
    view.setSelStart(4);
    const int plain = view.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    // Each call composes the same four letters anew with the caret after the given number of them,
    // and gives the left edge of the caret the input method is told about.
    const auto composing = [&view](int caret) {
        QInputMethodEvent event(QStringLiteral("wwww"), { { QInputMethodEvent::Cursor, caret, 1, {} } });
        QApplication::sendEvent(&view, &event);
        return view.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    // A caret after two of the four letters has to be as far to the right as two letters are wide,
    // give or take a pixel of rounding.
    const int width = view.fontMetrics().horizontalAdvance(QStringLiteral("ww"));
    QVERIFY2(std::abs(composing(2) - (plain + width)) <= 1, qPrintable(QString::number(composing(2) - plain)));
    QCOMPARE(composing(0), plain);
    QCOMPARE(view.text(), QStringLiteral("ab\ncd"));

    // Taken while the same four letters are composed with the caret at 0, so that the underline is
    // what the next picture adds.
    const QImage unformatted = view.viewport()->grab().toImage();
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QInputMethodEvent formatted(QStringLiteral("wwww"),
        { { QInputMethodEvent::Cursor, 0, 1, {} }, { QInputMethodEvent::TextFormat, 1, 2, underlined } });
    QApplication::sendEvent(&view, &formatted);
    QVERIFY(view.viewport()->grab().toImage() != unformatted);
}

void TestTextView::dropsFromOutside_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("selected"); // from the start, at the time of the drop
    QTest::addColumn<qsizetype>("dropAt");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("expected");

    // The CRLF is at 1 and 2, the CR at 4, the LF at 6, and the text ends at 8.
    const QString mixed = QStringLiteral("a\r\nb\rc\nd");
    QTest::newRow("lf into mixed text") << mixed << qsizetype(0) << qsizetype(3) << QStringLiteral("x\ny") << false
                                        << QStringLiteral("a\r\nx\nyb\rc\nd");
    QTest::newRow("every kind of break kept") << mixed << qsizetype(0) << qsizetype(8) << QStringLiteral("\r\n\r\n\r")
                                              << false << QStringLiteral("a\r\nb\rc\nd\r\n\r\n\r");
    // Position 1 is the end of the first line, so the text has to go in before the CRLF and not
    // after it.
    QTest::newRow("at the end of a line")
        << mixed << qsizetype(0) << qsizetype(1) << QStringLiteral("zz") << false << QStringLiteral("azz\r\nb\rc\nd");
    // Qt's text fields put a drop where it falls, leaving the selection's text alone.
    QTest::newRow("beside a selection") << mixed << qsizetype(3) << qsizetype(5) << QStringLiteral("q") << false
                                        << QStringLiteral("a\r\nb\rqc\nd");
    QTest::newRow("refused while locked")
        << mixed << qsizetype(0) << qsizetype(3) << QStringLiteral("x") << true << mixed;
}

void TestTextView::dropsFromOutside()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, selected);
    QFETCH(qsizetype, dropAt);
    QFETCH(QString, dropped);
    QFETCH(bool, locked);
    QFETCH(QString, expected);

    ShownView shown;
    TextView &view = *shown.view;
    view.setText(text);
    // setText() leaves the caret at 0, so the selection covers the first selected units of the
    // text.
    view.setSelLength(selected);
    view.setLocked(locked);
    QMimeData data;
    data.setText(dropped);
    // A locked view has to turn the drag away as well as leave the text alone, so that the program
    // it came from learns that nothing was taken.
    QCOMPARE(dropOn(view, pointAt(view, dropAt), data, Qt::CopyAction), !locked);
    QCOMPARE(view.text(), expected);
    if (locked)
        return;
    // The caret ends behind the dropped text with nothing selected, also in the row that had a
    // selection before.
    QCOMPARE(view.selStart(), dropAt + dropped.size());
    QCOMPARE(view.selLength(), 0);
    press(&view, { "Ctrl+Z" });
    QCOMPARE(view.text(), text);
}

void TestTextView::dragsOutAndWithin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<qsizetype>("dropAt"); // -1: in another program
    QTest::addColumn<Qt::DropAction>("elsewhere"); // what that program did
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("caret");

    // The words start at 0, 6 and 11, and the text ends at 16.
    const QString words = QStringLiteral("alpha beta gamma");
    // The CRLF is at 3 and 4 and the LF at 8, so the lines start at 0, 5 and 9 and the text ends
    // at 14.
    const QString lines = QStringLiteral("one\r\ntwo\nthree");
    const auto none = Qt::IgnoreAction;
    // "beta " is taken from 6 to 11 and dropped at 16. With it gone the place to drop is 16 - 5 =
    // 11, and the caret ends behind the text at 16.
    QTest::newRow("moved forward") << words << qsizetype(6) << qsizetype(5) << qsizetype(16) << none << false << false
                                   << QStringLiteral("alpha gammabeta ") << qsizetype(16);
    QTest::newRow("moved back") << words << qsizetype(11) << qsizetype(5) << qsizetype(0) << none << false << false
                                << QStringLiteral("gammaalpha beta ") << qsizetype(5);
    // Once the first five units are out, the drop at 14 goes to 9. The CRLF travels with its line
    // and now ends the text.
    QTest::newRow("lines moved with their breaks")
        << lines << qsizetype(0) << qsizetype(5) << qsizetype(14) << none << false << false
        << QStringLiteral("two\nthreeone\r\n") << qsizetype(14);
    QTest::newRow("ctrl copies") << words << qsizetype(6) << qsizetype(4) << qsizetype(0) << none << true << false
                                 << QStringLiteral("betaalpha beta gamma") << qsizetype(4);
    // A drop between 6 and 11 has no place outside the text being moved, so nothing changes and
    // the caret stays at the selection's end.
    QTest::newRow("dropped inside itself")
        << words << qsizetype(6) << qsizetype(5) << qsizetype(8) << none << false << false << words << qsizetype(11);
    QTest::newRow("copied inside itself")
        << words << qsizetype(6) << qsizetype(5) << qsizetype(8) << none << true << false << words << qsizetype(11);
    // The other program reports a move, so the view has to take out "two", the LF and "th" itself,
    // which joins "one" and its CRLF with "ree".
    QTest::newRow("moved to another program")
        << lines << qsizetype(5) << qsizetype(6) << qsizetype(-1) << Qt::MoveAction << false << false
        << QStringLiteral("one\r\nree") << qsizetype(5);
    QTest::newRow("copied to another program") << lines << qsizetype(5) << qsizetype(6) << qsizetype(-1)
                                               << Qt::CopyAction << false << false << lines << qsizetype(11);
    // A locked view still gives its text away, but offers just a copy.
    QTest::newRow("locked: copied out") << lines << qsizetype(5) << qsizetype(6) << qsizetype(-1) << Qt::CopyAction
                                        << false << true << lines << qsizetype(11);
    QTest::newRow("locked: no drop on itself")
        << words << qsizetype(6) << qsizetype(5) << qsizetype(0) << none << false << true << words << qsizetype(11);
}

// Pressing on the selection and dragging offers its exact text; a drop back on the
// view moves it (copies it with Ctrl) as one undo step.
void TestTextView::dragsOutAndWithin()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, selStart);
    QFETCH(qsizetype, selLength);
    QFETCH(qsizetype, dropAt);
    QFETCH(bool, locked);

    ShownView shown;
    TextView &view = *shown.view;
    view.setText(text);
    view.setSelStart(selStart);
    view.setSelLength(selLength);
    view.setLocked(locked);
    QFETCH(Qt::DropAction, elsewhere);
    QFETCH(bool, copy);
    // Empties what the row before has left, above all dropAt, which is set below just for drops on
    // this view.
    dragScript = {};
    dragScript.view = &view;
    if (dropAt >= 0)
        dragScript.dropAt = pointAt(view, dropAt);
    dragScript.elsewhere = elsewhere;
    dragScript.copy = copy;
    // The view runs this in place of a real drag, which would wait for the desktop and for a mouse
    // that the test does not have.
    TextView::setDragRunner(runScriptedDrag);

    const QPoint onSelection = pointAt(view, selStart + 1);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, onSelection);
    QCOMPARE(view.selLength(), selLength); // pressing on the selection keeps it
    // Qt counts a press and move as a drag once the mouse has gone startDragDistance(), so one
    // pixel more starts it. The whole scripted drag runs while this event is handled.
    dragMouseTo(view.viewport(), onSelection + QPoint(QApplication::startDragDistance() + 1, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, onSelection);
    // The runner is set for all views, so it is taken away before the checks, where a failure
    // would leave the function early.
    TextView::setDragRunner(nullptr);

    QCOMPARE(dragScript.offered, text.mid(selStart, selLength));
    // A move would take the text out of the view, so it is not offered while the view is locked.
    QCOMPARE(dragScript.actions, locked ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    QTEST(view.text(), "expected");
    QTEST(view.caretPosition(), "caret");
    // A drag that changed nothing left no step to take back. In the other rows a single undo has
    // to bring back both the text taken out and the text put in.
    if (view.text() != text) {
        press(&view, { "Ctrl+Z" });
        QCOMPARE(view.text(), text);
    }
}

void TestTextView::dropCaretShowsWhileOver()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("alpha beta\ngamma"));
    // The picture the later ones are compared with, pixel by pixel.
    const QImage before = view.viewport()->grab().toImage();
    QMimeData data;
    data.setText(QStringLiteral("x"));

    // Over the view, the drop caret is drawn at the place a drop would go, and there only.
    const QRect box = view.characterRect(13);
    QDragEnterEvent enter(pointAt(view, 13), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    const QImage over = view.viewport()->grab().toImage();
    // Grows to the smallest rectangle that holds every pixel that differs from the first picture.
    QRect changed;
    for (int y = 0; y < over.height(); ++y) {
        for (int x = 0; x < over.width(); ++x) {
            if (over.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!changed.isNull());
    // The adjusted box reaches from 2 pixels left of the character's left edge to 2 pixels right
    // of it, over the height of its row. A caret drawn at another place, or anything else that
    // changed, falls outside it.
    QVERIFY2(box.adjusted(-2, 0, 2 - box.width(), 0).contains(changed),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(changed.x())
                       .arg(changed.y())
                       .arg(changed.width())
                       .arg(changed.height())));

    // Gone once the drag leaves; nothing is drawn, or taken, while locked.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.viewport(), &leave);
    // The view has to be drawn exactly as it was before the drag came, with no trace of the drop
    // caret.
    QCOMPARE(view.viewport()->grab().toImage(), before);
    view.setLocked(true);
    QDragEnterEvent refused(pointAt(view, 13), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &refused);
    QVERIFY(!refused.isAccepted());
    QCOMPARE(view.viewport()->grab().toImage(), before);
}

// A selection dragged beyond the bottom goes on scrolling while the mouse stays, the
// quicker the further out it is; a drag held near an edge scrolls too.
void TestTextView::heldDragKeepsScrolling()
{
    ShownView shown;
    TextView &view = *shown.view;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    view.setText(text);
    QScrollBar *bar = view.verticalScrollBar();
    const int height = view.viewport()->height();
    const QPoint start = pointAt(view, 2);
    // The last row on screen before any scrolling. A position beyond it can be reached just by
    // scrolling.
    const qsizetype shownEnd = view.visibleLines().back().start;

    // Far out: one move, then the mouse stays.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    // The one move that is sent. What scrolls from here on has to come from the view's own timing
    // and not from more mouse events.
    dragMouseTo(view.viewport(), QPoint(start.x(), height + 100));
    QElapsedTimer clock;
    clock.start();
    // QTRY_VERIFY runs the event loop and tries again until the condition holds, which lets the
    // view's timers fire. The time it took is kept as the measure for the slower case below.
    QTRY_VERIFY(bar->value() >= 5);
    const qint64 farTime = clock.elapsed();
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(start.x(), height + 100));
    const int stoppedAt = bar->value();
    QCOMPARE(view.selStart(), 2);
    QVERIFY(view.selStart() + view.selLength() > shownEnd);
    // The selection's moving end keeps up with the scrolling and is not left behind above the
    // screen.
    QVERIFY(view.caretPosition() >= view.visibleLines().front().start);
    QTest::qWait(250);
    QCOMPARE(bar->value(), stoppedAt); // the release ends it

    // Just below the edge it scrolls too, more slowly.
    view.setSelStart(0);
    // Back to the top, so that both cases start from the same place and their counts can be
    // compared.
    bar->setValue(0);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    dragMouseTo(view.viewport(), QPoint(start.x(), height + 1));
    // Waits as long as the far drag took for its five rows; the same time so close to the edge has
    // to give fewer.
    QTest::qWait(int(farTime));
    QVERIFY2(bar->value() < 5, qPrintable(QStringLiteral("%1 in %2 ms").arg(bar->value()).arg(farTime)));
    // Slower must not mean standing still, so the bar is given more time to reach 2.
    QTRY_VERIFY(bar->value() >= 2);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(start.x(), height + 1));

    // A drag from elsewhere held near the bottom, and the drop where it then is.
    bar->setValue(0);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    // Inside the viewport, 5 pixels above its lower edge: a drag from elsewhere scrolls near the
    // edge and need not leave the view.
    const QPoint nearBottom(start.x(), height - 5);
    QDragEnterEvent enter(nearBottom, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QTRY_VERIFY(bar->value() >= 3);
    // The point is the same as at the enter, but the text under it has scrolled on, so the drop
    // has to go to what is there now.
    QDropEvent drop(nearBottom, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    const int droppedAt = bar->value();
    QVERIFY(view.selStart() > shownEnd);
    // The caret is right behind the dropped x. Taking out the unit before it has to give the old
    // text, which shows that one character went in and nothing else changed.
    QCOMPARE(view.text().remove(view.selStart() - 1, 1), text);
    QTest::qWait(250);
    QCOMPARE(bar->value(), droppedAt);
}

void TestTextView::selectedLineBreakIsDrawn_data()
{
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<QList<bool>>("pastTheEnd"); // per line

    // The text is "ab\ncd\r\nef".
    QTest::newRow("a line with its lf") << qsizetype(0) << qsizetype(3) << QList<bool> { true, false, false };
    QTest::newRow("a line without its break") << qsizetype(0) << qsizetype(2) << QList<bool> { false, false, false };
    QTest::newRow("only a crlf") << qsizetype(5) << qsizetype(2) << QList<bool> { false, true, false };
    // The range 1 to 6 has the LF at 2 in it but just the CR of the CRLF at 5 and 6. A break that
    // is not covered whole is not drawn as selected.
    QTest::newRow("across lines") << qsizetype(1) << qsizetype(5) << QList<bool> { true, false, false };
    QTest::newRow("all: the last line has no break")
        << qsizetype(0) << qsizetype(9) << QList<bool> { true, true, false };
}

void TestTextView::selectedLineBreakIsDrawn()
{
    QFETCH(qsizetype, selStart);
    QFETCH(qsizetype, selLength);
    QFETCH(QList<bool>, pastTheEnd);

    ShownView shown;
    TextView &view = *shown.view;
    // Unselected ground is then white whatever the palette says, and can be told from the
    // highlight colour.
    view.setBackColor(Qt::white);
    view.setText(QStringLiteral("ab\ncd\r\nef"));
    view.setSelStart(selStart);
    view.setSelLength(selLength);
    const QColor highlight = view.palette().color(QPalette::Highlight);
    const QImage image = view.viewport()->grab().toImage();
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    // One row for each line, none of them wrapped; the vertical positions below depend on that.
    QCOMPARE(rows.size(), pastTheEnd.size());
    const int rowHeight = view.fontMetrics().height();
    for (int i = 0; i < rows.size(); ++i) {
        // One pixel to the right of the row's text, at half its height. The right edge is rounded
        // up first, so that the pixel does not fall on the last letter.
        const QColor past = image.pixelColor(int(std::ceil(rows[i].right)) + 1, i * rowHeight + rowHeight / 2);
        QVERIFY2(
            (past == highlight) == pastTheEnd[i], qPrintable(QStringLiteral("line %1: %2").arg(i).arg(past.name())));
        // Far to the right nothing is highlighted.
        QCOMPARE(image.pixelColor(image.width() - 2, i * rowHeight + rowHeight / 2), QColor(Qt::white));
    }
}

void TestTextView::contextMenuActsAsItCan()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("ab\r\ncd"));
    clipboard()->setText(QStringLiteral("zz"));
    // Makes a new menu on each call, because the entries are enabled by the state at that moment.
    // The caller owns the menu, and the unique_ptr deletes it once the names are copied.
    const auto enabled = [&view] {
        std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
        QStringList names;
        for (QAction *action : menu->actions()) {
            // Separators are left out, and the & that marks an access key is removed, so the names
            // read as they do on screen.
            if (!action->isSeparator() && action->isEnabled())
                names.append(action->text().remove(u'&'));
        }
        return names;
    };
    // No selection and nothing to undo, so just these two can act. Paste is there because the
    // clipboard has text.
    QCOMPARE(enabled(), (QStringList { "Paste", "Select All" }));
    view.setSelStart(1);
    view.setSelLength(3);
    QCOMPARE(enabled(), (QStringList { "Cut", "Copy", "Paste", "Delete", "Select All" }));
    // Locking takes away what would change the text: Cut, Paste and Delete go, although there is a
    // selection and a clipboard to paste from.
    view.setLocked(true);
    QCOMPARE(enabled(), (QStringList { "Copy", "Select All" }));
    view.setLocked(false);

    // Delete takes the selection out as one step.
    std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
    // The actions belong to the menu, so it has to live until the one wanted has been triggered.
    const QList<QAction *> actions = menu->actions();
    const auto named = [&actions](const QString &name) {
        return *std::find_if(
            actions.begin(), actions.end(), [&name](QAction *a) { return a->text().remove(u'&') == name; });
    };
    named(QStringLiteral("Delete"))->trigger();
    QCOMPARE(view.text(), QStringLiteral("acd"));
    // The deletion can be undone, and with the selection gone Cut, Copy and Delete are off again.
    QCOMPARE(enabled(), (QStringList { "Undo", "Paste", "Select All" }));
    press(&view, { "Ctrl+Z" });
    QCOMPARE(view.text(), QStringLiteral("ab\r\ncd"));
}

// A screen reader reads the text a slice at a time, in the exact string's characters: a
// line is the store's line, whatever its break, and a NUL is read as U+2400.
void TestTextView::accessibleTextReadsTheStore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // The lines start at 0, 4, 7 and 10, with one of each kind of break between them; the text
    // ends at 11.
    const QString mixed = QStringLiteral("ab\r\ncd\nef\rg");
    // The NUL is at 1, the space at 3, c at 4 and the CRLF at 5 and 6. The symbol read for the NUL
    // is one unit as well, so offsets do not shift.
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b c\r\n");
    // The space is at 100,000, the word from 100,001 to 100,004, the LF at 100,005 and z at
    // 100,006. The rows for this text ask near the end of the long line and just past it.
    const QString longLine = QString(100'000, u'x') + QStringLiteral(" word\nz");
    const int line = QAccessible::LineBoundary;
    QTest::newRow("line with its crlf") << mixed << 1 << line << QStringLiteral("ab\r\n") << 0 << 4;
    QTest::newRow("line with its lf") << mixed << 5 << line << QStringLiteral("cd\n") << 4 << 7;
    QTest::newRow("line with its lone cr") << mixed << 8 << line << QStringLiteral("ef\r") << 7 << 10;
    // Offset 11 is the size of the text and names no character, yet a caret can stand there, so it
    // has to give the last line.
    QTest::newRow("last line at the very end") << mixed << 11 << line << QStringLiteral("g") << 10 << 11;
    QTest::newRow("between cr and lf is the line before") << mixed << 3 << line << QStringLiteral("ab\r\n") << 0 << 4;
    QTest::newRow("nul as a symbol in its line") << withNul << 3 << line << QStringLiteral("a\u2400b c\r\n") << 0 << 7;
    QTest::newRow("nul as one character")
        << withNul << 1 << int(QAccessible::CharBoundary) << QStringLiteral("\u2400") << 1 << 2;
    QTest::newRow("word after a nul") << withNul << 4 << int(QAccessible::WordBoundary) << QStringLiteral("c") << 4
                                      << 5;
    QTest::newRow("word at the end of a long line")
        << longLine << 100'002 << int(QAccessible::WordBoundary) << QStringLiteral("word") << 100'001 << 100'005;
    QTest::newRow("line after a long line") << longLine << 100'006 << line << QStringLiteral("z") << 100'006 << 100'007;
}

void TestTextView::accessibleTextReadsTheStore()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, read);
    QFETCH(int, from);
    QFETCH(int, to);
    listenToAccessibility();
    // The view is not shown: reading the text, the caret and the selection has to work without a
    // window on screen.
    TextView view;
    view.setText(text);
    QAccessibleTextInterface *reader = readerOf(&view);
    QVERIFY(reader);
    QCOMPARE(reader->characterCount(), int(text.size()));

    // Starts at a value that is no offset, so that a reader which leaves the two unset is found
    // out.
    int start = -1;
    int end = -1;
    QCOMPARE(reader->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end), read);
    QCOMPARE(start, from);
    QCOMPARE(end, to);
    // Asked for by its range, the text has to be the same as when it was found by its boundary,
    // with the symbol for a NUL in both.
    QCOMPARE(reader->text(from, to), read);

    // The caret and the selection in the same counting.
    reader->setCursorPosition(to);
    QCOMPARE(reader->cursorPosition(), to);
    QCOMPARE(view.caretPosition(), qsizetype(to));
    reader->setSelection(0, from, to);
    int selectedFrom = -1;
    int selectedTo = -1;
    reader->selection(0, &selectedFrom, &selectedTo);
    QCOMPARE(reader->selectionCount(), 1);
    QCOMPARE(selectedFrom, from);
    QCOMPARE(selectedTo, to);
    // The view's own selection keeps the real NUL, while the reader gives a symbol for it, so this
    // is compared with the text and not with read.
    QCOMPARE(view.selText(), text.mid(from, to - from));
}

// Edits from the keyboard and undo tell a screen reader what changed and where the caret
// went, in the exact string's characters.
void TestTextView::accessibleEventsCountTheExactText()
{
    listenToAccessibility();
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("ab\r\ncd\nef"));
    QAccessibleEditableTextInterface *editor = QAccessible::queryAccessibleInterface(&view)->editableTextInterface();
    view.setSelStart(4);
    // Setting the text and placing the caret may have sent events already; the list below starts
    // with the first key.
    seenEvents.clear();
    press(&view, { "x", "Shift+Right", "y", "End", "Backspace", "Shift+Home", "Return", "Ctrl+Z" });
    const QString nul(QChar(0));
    // A NUL goes in through the accessibility interface, at 0 and far from the caret, to show that
    // this way of editing reports its change as the keys do.
    editor->insertText(0, nul);
    const auto inserted = [](int at, const QString &text) {
        return SeenEvent { QAccessible::TextInserted, at, {}, text };
    };
    const auto caret = [](int at) { return SeenEvent { QAccessible::TextCaretMoved, at, {}, {} }; };
    // In order: x goes in at 4; c is replaced by y, with no caret event because the caret was at 6
    // already; d is removed at 6; and Enter puts a CRLF in place of "xy" at 4. A replacement is
    // one TextUpdated and not a removal and an insertion.
    QCOMPARE(seenEvents,
        (QList<SeenEvent> { inserted(4, QStringLiteral("x")), caret(5), caret(6),
            { QAccessible::TextUpdated, 5, QStringLiteral("c"), QStringLiteral("y") }, caret(7),
            { QAccessible::TextRemoved, 6, QStringLiteral("d"), {} }, caret(6), caret(4),
            { QAccessible::TextUpdated, 4, QStringLiteral("xy"), QStringLiteral("\r\n") }, caret(6),
            // Undo leaves the caret after what it put back, where it was.
            { QAccessible::TextUpdated, 4, QStringLiteral("\r\n"), QStringLiteral("xy") },
            inserted(0, QStringLiteral("\u2400")), caret(1) }));
    // The event told of a symbol, but the text itself has the NUL.
    QCOMPARE(view.text(), nul + QStringLiteral("ab\r\nxy\nef"));
}

// Character boxes and positions at a point come from the lines on screen.
void TestTextView::accessibleCharacterBoxesOnScreen()
{
    listenToAccessibility();
    ShownView shown;
    TextView &view = *shown.view;
    // The first lines use all three kinds of break. The 200 lines added below them put the end of
    // the text far off the screen.
    QString text = QStringLiteral("ab\r\ncd\nef\rg");
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("\nline");
    view.setText(text);
    QAccessibleTextInterface *reader = readerOf(&view);
    QRect previous;
    // Letters, and the CR at 2 that begins a CRLF. 4, 7 and 10 are the first characters of new
    // lines, which is why they are singled out below.
    for (const int offset : { 0, 1, 2, 4, 5, 7, 10 }) {
        const QRect box = reader->characterRect(offset);
        QVERIFY2(!box.isEmpty(), qPrintable(QString::number(offset)));
        // There and back: the middle of a character's box has to lead to the same character again.
        QCOMPARE(reader->offsetAtPoint(box.center()), offset);
        // Each line below the one before, whatever its break.
        if (offset == 4 || offset == 7 || offset == 10)
            QVERIFY(box.top() > previous.top());
        previous = box;
    }
    // The last character is not on screen and has no box, so its position is a null rectangle and
    // not a guess.
    QVERIFY(reader->characterRect(int(text.size()) - 1).isNull());
    // Reader points are in screen coordinates. This one lies above and to the left of the text,
    // and -1 says that no character is there.
    QCOMPARE(reader->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, -5))), -1);
}

// Locked, a screen reader cannot edit, as the keyboard cannot; unlocked it edits in the
// exact counting.
void TestTextView::accessibleEditsRefusedWhenLocked()
{
    listenToAccessibility();
    TextView view;
    const QString text = QStringLiteral("ab\r\ncd");
    view.setText(text);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QAccessibleEditableTextInterface *editor = accessible->editableTextInterface();
    QVERIFY(editor);
    view.setLocked(true);
    // The state is asked for again after each change of the lock, through the same interface, so
    // it has to follow the view and not the moment it was made.
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
    // The three ways of editing are each tried, since each is a call of its own and has to respect
    // the lock.
    editor->insertText(4, QStringLiteral("x"));
    editor->deleteText(0, 2);
    editor->replaceText(1, 5, QStringLiteral("y"));
    QCOMPARE(view.text(), text);
    QCOMPARE(accessible->text(QAccessible::Value), text);

    view.setLocked(false);
    QVERIFY(accessible->state().editable);
    // The same call that was refused above now works: the units 1 to 4, b, CRLF and c, become y,
    // which leaves "ayd". The end offset 5 is not part of the range.
    editor->replaceText(1, 5, QStringLiteral("y"));
    QCOMPARE(view.text(), QStringLiteral("ayd"));
    editor->deleteText(0, 1);
    // With the a gone the text is "yd", so offset 2 is its end, and inserting there has to work as
    // well.
    editor->insertText(2, QStringLiteral("\n"));
    QCOMPARE(view.text(), QStringLiteral("yd\n"));
}

QTEST_MAIN(TestTextView)
#include "tst_text_view.moc"
