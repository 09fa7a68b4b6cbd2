// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "speller/spelling_dialog.h"
#include "speller/spelling_session.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Plays the user in the spelling dialog: takes one scripted decision for each
// misspelling the session stops at, and closes the dialog when the script runs out.
// Records what it was shown.
class ScriptedSpellingDialog final : public scribix::speller::SpellingDialog
{
public:
    enum class Decision { Ignore, IgnoreAll, Change, ChangeAll, AddToDictionary, ChooseLanguage, Close };
    // Only Change, ChangeAll and ChooseLanguage read the replacement; the other decisions ignore
    // it, so a step such as { Decision::Ignore } can leave it out.
    struct Step {
        Decision decision;
        QString replacement = {}; // or the language to choose
    };
    struct Shown {
        QString word;
        QString sentence; // before + word + after
        QStringList suggestions;
        QString language;
        QString missingLanguage;
    };

    // Steps queue up behind those already scripted and wait until a run takes them, so several
    // calls build one script and unused steps carry over to the next run.
    void script(std::initializer_list<Step> steps)
    {
        for (const Step &step : steps)
            m_steps.enqueue(step);
    }
    int runs() const { return m_runs; }
    const QList<Shown> &shown() const { return m_shown; }
    QStringList wordsShown() const
    {
        QStringList words;
        for (const Shown &s : m_shown)
            words.append(s.word);
        return words;
    }

    void run(scribix::speller::SpellingSession &session, QWidget *) override
    {
        ++m_runs;
        // A session that is already finished on entry records nothing here, yet still counts in
        // m_runs.
        while (!session.finished()) {
            const scribix::speller::SentenceContext sentence = session.sentence();
            // Recorded before the decision is applied, because the decision may move the session
            // on and word() would then name another stop. A word stopped at twice gives two
            // entries.
            m_shown.append({ session.word(), sentence.before + sentence.word + sentence.after, session.suggestions(),
                session.language(), session.missingLanguage() });
            // An empty queue yields Close, so a script that is too short ends the run instead of
            // looping. The stop it closed on has already been recorded.
            const Step step = m_steps.isEmpty() ? Step { Decision::Close } : m_steps.dequeue();
            switch (step.decision) {
            case Decision::Ignore:
                session.ignore();
                break;
            case Decision::IgnoreAll:
                session.ignoreAll();
                break;
            case Decision::Change:
                session.change(step.replacement);
                break;
            case Decision::ChangeAll:
                session.changeAll(step.replacement);
                break;
            case Decision::AddToDictionary:
                session.addToDictionary();
                break;
            case Decision::ChooseLanguage:
                session.setLanguage(step.replacement);
                break;
            case Decision::Close:
                return;
            }
        }
    }

private:
    QQueue<Step> m_steps;
    QList<Shown> m_shown;
    int m_runs = 0;
};
