// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace scribix::speller {

class SpellingSession;

// The user's side of a spelling check: shows each misspelling the session stops at
// and applies the user's choice, until nothing is left or the user closes it.
class SpellingDialog
{
public:
    virtual ~SpellingDialog() = default;
    virtual void run(SpellingSession &session, QWidget *owner) = 0;
};

// The spelling dialog, modal over owner.
class QtSpellingDialog final : public SpellingDialog
{
public:
    void run(SpellingSession &session, QWidget *owner) override;
};

// The dialog's window: the misspelled word in its sentence, suggestions, "Change to",
// and the buttons that decide. It closes itself (accepted) when nothing is left.
class SpellingDialogWindow final : public QDialog
{
    Q_OBJECT
public:
    explicit SpellingDialogWindow(SpellingSession &session, QWidget *owner = nullptr);

private:
    // Shows where the session stands, or closes the dialog when nothing is left.
    void showMisspelling();

    void cmdIgnore_Click();
    void cmdIgnoreAll_Click();
    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdChangeAll_Click();
    void cboLanguage_Activated(int index);

    SpellingSession &m_session;
    QTextEdit *m_txtSentence;
    QLineEdit *m_txtChangeTo;
    QListWidget *m_lstSuggestions;
    QComboBox *m_cboLanguage;
    QLabel *m_lblNote;
    QPushButton *m_cmdChange;
    QPushButton *m_cmdChangeAll;
};

} // namespace scribix::speller
