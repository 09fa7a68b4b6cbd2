// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace scribix::speller {

// One language's word list. Words come in their checking form (see words.h).
class Dictionary
{
public:
    virtual ~Dictionary() = default;
    virtual QString language() const = 0;
    virtual bool isCorrect(const QString &word) = 0;
    // Likely corrections, best first.
    virtual QStringList suggestions(const QString &word) = 0;
    // Adds word to the user's personal word list, which outlives the program.
    virtual void add(const QString &word) = 0;
};

// The dictionaries installed on this machine.
class Dictionaries
{
public:
    virtual ~Dictionaries() = default;
    // Language tags ("en_US") that have a dictionary, sorted.
    virtual QStringList languages() = 0;
    // The dictionary for exactly that language (never a neighbour standing in for
    // it), or null when none is installed. It lives as long as this object.
    virtual Dictionary *dictionary(const QString &language) = 0;
};

// "English (United States)" for "en_US"; the tag itself for a language Qt does not know.
QString languageName(const QString &language);

} // namespace scribix::speller
