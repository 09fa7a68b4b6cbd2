// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the text view on the offscreen platform, driven by an edit script
// read from the input (texts set, long lines among them, selections, typed keys, Enter,
// deletions, clipboard, input-method text, undo and redo, locking, caret moves), against
// a plain string edited the same way, with the undo steps the view must make. After
// every step the view's exact text, its selection and the selected text must be what
// the string says; after an undo or a redo, exactly the step the string's history takes.
#include "textview/text_view.h"

#include "exact_text.h"
#include "fuzz_bytes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <cstddef>
#include <cstdint>
#include <limits>

using scribix::textview::TextView;

namespace {

// Pieces of the texts that are set, pasted or composed: letters, the characters a file
// may bring (NUL, a stand-in for an undecodable byte, a byte-order mark), a surrogate
// pair, and every kind of line break and block separator.
const QString pieces[]
    = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u00e9"),
          QStringLiteral("\u20ac"), QStringLiteral("\U0001F600"), QString(QChar(0)), QString(QChar(0xDC80)),
          QStringLiteral("\u00a0"), QStringLiteral("\u2028"), QStringLiteral("\ufeff"), QStringLiteral("\r\n"),
          QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\u2029"), QString(QChar(0xFDD0)),
          QString(QChar(0xFDD1)), QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r") };
// What a key can type.
const QString typeable[]
    = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u00e9"),
          QStringLiteral("\u20ac"), QStringLiteral("\U0001F600"), QStringLiteral("\u00a0"), QStringLiteral("\ufeff") };

template<typename T, std::size_t N> constexpr int countOf(const T (&)[N])
{
    return int(N);
}

class Script : public FuzzBytes
{
public:
    using FuzzBytes::FuzzBytes;
    QString text(int most)
    {
        QString text;
        for (int n = next(most + 1); n > 0; --n)
            text += pieces[next(countOf(pieces))];
        return text;
    }
};

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

class Run
{
public:
    Run()
    {
        m_area.resize(260, 120);
        m_area.show();
        clipboard()->clear();
    }

    void step(Script &script);
    void check();

private:
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&m_area, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&m_area, &release);
    }
    // Takes the text area's selection where the string cannot say how a key moves it,
    // once it is seen to be a selection of whole characters, anchored at its start.
    void adoptSelection();
    void undoOrRedo(bool back);

    [[noreturn]] void fail(const QString &what) const
    {
        qFatal("step %d (%s): %s\n  text %s", m_step, qPrintable(m_operation), qPrintable(what),
            qPrintable(shown(m_model.text())));
    }

    TextView m_area;
    ExactText m_model;
    int m_step = 0;
    QString m_operation;
};

void Run::adoptSelection()
{
    const qsizetype start = m_area.selStart();
    const qsizetype count = m_area.selLength();
    if (!m_model.adopt(start, count))
        fail(QStringLiteral("selection %1+%2 is not between characters").arg(start).arg(count));
    m_area.setSelStart(start);
    m_area.setSelLength(count);
}

void Run::undoOrRedo(bool back)
{
    m_operation = back ? QStringLiteral("undo") : QStringLiteral("redo");
    key(Qt::Key_Z, back ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    if (back)
        m_model.undo();
    else
        m_model.redo();
}

void Run::step(Script &script)
{
    ++m_step;
    switch (script.next(19)) {
    case 0: {
        const QString text = script.text(24);
        m_operation = QStringLiteral("set text %1").arg(shown(text));
        m_area.setText(text);
        m_model.setText(text);
        break;
    }
    case 1: {
        // Anywhere, a little outside the text, or far beyond either end.
        const int where = script.next();
        const qsizetype start = where == 255 ? std::numeric_limits<qsizetype>::max()
            : where == 254                   ? std::numeric_limits<qsizetype>::min()
                                             : qsizetype(where) * (m_model.text().size() + 4) / 253 - 2;
        const int many = script.next();
        const qsizetype count = many == 255 ? std::numeric_limits<qsizetype>::max() : many % 12 - 2;
        m_operation = QStringLiteral("select %1+%2").arg(start).arg(count);
        m_area.setSelStart(start);
        m_area.setSelLength(count);
        m_model.select(start, count);
        break;
    }
    case 2: {
        const QString typed = typeable[script.next(countOf(typeable))];
        m_operation = QStringLiteral("type %1").arg(shown(typed));
        key(typed == u"\t" ? Qt::Key_Tab : typed[0].toUpper().unicode(), Qt::NoModifier, typed);
        m_model.type(typed);
        break;
    }
    case 3: {
        const int variant = script.next(3);
        m_operation = QStringList { "Return", "keypad Enter", "Shift+Return" }[variant];
        if (variant == 0)
            key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else if (variant == 1)
            key(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
        else
            key(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
        m_model.type(m_model.enter());
        break;
    }
    case 4:
        m_operation = QStringLiteral("Backspace");
        key(Qt::Key_Backspace);
        m_model.backspace();
        break;
    case 5:
        m_operation = QStringLiteral("Delete");
        key(Qt::Key_Delete);
        m_model.deleteForward();
        break;
    case 6: {
        const bool right = script.next(2);
        const bool extend = script.next(2) || m_model.length() > 0;
        m_operation = QStringLiteral("%1%2").arg(extend ? "Shift+" : "", right ? "Right" : "Left");
        key(right ? Qt::Key_Right : Qt::Key_Left, extend ? Qt::ShiftModifier : Qt::NoModifier);
        m_model.moveCaret(right, extend);
        break;
    }
    case 7:
        m_operation = QStringLiteral("Ctrl+C");
        key(Qt::Key_C, Qt::ControlModifier);
        if (m_model.length() > 0 && clipboard()->text() != m_model.selected())
            fail(QStringLiteral("copied %1").arg(shown(clipboard()->text())));
        break;
    case 8:
        m_operation = QStringLiteral("Ctrl+X");
        key(Qt::Key_X, Qt::ControlModifier);
        if (m_model.length() > 0 && !m_model.locked()) {
            if (clipboard()->text() != m_model.selected())
                fail(QStringLiteral("cut %1").arg(shown(clipboard()->text())));
            m_model.replaceSelection(QString());
        }
        break;
    case 9: {
        // Either what was copied last, or a text from elsewhere.
        if (script.next(2))
            clipboard()->setText(script.text(8));
        const QString pasted = clipboard()->text();
        m_operation = QStringLiteral("paste %1").arg(shown(pasted));
        key(Qt::Key_V, Qt::ControlModifier);
        if (!pasted.isEmpty())
            m_model.replaceSelection(pasted);
        break;
    }
    case 10:
        undoOrRedo(true);
        break;
    case 11:
        undoOrRedo(false);
        break;
    case 12:
        m_model.setLocked(!m_model.locked());
        m_operation = m_model.locked() ? QStringLiteral("lock") : QStringLiteral("unlock");
        m_area.setLocked(m_model.locked());
        if (m_area.locked() != m_model.locked())
            fail(QStringLiteral("the lock did not change"));
        break;
    case 13: {
        // Input methods deliver nothing to a locked text area: it says it takes no
        // input. An empty commit is no input either.
        const QString composed = script.text(6);
        m_operation = QStringLiteral("compose %1").arg(shown(composed));
        if (m_model.locked() || composed.isEmpty())
            break;
        QInputMethodEvent event;
        event.setCommitString(composed);
        QApplication::sendEvent(&m_area, &event);
        m_model.type(composed);
        break;
    }
    case 14: {
        // Moves that depend on the layout (lines, wrapping) rather than on the string.
        static const int keys[]
            = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp };
        const int pressed = keys[script.next(countOf(keys))];
        const Qt::KeyboardModifiers modifiers = QList<Qt::KeyboardModifiers> { Qt::NoModifier, Qt::ShiftModifier,
            Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier }[script.next(4)];
        m_operation = QStringLiteral("key %1 with %2").arg(pressed, 0, 16).arg(int(modifiers), 0, 16);
        key(pressed, modifiers);
        adoptSelection();
        break;
    }
    case 15: {
        // A word deletion takes away the selection, or else one run of characters that
        // ends (Ctrl+Backspace) or starts (Ctrl+Delete) at the caret, and nothing else.
        const bool back = script.next(2);
        m_operation = back ? QStringLiteral("Ctrl+Backspace") : QStringLiteral("Ctrl+Delete");
        const QString before = m_model.text();
        key(back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
        const QString after = m_area.text();
        const qsizetype removed = before.size() - after.size();
        const qsizetype at = m_model.length() > 0 ? m_model.from() : back ? m_model.caret() - removed : m_model.caret();
        if (removed < 0 || (m_model.locked() && removed > 0)
            || (removed > 0 && QString(before).remove(at, removed) != after)
            || (m_model.length() > 0 && !m_model.locked() && removed != m_model.length())) {
            fail(QStringLiteral("the word deletion left %1").arg(shown(after)));
        }
        if (removed > 0)
            m_model.erase(at, removed);
        break;
    }
    case 16: {
        const int alignment = script.next(3);
        const int width = 40 + script.next() * 2;
        m_operation = QStringLiteral("align %1, width %2").arg(alignment).arg(width);
        m_area.setAlignment(TextView::Alignment(alignment));
        m_area.resize(width, 120);
        break;
    }
    case 17:
        m_operation = QStringLiteral("Ctrl+A");
        key(Qt::Key_A, Qt::ControlModifier);
        m_model.selectAll();
        break;
    case 18: {
        // A line of up to 50 000 characters between short ones: the view lays out only
        // what is on screen of it, yet keys and positions treat it as one line.
        const QString text = script.text(6) + QString(script.next() * 200 + script.next(), u'w') + script.text(6);
        m_operation = QStringLiteral("set a long line of %1").arg(text.size());
        m_area.setText(text);
        m_model.setText(text);
        break;
    }
    }
}

void Run::check()
{
    const QString text = m_area.text();
    if (text != m_model.text())
        fail(QStringLiteral("text %1").arg(shown(text)));
    if (m_area.selStart() != m_model.from() || m_area.selLength() != m_model.length()) {
        fail(QStringLiteral("selection %1+%2, want %3+%4")
                 .arg(m_area.selStart())
                 .arg(m_area.selLength())
                 .arg(m_model.from())
                 .arg(m_model.length()));
    }
    if (m_area.selText() != m_model.selected())
        fail(QStringLiteral("selected text %1").arg(shown(m_area.selText())));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: globals that Qt makes later, while the target runs, would be
    // gone before it at exit.
    static const QApplication *const application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Script script(data, size);
    Run run;
    for (int steps = 0; !script.atEnd() && steps < 300; ++steps) {
        run.step(script);
        run.check();
    }
    // What Qt left for the event loop (deferred deletions among it) goes before the next run.
    QCoreApplication::sendPostedEvents();
    return 0;
}
