// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the text store and its undo history, driven by an edit script read
// from the input (parts appended as a loader does, typing, Backspace and Delete, other
// replacements, long insertions, undo and redo) against a plain string edited the same
// way. Chunks are small, so that short inputs make the store split, join and pack its
// chunks. After every step the store's text, length, lines and chunks must be what the
// string says, an undo must go back to an earlier text of the script and a redo forward
// to a later one, and with nothing left to undo or redo the text must be the first or
// the last one.
#include "textview/undo_history.h"

#include "fuzz_bytes.h"
#include "store_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using scribix::textview::EditKind;
using scribix::textview::TextStore;
using scribix::textview::UndoHistory;

namespace {

// Line breaks of every kind, the halves of a surrogate pair apart and together, NUL and
// stand-ins for undecodable bytes, and letters.
const QString pieces[] = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("\r\n"),
    QStringLiteral("\n"), QStringLiteral("\r"), QString(QChar(0)), QString(QChar(0xDC80)), QString(QChar(0xDCFF)),
    QStringLiteral("\U0001F600"), QString(QChar(0xD83D)), QString(QChar(0xDE00)), QStringLiteral("\r\n"),
    QStringLiteral("\r") };
constexpr int pieceCount = int(std::size(pieces));
const qsizetype chunkSizes[] = { 2, 3, 5, 16, 100 };

class Script : public FuzzBytes
{
public:
    using FuzzBytes::FuzzBytes;
    qsizetype position(qsizetype size) { return (next() << 8 | next()) % (size + 1); }
    QString text(int most)
    {
        QString text;
        for (int n = next(most + 1); n > 0; --n)
            text += pieces[next(pieceCount)];
        return text;
    }
    // Up to some thousands of units: a document large enough for a tree of many levels.
    QString longText()
    {
        const QString unit = text(8) + QStringLiteral("x");
        return unit.repeated(1 + next() * 4 / unit.size());
    }
};

[[noreturn]] void fail(const QString &what, int step)
{
    std::fprintf(stderr, "step %d: %s\n", step, qPrintable(what));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Script script(data, size);
    const qsizetype maxChunk = chunkSizes[script.next(int(std::size(chunkSizes)))];
    TextStore store(maxChunk);
    UndoHistory history(store);
    QString model;
    // The texts the script has made since the history began, and which one is shown.
    QList<QString> texts { model };
    qsizetype current = 0;

    for (int step = 0; !script.atEnd(); ++step) {
        const auto edit = [&](qsizetype position, qsizetype length, const QString &text, EditKind kind) {
            length = std::min(length, model.size() - position);
            history.edit(position, length, text, kind);
            if (length == 0 && text.isEmpty())
                return;
            model.replace(position, length, text);
            texts.resize(current + 1);
            texts.append(model);
            ++current;
        };
        switch (script.next(7)) {
        case 0: { // the loader: parts appended to a fresh history
            for (int parts = script.next(4); parts >= 0; --parts) {
                const QString part = script.next(2) ? script.text(6) : script.longText();
                store.append(part);
                model += part;
            }
            history.clear();
            texts = { model };
            current = 0;
            break;
        }
        case 1:
        case 2: {
            const qsizetype at = script.position(model.size());
            edit(at, script.next(4) == 0 ? script.next(4) : 0, script.text(2), EditKind::Typing);
            break;
        }
        case 3: { // Backspace or Delete
            const qsizetype at = script.position(model.size());
            if (script.next(2) && at > 0)
                edit(at - 1, 1, {}, EditKind::Erasing);
            else if (at < model.size())
                edit(at, 1, {}, EditKind::Erasing);
            break;
        }
        case 4: {
            const qsizetype at = script.position(model.size());
            const qsizetype length = script.next(3) == 0 ? model.size() - at : script.next(16);
            edit(at, length, script.next(4) == 0 ? script.longText() : script.text(4), EditKind::Other);
            break;
        }
        default: {
            const bool back = script.next(2);
            const std::optional<qsizetype> caret = back ? history.undo() : history.redo();
            model = store.text();
            if (!caret) {
                if (model != (back ? texts.front() : texts.back()))
                    fail(QStringLiteral("nothing to %1 at %2").arg(back ? "undo" : "redo", shownText(model)), step);
                break;
            }
            if (*caret < 0 || *caret > model.size())
                fail(QStringLiteral("caret %1 after %2").arg(*caret).arg(back ? "undo" : "redo"), step);
            qsizetype found = current;
            if (back) {
                for (found = current - 1; found >= 0 && texts[found] != model; --found) { }
            } else {
                for (found = current + 1; found < texts.size() && texts[found] != model; ++found) { }
            }
            if (found < 0 || found >= texts.size() || found == current)
                fail(QStringLiteral("%1 gave %2").arg(back ? "undo" : "redo", shownText(model)), step);
            current = found;
            break;
        }
        }
        const QString difference = storeDifference(store, model, maxChunk);
        if (!difference.isEmpty())
            fail(difference, step);
    }
    return 0;
}
