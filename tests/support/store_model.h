// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "textview/text_store.h"

#include <QList>
#include <QString>

#include <algorithm>

// A plain string stands for the store in tests: what its lines and positions must be,
// found the slow way, and one check of everything the store answers against it.

// Where each line of text starts: after every LF, and after every CR that no LF follows.
inline QList<qsizetype> lineStartsOf(const QString &text)
{
    QList<qsizetype> starts { 0 };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            starts.append(i + 1);
    }
    return starts;
}

inline QString shownText(const QString &text)
{
    if (text.size() > 80)
        return QStringLiteral("%1 units").arg(text.size());
    return QString(text).replace(u'\r', u'R').replace(u'\n', u'N');
}

// What the store gets wrong about model, or nothing: the text and its length, every line
// start, the line of every position, a slice, and the chunks (none empty, none longer than
// maxChunk, none ending inside a surrogate pair).
inline QString storeDifference(const scribix::textview::TextStore &store, const QString &model, qsizetype maxChunk)
{
    const auto problem = [&](const QString &what) { return what + QStringLiteral(" for ") + shownText(model); };
    if (store.length() != model.size() || store.isEmpty() != model.isEmpty())
        return problem(QStringLiteral("length %1").arg(store.length()));
    if (store.text() != model)
        return problem(QStringLiteral("text ") + shownText(store.text()));
    const QList<qsizetype> starts = lineStartsOf(model);
    if (store.lineCount() != starts.size())
        return problem(QStringLiteral("%1 lines").arg(store.lineCount()));
    for (qsizetype line = 0; line < starts.size(); ++line) {
        if (store.lineStart(line) != starts[line])
            return problem(QStringLiteral("line %1 starts at %2").arg(line).arg(store.lineStart(line)));
    }
    // Every position of a short text; around every line start (where a CRLF may be cut
    // in two) of a long one.
    const auto lineOf = [&starts](qsizetype position) {
        return qsizetype(std::upper_bound(starts.cbegin(), starts.cend(), position) - starts.cbegin()) - 1;
    };
    const auto checkPosition = [&](qsizetype position) {
        return store.lineOfPosition(position) == lineOf(position)
            ? QString()
            : problem(QStringLiteral("position %1 on line %2").arg(position).arg(store.lineOfPosition(position)));
    };
    if (model.size() <= 2000) {
        for (qsizetype position = 0; position <= model.size(); ++position) {
            if (const QString wrong = checkPosition(position); !wrong.isEmpty())
                return wrong;
        }
    } else {
        for (const qsizetype start : starts) {
            for (qsizetype position = std::max<qsizetype>(start - 2, 0); position <= start; ++position) {
                if (const QString wrong = checkPosition(position); !wrong.isEmpty())
                    return wrong;
            }
        }
    }
    const qsizetype middle = model.size() / 3;
    if (store.text(middle, middle + 1) != model.mid(middle, middle + 1))
        return problem(QStringLiteral("slice at %1").arg(middle));
    qsizetype start = 0;
    QString chunkProblem;
    store.forEachChunk([&](QStringView chunk) {
        if (chunkProblem.isEmpty() && (chunk.isEmpty() || chunk.size() > maxChunk))
            chunkProblem = QStringLiteral("a chunk of %1 at %2").arg(chunk.size()).arg(start);
        const qsizetype end = start + chunk.size();
        if (chunkProblem.isEmpty() && end < model.size() && model[end - 1].isHighSurrogate()
            && model[end].isLowSurrogate()) {
            chunkProblem = QStringLiteral("a chunk ending inside a surrogate pair at %1").arg(end);
        }
        if (chunkProblem.isEmpty() && store.chunkAt(start).start != start)
            chunkProblem = QStringLiteral("chunk at %1 found at %2").arg(start).arg(store.chunkAt(start).start);
        start = end;
    });
    return chunkProblem.isEmpty() ? QString() : problem(chunkProblem);
}
