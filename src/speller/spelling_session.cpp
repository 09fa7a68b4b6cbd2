// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spelling_session.h"

#include "dictionaries.h"

#include <algorithm>

namespace scribix::speller {

namespace {

// Walks a document from misspelling to misspelling and edits it in place as the user decides. The
// constructor picks a dictionary and moves to the first misspelling; each decision then acts on
// the current word and calls findFrom, which sets m_current to the next one or leaves it empty
// when the check is finished. Members that read or decide about the current word need m_current to
// be set, so callers test finished() first. Positions are looked up afresh after each edit, since
// a replacement may differ in length.
QString chooseLanguage(const QStringList &installed, const QString &preferred)
{
    if (installed.contains(preferred))
        return preferred;
    // The underscore keeps language codes whole: "de_AT" gives "de_", which matches "de_DE" and,
    // through the second test below, a plain "de", but not a longer code that starts with "de".
    const QString prefix = preferred.section(u'_', 0, 0) + u'_';
    for (const QString &language : installed) {
        if (language.startsWith(prefix) || language + u'_' == prefix)
            return language;
    }
    if (installed.contains(QStringLiteral("en_US")))
        return QStringLiteral("en_US");
    // Gives an empty string when nothing is installed, which leaves the session without a
    // dictionary.
    return installed.value(0);
}

// True for "Teh"; false for "TEH", "teh" and a single letter such as "I".
bool isCapitalised(const QString &word)
{
    return word.size() > 1 && word.front().isUpper() && word.sliced(1) == word.sliced(1).toLower();
}

QString capitalised(QString word)
{
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

} // namespace

SpellingSession::SpellingSession(QString &document, Dictionaries &dictionaries, const QString &preferredLanguage)
    : m_document(document)
    , m_dictionaries(dictionaries)
    , m_languages(dictionaries.languages())
{
    const QString chosen = chooseLanguage(m_languages, preferredLanguage);
    if (!chosen.isEmpty())
        m_dictionary = m_dictionaries.dictionary(chosen);
    // The C locale names no language: nothing is missing.
    if (m_dictionary && chosen != preferredLanguage && preferredLanguage != u"C" && !preferredLanguage.isEmpty())
        m_missingLanguage = preferredLanguage;
    // The session stands on its first misspelling, or is finished, as soon as it is constructed.
    findFrom(0);
}

QString SpellingSession::language() const
{
    return m_dictionary ? m_dictionary->language() : QString();
}

void SpellingSession::setLanguage(const QString &language)
{
    Dictionary *dictionary = m_dictionaries.dictionary(language);
    // An unavailable language, or the one in use, changes nothing, and the current word stays.
    if (!dictionary || dictionary == m_dictionary)
        return;
    m_dictionary = dictionary;
    // The user has now picked the language, so it no longer stands in for another.
    m_missingLanguage.clear();
    // The current word is checked again and may be correct in the new language; words before it
    // are not revisited. A finished session searches from the end and so stays finished.
    findFrom(m_current ? m_current->start : m_document.size());
}

QString SpellingSession::word() const
{
    return m_document.sliced(m_current->start, m_current->length);
}

SentenceContext SpellingSession::sentence() const
{
    return sentenceAround(m_document, *m_current);
}

QStringList SpellingSession::suggestions() const
{
    const QString misspelled = word();
    // The dictionary is asked with plain apostrophes and hyphens; the typed form is kept to style
    // the answers.
    const QString form = checkingForm(misspelled);
    QStringList suggestions;
    // A capitalised word opening a sentence is most often a common word, and for it
    // the dictionary offers proper names first ("Te" for "Teh"): there the corrections
    // of the lower-case word come first, capitalised. Elsewhere it is likely a name.
    const QString before = sentence().before;
    const bool opensSentence = std::none_of(before.begin(), before.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (opensSentence && isCapitalised(form)) {
        for (const QString &suggestion : m_dictionary->suggestions(form.toLower()))
            suggestions.append(capitalised(suggestion));
    }
    suggestions += m_dictionary->suggestions(form);
    // Keeps the first of equal entries, so the corrections put in front stay there.
    suggestions.removeDuplicates();
    for (QString &suggestion : suggestions)
        suggestion = inStyleOf(misspelled, suggestion);
    return suggestions;
}

void SpellingSession::ignore()
{
    findFrom(m_current->end());
}

void SpellingSession::ignoreAll()
{
    // Must come before the search, which consults this set. The word is stored exactly as written,
    // so ignoring "Teh" still stops at "teh".
    m_ignored.insert(word());
    findFrom(m_current->end());
}

void SpellingSession::change(const QString &replacement)
{
    const qsizetype start = m_current->start;
    m_document.replace(start, m_current->length, replacement);
    // Resumes behind the replacement, so the user's own choice is not questioned.
    findFrom(start + replacement.size());
}

// Builds the new text beside the old one, so the spans found in the old text stay valid and
// replacements are not searched again. Going by nextWord changes whole words only: "teh" inside a
// longer word stays.
void SpellingSession::changeAll(const QString &replacement)
{
    const QString misspelled = word();
    QString changed;
    changed.reserve(m_document.size());
    qsizetype copied = 0;
    qsizetype resumeAt = 0;
    for (auto w = nextWord(m_document, 0); w; w = nextWord(m_document, w->end())) {
        if (QStringView(m_document).sliced(w->start, w->length) != misspelled)
            continue;
        changed += QStringView(m_document).sliced(copied, w->start - copied);
        changed += replacement;
        copied = w->end();
        // The place to resume is measured in the new text. In "teh x teh" with the second word
        // current, changing to "this" gives "this x this" and resumes at 11, where the old word
        // ended at 9.
        if (w->start == m_current->start)
            resumeAt = changed.size();
    }
    changed += QStringView(m_document).sliced(copied);
    m_document = changed;
    findFrom(resumeAt);
}

void SpellingSession::addToDictionary()
{
    // Added in the form that findFrom looks up, and before the search, so that later occurrences
    // can pass.
    m_dictionary->add(checkingForm(word()));
    findFrom(m_current->end());
}

void SpellingSession::findFrom(qsizetype position)
{
    // Cleared first, so that having no dictionary or reaching the end both read as finished.
    m_current.reset();
    if (!m_dictionary)
        return;
    for (auto w = nextWord(m_document, position); w; w = nextWord(m_document, w->end())) {
        const QStringView found = QStringView(m_document).sliced(w->start, w->length);
        // The two tests use different forms: the dictionary gets plain punctuation, the ignored
        // set the exact text.
        if (m_dictionary->isCorrect(checkingForm(found)) || m_ignored.contains(found.toString()))
            continue;
        m_current = w;
        return;
    }
}

} // namespace scribix::speller
