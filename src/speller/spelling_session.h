// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "words.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace scribix::speller {

class Dictionaries;
class Dictionary;

// One interactive spelling check over a document, walking it from the start. It stops
// at each misspelled word until the user decides what to do with it, and edits the
// document in place.
class SpellingSession
{
public:
    // Checks in preferredLanguage (a locale name such as "de_DE"); without a dictionary
    // for it, in another dictionary of the same language, en_US, or the first there is.
    SpellingSession(QString &document, Dictionaries &dictionaries, const QString &preferredLanguage);

    // The language being checked in; empty when no dictionary is installed at all.
    QString language() const;
    // The installed languages to choose from.
    const QStringList &languages() const { return m_languages; }
    // The preferred language when another had to stand in for it, else empty.
    const QString &missingLanguage() const { return m_missingLanguage; }
    // Checks in language from the current word on.
    void setLanguage(const QString &language);

    // Nothing is left to check.
    bool finished() const { return !m_current; }
    // The misspelled word being shown; only while not finished.
    WordSpan misspelling() const { return *m_current; }
    QString word() const;
    SentenceContext sentence() const;
    QStringList suggestions() const;

    // Leaves this occurrence as it is.
    void ignore();
    // Leaves this word as it is wherever it comes again.
    void ignoreAll();
    void change(const QString &replacement);
    // Changes every occurrence of this word in the document, before and after it.
    void changeAll(const QString &replacement);
    // Adds the word to the user's personal word list.
    void addToDictionary();

private:
    void findFrom(qsizetype position);

    QString &m_document;
    Dictionaries &m_dictionaries;
    Dictionary *m_dictionary = nullptr;
    QStringList m_languages;
    QString m_missingLanguage;
    std::optional<WordSpan> m_current;
    QSet<QString> m_ignored;
};

} // namespace scribix::speller
