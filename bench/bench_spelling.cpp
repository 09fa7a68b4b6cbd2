// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a spelling check takes to walk a 1 MB text, against walking its words
// without a dictionary in the same run.
//
// The text is built from the installed en_US word list (every word correct, so the
// check walks to the end), in sentences wrapped at 72 columns with CRLF breaks.
#include "speller/enchant_dictionaries.h"
#include "speller/spelling_session.h"
#include "speller/words.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace scribix::speller;

namespace {

QStringList wordList()
{
    QFile dic(QStringLiteral("/usr/share/hunspell/en_US.dic"));
    if (!dic.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    dic.readLine(); // the count
    while (!dic.atEnd()) {
        const QString word = QString::fromUtf8(dic.readLine()).section(u'/', 0, 0).trimmed();
        if (!word.isEmpty() && nextWord(word, 0) == WordSpan { 0, word.size() })
            words.append(word);
    }
    return words;
}

QString buildText(const QStringList &words, qsizetype size)
{
    std::mt19937 random(12345);
    // A writer's vocabulary: a few thousand distinct words, the common ones often.
    std::uniform_int_distribution<qsizetype> pick(0, std::min<qsizetype>(words.size(), 8000) - 1);
    std::geometric_distribution<int> sentenceLength(0.1);
    QString text;
    text.reserve(size + 100);
    qsizetype column = 0;
    while (text.size() < size) {
        const int length = 3 + sentenceLength(random);
        for (int i = 0; i < length; ++i) {
            QString word = words.at(pick(random) * pick(random) / std::max<qsizetype>(1, pick.max()));
            if (i == 0)
                word[0] = word[0].toUpper();
            if (i == length - 1)
                word += u'.';
            if (column + word.size() > 72) {
                text += QStringLiteral("\r\n");
                column = 0;
            } else if (column > 0) {
                text += u' ';
                ++column;
            }
            text += word;
            column += word.size();
        }
    }
    return text;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Walks the whole text, stepping over any word the dictionary does not know.
int check(const QString &text, Dictionaries &dictionaries)
{
    QString document = text;
    SpellingSession session(document, dictionaries, QStringLiteral("en_US"));
    int stops = 0;
    for (; !session.finished(); ++stops)
        session.ignore();
    return stops;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Keep the user's personal word list out of the measurement.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    const QStringList words = wordList();
    if (words.isEmpty()) {
        std::fprintf(stderr, "bench_spelling: no en_US word list in /usr/share/hunspell\n");
        return 1;
    }
    const QString text = buildText(words, 1 << 20);

    QElapsedTimer timer;
    timer.start();
    QSet<QString> distinct;
    qsizetype wordCount = 0;
    for (auto w = nextWord(text, 0); w; w = nextWord(text, w->end())) {
        ++wordCount;
        distinct.insert(checkingForm(QStringView(text).sliced(w->start, w->length)));
    }
    const double baseline = milliseconds(timer);

    EnchantDictionaries dictionaries;
    timer.restart();
    if (!dictionaries.dictionary(QStringLiteral("en_US"))) {
        std::fprintf(stderr, "bench_spelling: no en_US dictionary\n");
        return 1;
    }
    const double load = milliseconds(timer);

    timer.restart();
    const int stops = check(text, dictionaries);
    const double first = milliseconds(timer);
    timer.restart();
    check(text, dictionaries);
    const double again = milliseconds(timer);

    std::printf("text: %lld characters, %lld words (%lld distinct), %d unknown to the dictionary\n",
        static_cast<long long>(text.size()), static_cast<long long>(wordCount), static_cast<long long>(distinct.size()),
        stops);
    std::printf("baseline (walk the words into a set):     %8.1f ms\n", baseline);
    std::printf("dictionary load:                          %8.1f ms\n", load);
    std::printf("check, first time:                        %8.1f ms  (%.1f x baseline)\n", first, first / baseline);
    std::printf("check, again (answers cached):            %8.1f ms  (%.1f x baseline)\n", again, again / baseline);
    return 0;
}
