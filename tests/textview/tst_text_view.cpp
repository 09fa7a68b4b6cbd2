// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textview/text_view.h"
#include "textview/text_view_accessible.h"

#include "exact_text.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <thread>
#include <vector>

using scribix::textview::TextView;

namespace {

// The accessibility events the views send, while a test listens.
struct SeenEvent {
    QAccessible::Event type;
    int position = -1;
    QString removed;
    QString inserted;
    bool operator==(const SeenEvent &) const = default;
};
QList<SeenEvent> seenEvents;

void listenToAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(scribix::textview::textViewAccessible);
        TextView::setAccessibilitySink([](QAccessibleEvent *event) {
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
            default:
                break;
            }
        });
        return true;
    }();
    Q_UNUSED(installed);
    seenEvents.clear();
}

QAccessibleTextInterface *readerOf(TextView *view)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    return accessible ? accessible->textInterface() : nullptr;
}

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Presses each key of a list written as QKeySequence reads it: "Shift+End", "x".
void press(QWidget *widget, const QStringList &keys)
{
    for (const QString &name : keys) {
        const QKeyCombination key = QKeySequence(name)[0];
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
    }
}

// A view of a fixed size, shown, so that its lines have a width to wrap at.
struct ShownView {
    QWidget window;
    TextView *view = new TextView(&window);

    explicit ShownView(QSize size = QSize(320, 240))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(size);
        window.show();
    }
};

} // namespace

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
    void mouseSelects();
    void inputMethodCommits();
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

    const QString mixed = QStringLiteral("aaa\r\naa\naaa\raa");
    const QString words = QStringLiteral("one two\r\nthree");
    const QString pair = QStringLiteral("a\U0001F600b");
    // A line in segments whose first boundary would fall inside a surrogate pair.
    const QString split = QString(TextView::segmentLength - 1, u'a') + QStringLiteral("\U0001F600b");
    const qsizetype pairAt = TextView::segmentLength - 1;

    QTest::newRow("right steps over a crlf")
        << mixed << qsizetype(3) << QStringList { "Right" } << mixed << qsizetype(5) << qsizetype(0);
    QTest::newRow("left steps back over a crlf")
        << mixed << qsizetype(5) << QStringList { "Left" } << mixed << qsizetype(3) << qsizetype(0);
    QTest::newRow("shift+right selects the whole crlf")
        << mixed << qsizetype(3) << QStringList { "Shift+Right" } << mixed << qsizetype(3) << qsizetype(2);
    QTest::newRow("right over a lone cr")
        << mixed << qsizetype(11) << QStringList { "Right" } << mixed << qsizetype(12) << qsizetype(0);
    QTest::newRow("right collapses a selection to its end")
        << mixed << qsizetype(0) << QStringList { "Shift+Right", "Shift+Right", "Right" } << mixed << qsizetype(2)
        << qsizetype(0);
    QTest::newRow("down keeps the column across breaks")
        << mixed << qsizetype(1) << QStringList { "Down", "Down", "Down" } << mixed << qsizetype(13) << qsizetype(0);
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
    QTest::newRow("ctrl+end and shift+ctrl+home")
        << mixed << qsizetype(4 - 1) << QStringList { "Ctrl+End", "Shift+Ctrl+Home" } << mixed << qsizetype(0)
        << qsizetype(mixed.size());
    QTest::newRow("ctrl+right goes by word, then over the break")
        << words << qsizetype(0) << QStringList { "Ctrl+Right", "Ctrl+Right", "Ctrl+Right" } << words << qsizetype(9)
        << qsizetype(0);
    QTest::newRow("ctrl+left goes back by word over the break")
        << words << qsizetype(9) << QStringList { "Ctrl+Left", "Ctrl+Left" } << words << qsizetype(4) << qsizetype(0);
    QTest::newRow("right over a surrogate pair")
        << pair << qsizetype(1) << QStringList { "Right" } << pair << qsizetype(3) << qsizetype(0);
    QTest::newRow("right over a pair where a segment would end")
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
    QTest::newRow("a cr typed before an lf joins it, caret after")
        << QStringLiteral("x\ry\nz") << qsizetype(3) << QStringList { "Return" } << QStringLiteral("x\ry\r\nz")
        << qsizetype(5) << qsizetype(0);

    QTest::newRow("undo takes back a run of typing")
        << QStringLiteral("q") << qsizetype(1) << QStringList { "a", "b", "c", "Ctrl+Z" } << QStringLiteral("q")
        << qsizetype(1) << qsizetype(0);
    QTest::newRow("undo stops at a typed break")
        << QString() << qsizetype(0) << QStringList { "a", "b", "Return", "c", "d", "Ctrl+Z" }
        << QStringLiteral("ab\r\n") << qsizetype(4) << qsizetype(0);
    QTest::newRow("undo takes the break back alone")
        << QString() << qsizetype(0) << QStringList { "a", "b", "Return", "c", "Ctrl+Z", "Ctrl+Z" }
        << QStringLiteral("ab") << qsizetype(2) << qsizetype(0);
    QTest::newRow("undo takes back a run of backspaces")
        << mixed << qsizetype(7) << QStringList { "Backspace", "Backspace", "Backspace", "Ctrl+Z" } << mixed
        << qsizetype(7) << qsizetype(0);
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
    const QString enter = enterBreakFor(text);
    QString model = text;
    QRandomGenerator random(1789);
    for (int step = 0; step < 400; ++step) {
        const qsizetype at = caretFor(model, random.bounded(int(model.size()) + 1));
        view.setSelStart(at);
        const bool crlfAhead = model.mid(at, 2) == u"\r\n";
        const bool crlfBehind = at >= 2 && model.mid(at - 2, 2) == u"\r\n";
        switch (random.bounded(5)) {
        case 0:
            press(&view, { "Return" });
            model.insert(at, enter);
            break;
        case 1:
            press(&view, { "Backspace" });
            if (at > 0)
                model.remove(crlfBehind ? at - 2 : at - 1, crlfBehind ? 2 : 1);
            break;
        case 2:
            press(&view, { "Delete" });
            model.remove(at, crlfAhead ? 2 : 1);
            break;
        default:
            press(&view, { "q" });
            model.insert(at, u'q');
        }
        QCOMPARE(view.text(), model);
        QVERIFY(!view.visibleLines().isEmpty());
    }
    for (int step = 0; step < 400; ++step)
        view.undo();
    QCOMPARE(view.text(), text);
}

void TestTextView::loadReplacesTheTextOnlyWhenComplete()
{
    ShownView shown;
    TextView &view = *shown.view;
    const QString before = QStringLiteral("old\r\ntext");
    view.setText(before);
    view.setSelStart(2);
    view.setSelLength(3);
    // Many parts, with a surrogate pair across every part's end, a CRLF across some
    // and pieces of every length.
    QString incoming;
    while (incoming.size() < qsizetype(3) * 256 * 8192)
        incoming += QStringLiteral("line\r\n\U0001F600") + QString(8186, u'x') + u'\r';
    QList<QList<QString>> parts;
    for (qsizetype at = 0, length = 1; at < incoming.size(); length = length * 7 % 20011) {
        const QString piece = incoming.mid(at, length);
        if (parts.isEmpty() || parts.back().size() == 5)
            parts.append(QList<QString>());
        parts.back().append(piece);
        at += piece.size();
    }

    auto load = view.load();
    for (qsizetype index = parts.size() - 1; index >= parts.size() / 2; --index)
        load->setPart(index, parts[index]);
    QTest::keyClick(&view, Qt::Key_Z);
    QCOMPARE(view.text(), before);
    load.reset();
    QCOMPARE(view.text(), before);
    QCOMPARE(view.selStart(), 2);
    QCOMPARE(view.selLength(), 3);

    load = view.load();
    // Parts come from several threads at once, in no order.
    std::vector<std::thread> workers;
    workers.reserve(4);
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&, worker] {
            for (qsizetype index = worker; index < parts.size(); index += 4)
                load->setPart(index, parts[index]);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    load->complete(parts.size());
    QCOMPARE(view.text(), before);
    QVERIFY(load->step());
    QCOMPARE(load->progress(), 1.0);
    load.reset();
    QVERIFY(view.text() == incoming);
    scribix::textview::TextStore appended;
    appended.append(incoming);
    QCOMPARE(view.store().lineCount(), appended.lineCount());
    for (const qsizetype line : { qsizetype(0), qsizetype(1), appended.lineCount() / 2, appended.lineCount() - 1 })
        QCOMPARE(view.store().lineStart(line), appended.lineStart(line));
    view.store().forEachChunk([](const QString &chunk) {
        QVERIFY(chunk.size() <= scribix::textview::TextStore::defaultMaxChunk);
        QVERIFY(!chunk.back().isHighSurrogate());
    });
    QCOMPARE(view.selStart(), 0);
    QCOMPARE(view.selLength(), 0);
    QTest::keyClick(&view, Qt::Key_Z);
    QCOMPARE(view.text().left(1), QStringLiteral("z"));
}

void TestTextView::lockedRefusesEditsOnly()
{
    ShownView shown;
    TextView &view = *shown.view;
    const QString text = QStringLiteral("ab\r\ncd");
    view.setText(text);
    view.setLocked(true);
    clipboard()->setText(QStringLiteral("zz"));
    view.setSelStart(1);
    press(&view, { "x", "Return", "Backspace", "Delete", "Tab", "Ctrl+V", "Ctrl+Backspace" });
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("y"));
    QApplication::sendEvent(&view, &composed);
    QCOMPARE(view.text(), text);

    // Selection and copy still work; cut does not.
    press(&view, { "Shift+Right", "Shift+Right" });
    QCOMPARE(view.selText(), QStringLiteral("b\r\n"));
    press(&view, { "Ctrl+X" });
    QCOMPARE(view.text(), text);
    press(&view, { "Ctrl+C" });
    QCOMPARE(clipboard()->text(), QStringLiteral("b\r\n"));

    // Setting the text still works, and unlocking gives the keys back.
    view.setText(QStringLiteral("new\ntext"));
    QVERIFY(view.locked());
    view.setLocked(false);
    view.setSelStart(3);
    press(&view, { "s", "Return" });
    QCOMPARE(view.text(), QStringLiteral("news\n\ntext"));
}

void TestTextView::clipboardSlicesAreExact()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("a\r\nb\rc\nd"));
    view.setSelStart(1);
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
    QTest::newRow("locked ctrl+v does nothing")
        << QKeySequence(Qt::CTRL | Qt::Key_V) << true << true << qsizetype(3) << false << text << qsizetype(3) << zz;
}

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
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    view.setFocus();
    QVERIFY(view.hasFocus());

    view.setText(QStringLiteral("ab\r\ncd"));
    view.setLocked(locked);
    view.setSelStart(1);
    view.setSelLength(length);
    clipboard()->setText(QStringLiteral("zz"));

    QTest::keyClick(&view, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(fired, windowGetsIt ? 1 : 0);
    QCOMPARE(view.text(), expectedText);
    QCOMPARE(view.selLength(), expectedLength);
    QCOMPARE(clipboard()->text(), expectedClipboard);
}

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
    const qsizetype secondLine = words.size() + 2;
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
    QVERIFY(wordRows > 1);
    QVERIFY(unbrokenRows > 1);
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
            QVERIFY2(std::abs((row.left + row.right) - (first.left + first.right)) < 2,
                qPrintable(QString::number(row.left)));
        }
    }
    // The short line does move: it is not left-aligned unless asked.
    const auto shortRow = std::find_if(rows.begin(), rows.end(), [](const auto &row) { return row.length == 5; });
    QVERIFY(shortRow != rows.end());
    QCOMPARE(shortRow->left == first.left, alignment == TextView::Left);
}

void TestTextView::drawsDownToTheBottom()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setForeColor(Qt::black);
    view.setBackColor(Qt::white);
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("wwwwwwww\r\n");
    view.setText(text);
    // Text in the last quarter of the viewport, as in the first.
    const QImage image = view.viewport()->grab().toImage();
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
    const QList<qsizetype> before = starts();
    QCOMPARE(before, (QList<qsizetype> { 0, 4, 9, 15 }));

    // A paste of lines in the middle line, a typed character, and their undo and redo.
    clipboard()->setText(QStringLiteral("A\nB\n"));
    view.setSelStart(5);
    press(&view, { "Ctrl+V", "x" });
    const QList<qsizetype> edited = starts();
    QCOMPARE(edited, (QList<qsizetype> { 0, 4, 7, 9, 14, 20 }));
    press(&view, { "Ctrl+Z" });
    QCOMPARE(view.visibleLines()[3].length, 2);
    press(&view, { "Ctrl+Z" });
    QCOMPARE(starts(), before);
    QCOMPARE(view.visibleLines()[1].length, 3);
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
    QScrollBar *bar = view.verticalScrollBar();
    // Right away the bar counts lines; once wrapped it counts display lines.
    QCOMPARE(bar->maximum() + bar->pageStep(), 201);
    view.completeWrap();
    QVERIFY(view.wrapComplete());
    const int rowsShown = int(view.visibleLines().size());
    QVERIFY(bar->maximum() + bar->pageStep() > 2 * 201);

    // At the bottom of the bar, the end of the text is on screen.
    bar->setValue(bar->maximum());
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QCOMPARE(rows.back().start + rows.back().length, text.size());
    QVERIFY(rows.size() >= rowsShown - 1);

    // Ctrl+End from the top goes there too, and Page Up comes back a page.
    bar->setValue(0);
    press(&view, { "Ctrl+End" });
    QCOMPARE(bar->value(), bar->maximum());
    press(&view, { "PgUp" });
    QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
}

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
    press(&view, { "Up", "Up", "Up" });
    const qsizetype middle = view.selStart();
    const qsizetype topRow = view.visibleLines().front().start;
    press(&view, { "x" });
    QCOMPARE(view.visibleLines().front().start, topRow);
    press(&view, { "y" });
    QString expected = text;
    expected.insert(middle, QStringLiteral("xy"));
    QCOMPARE(view.text(), expected);

    // Home and End stay on the caret's display row, which is on screen.
    press(&view, { "Home" });
    const qsizetype rowStart = view.selStart();
    QVERIFY(rowStart <= middle && rowStart > middle - 200);
    press(&view, { "Shift+End" });
    QVERIFY(view.selStart() + view.selLength() > middle + 2);
    QVERIFY(!view.selText().contains(u'\n'));
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QVERIFY(std::any_of(rows.begin(), rows.end(), [rowStart](const auto &row) { return row.start == rowStart; }));

    // The line is still one line: Down from its last row goes to the next line.
    press(&view, { "Ctrl+Home", "Down", "Ctrl+Z" });
    QCOMPARE(view.text(), text);
    press(&view, { "Ctrl+End", "Up", "End", "Right" });
    QCOMPARE(view.selStart(), text.size() - 4);
}

void TestTextView::mouseSelects()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("alpha beta\r\ngamma\ndelta"));
    const QList<TextView::DisplayLine> rows = view.visibleLines();
    QCOMPARE(rows.size(), 3);
    const int rowHeight = view.fontMetrics().height();
    const QPoint secondRow(int(rows[1].left) + 1, rowHeight + rowHeight / 2);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, secondRow);
    QCOMPARE(view.selStart(), 12);
    QCOMPARE(view.selLength(), 0);
    QTest::mouseClick(
        view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(secondRow.x(), rowHeight * 2 + rowHeight / 2));
    QCOMPARE(view.selText(), QStringLiteral("gamma\n"));

    // A double click selects the word, a third click the line with its break.
    const QPoint beta(int(rows[0].right) - 2, rowHeight / 2);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, beta);
    QCOMPARE(view.selText(), QStringLiteral("beta"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, beta);
    QCOMPARE(view.selText(), QStringLiteral("alpha beta\r\n"));

    // Dragging selects from where the button went down.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(int(rows[0].left) + 1, rowHeight / 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(secondRow), view.viewport()->mapToGlobal(QPointF(secondRow)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, secondRow);
    QCOMPARE(view.selText(), QStringLiteral("alpha beta\r\n"));
}

void TestTextView::inputMethodCommits()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("ab\r\ncd"));
    view.setSelStart(5);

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
    QCOMPARE(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    QVERIFY(view.inputMethodQuery(Qt::ImEnabled).toBool());
    QVERIFY(view.inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());

    // A commit that replaces text before the caret, as dead keys and compose do.
    QInputMethodEvent replacing;
    replacing.setCommitString(QStringLiteral("\u00E9"), -1, 1);
    QApplication::sendEvent(&view, &replacing);
    QCOMPARE(view.text(), QStringLiteral("ab\r\nc\u00E9d"));
}

void TestTextView::contextMenuActsAsItCan()
{
    ShownView shown;
    TextView &view = *shown.view;
    view.setText(QStringLiteral("ab\r\ncd"));
    clipboard()->setText(QStringLiteral("zz"));
    const auto enabled = [&view] {
        std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
        QStringList names;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                names.append(action->text().remove(u'&'));
        }
        return names;
    };
    QCOMPARE(enabled(), (QStringList { "Paste", "Select All" }));
    view.setSelStart(1);
    view.setSelLength(3);
    QCOMPARE(enabled(), (QStringList { "Cut", "Copy", "Paste", "Delete", "Select All" }));
    view.setLocked(true);
    QCOMPARE(enabled(), (QStringList { "Copy", "Select All" }));
    view.setLocked(false);

    // Delete takes the selection out as one step.
    std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
    const QList<QAction *> actions = menu->actions();
    const auto named = [&actions](const QString &name) {
        return *std::find_if(
            actions.begin(), actions.end(), [&name](QAction *a) { return a->text().remove(u'&') == name; });
    };
    named(QStringLiteral("Delete"))->trigger();
    QCOMPARE(view.text(), QStringLiteral("acd"));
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

    const QString mixed = QStringLiteral("ab\r\ncd\nef\rg");
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b c\r\n");
    const QString longLine = QString(100'000, u'x') + QStringLiteral(" word\nz");
    const int line = QAccessible::LineBoundary;
    QTest::newRow("line with its crlf") << mixed << 1 << line << QStringLiteral("ab\r\n") << 0 << 4;
    QTest::newRow("line with its lf") << mixed << 5 << line << QStringLiteral("cd\n") << 4 << 7;
    QTest::newRow("line with its lone cr") << mixed << 8 << line << QStringLiteral("ef\r") << 7 << 10;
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
    TextView view;
    view.setText(text);
    QAccessibleTextInterface *reader = readerOf(&view);
    QVERIFY(reader);
    QCOMPARE(reader->characterCount(), int(text.size()));

    int start = -1;
    int end = -1;
    QCOMPARE(reader->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end), read);
    QCOMPARE(start, from);
    QCOMPARE(end, to);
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
    seenEvents.clear();
    press(&view, { "x", "Shift+Right", "y", "End", "Backspace", "Shift+Home", "Return", "Ctrl+Z" });
    const QString nul(QChar(0));
    editor->insertText(0, nul);
    const auto inserted = [](int at, const QString &text) {
        return SeenEvent { QAccessible::TextInserted, at, {}, text };
    };
    const auto caret = [](int at) { return SeenEvent { QAccessible::TextCaretMoved, at, {}, {} }; };
    QCOMPARE(seenEvents,
        (QList<SeenEvent> { inserted(4, QStringLiteral("x")), caret(5), caret(6),
            { QAccessible::TextUpdated, 5, QStringLiteral("c"), QStringLiteral("y") }, caret(7),
            { QAccessible::TextRemoved, 6, QStringLiteral("d"), {} }, caret(6), caret(4),
            { QAccessible::TextUpdated, 4, QStringLiteral("xy"), QStringLiteral("\r\n") }, caret(6),
            // Undo leaves the caret after what it put back, where it was.
            { QAccessible::TextUpdated, 4, QStringLiteral("\r\n"), QStringLiteral("xy") },
            inserted(0, QStringLiteral("\u2400")), caret(1) }));
    QCOMPARE(view.text(), nul + QStringLiteral("ab\r\nxy\nef"));
}

// Character boxes and positions at a point come from the lines on screen.
void TestTextView::accessibleCharacterBoxesOnScreen()
{
    listenToAccessibility();
    ShownView shown;
    TextView &view = *shown.view;
    QString text = QStringLiteral("ab\r\ncd\nef\rg");
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("\nline");
    view.setText(text);
    QAccessibleTextInterface *reader = readerOf(&view);
    QRect previous;
    for (const int offset : { 0, 1, 2, 4, 5, 7, 10 }) {
        const QRect box = reader->characterRect(offset);
        QVERIFY2(!box.isEmpty(), qPrintable(QString::number(offset)));
        QCOMPARE(reader->offsetAtPoint(box.center()), offset);
        // Each line below the one before, whatever its break.
        if (offset == 4 || offset == 7 || offset == 10)
            QVERIFY(box.top() > previous.top());
        previous = box;
    }
    QVERIFY(reader->characterRect(int(text.size()) - 1).isNull());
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
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
    editor->insertText(4, QStringLiteral("x"));
    editor->deleteText(0, 2);
    editor->replaceText(1, 5, QStringLiteral("y"));
    QCOMPARE(view.text(), text);
    QCOMPARE(accessible->text(QAccessible::Value), text);

    view.setLocked(false);
    QVERIFY(accessible->state().editable);
    editor->replaceText(1, 5, QStringLiteral("y"));
    QCOMPARE(view.text(), QStringLiteral("ayd"));
    editor->deleteText(0, 1);
    editor->insertText(2, QStringLiteral("\n"));
    QCOMPARE(view.text(), QStringLiteral("yd\n"));
}

QTEST_MAIN(TestTextView)
#include "tst_text_view.moc"
