// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spelling_dialog.h"

#include "dictionaries.h"
#include "spelling_session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace scribix::speller {

// Takes the user through a session's misspellings in a modal dialog, one at a time. The window's
// constructor builds the widgets, lists the languages, connects the signals and shows the first
// misspelling. Each handler passes the user's choice to the session and then calls
// showMisspelling, which reads the sentence, suggestions and language afresh, or closes the dialog
// once the session is finished. The handlers must keep that order, or the window would show the
// word just dealt with.
void QtSpellingDialog::run(SpellingSession &session, QWidget *owner)
{
    // Needed before the window is made: its constructor would call accept() before exec() has
    // started, and exec() would then show the dialog all the same.
    if (session.finished())
        return;
    SpellingDialogWindow window(session, owner);
    window.exec();
}

namespace {

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog, an auto-default button takes over Enter when it has the focus. Turning that off
    // leaves Enter to the one default button, Change.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(const char *name, const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    // The buddy gets the focus when the user presses the shortcut marked by & in the caption.
    l->setBuddy(buddy);
    return l;
}

} // namespace

SpellingDialogWindow::SpellingDialogWindow(SpellingSession &session, QWidget *owner)
    : QDialog(owner)
    , m_session(session)
    , m_txtSentence(new QTextEdit(this))
    , m_txtChangeTo(new QLineEdit(this))
    , m_lstSuggestions(new QListWidget(this))
    , m_cboLanguage(new QComboBox(this))
    , m_lblNote(new QLabel(this))
    , m_cmdChange(button("cmdChange", tr("&Change"), this))
    , m_cmdChangeAll(button("cmdChangeAll", tr("Change A&ll"), this))
{
    setObjectName(QStringLiteral("SpellingDialog"));
    m_txtSentence->setObjectName(QStringLiteral("txtSentence"));
    m_txtSentence->setReadOnly(true);
    // Lets Tab move on to the next widget instead of being handled by the text box.
    m_txtSentence->setTabChangesFocus(true);
    m_txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    m_lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    m_cboLanguage->setObjectName(QStringLiteral("cboLanguage"));
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_lblNote->setWordWrap(true);

    QPushButton *cmdIgnore = button("cmdIgnore", tr("&Ignore"), this);
    QPushButton *cmdIgnoreAll = button("cmdIgnoreAll", tr("I&gnore All"), this);
    QPushButton *cmdAdd = button("cmdAdd", tr("&Add to Dictionary"), this);
    QPushButton *cmdClose = button("cmdClose", tr("Close"), this);
    m_cmdChange->setDefault(true);

    auto *changeTo = new QHBoxLayout;
    changeTo->addWidget(label("lblChangeTo", tr("Change &to:"), m_txtChangeTo, this));
    changeTo->addWidget(m_txtChangeTo, 1);
    auto *language = new QHBoxLayout;
    language->addWidget(label("lblLanguage", tr("Dictionary &language:"), m_cboLanguage, this));
    language->addWidget(m_cboLanguage, 1);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label("lblNotInDictionary", tr("&Not in dictionary:"), m_txtSentence, this), 0, 0);
    grid->addWidget(m_txtSentence, 1, 0, 4, 1);
    grid->addWidget(cmdIgnore, 1, 1);
    grid->addWidget(cmdIgnoreAll, 2, 1);
    grid->addWidget(cmdAdd, 3, 1);
    grid->addLayout(changeTo, 5, 0);
    grid->addWidget(label("lblSuggestions", tr("&Suggestions:"), m_lstSuggestions, this), 6, 0);
    grid->addWidget(m_lstSuggestions, 7, 0, 3, 1);
    grid->addWidget(m_cmdChange, 7, 1);
    grid->addWidget(m_cmdChangeAll, 8, 1);
    grid->addLayout(language, 10, 0);
    grid->addWidget(m_lblNote, 11, 0);
    grid->addWidget(cmdClose, 11, 1, Qt::AlignBottom);
    // Rows 4 and 9 hold no button, only the lower end of the sentence box and of the suggestion
    // list. They take the spare height, so the buttons beside them stay together at the top.
    grid->setRowStretch(4, 1);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(0, 1);
    m_txtSentence->setMinimumHeight(m_txtSentence->fontMetrics().lineSpacing() * 4);
    resize(520, 340);

    // The tag is kept as item data; showMisspelling finds the row by it and cboLanguage_Activated
    // reads it back.
    for (const QString &tag : m_session.languages())
        m_cboLanguage->addItem(languageName(tag), tag);

    connect(cmdIgnore, &QPushButton::clicked, this, &SpellingDialogWindow::cmdIgnore_Click);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &SpellingDialogWindow::cmdIgnoreAll_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &SpellingDialogWindow::cmdAdd_Click);
    connect(m_cmdChange, &QPushButton::clicked, this, &SpellingDialogWindow::cmdChange_Click);
    connect(m_cmdChangeAll, &QPushButton::clicked, this, &SpellingDialogWindow::cmdChangeAll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // activated is sent only for the user's choice, not for setCurrentIndex, so showMisspelling
    // can set the row without calling setLanguage again.
    connect(m_cboLanguage, &QComboBox::activated, this, &SpellingDialogWindow::cboLanguage_Activated);
    // The test for an enabled item keeps the "(no suggestions)" row out of the field, and the null
    // test covers the moment when the list is cleared.
    connect(m_lstSuggestions, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (m_lstSuggestions->currentItem() && (m_lstSuggestions->currentItem()->flags() & Qt::ItemIsEnabled))
            m_txtChangeTo->setText(text);
    });
    // The handler takes its word from m_txtChangeTo, which the connection above fills when the
    // current row changes.
    connect(m_lstSuggestions, &QListWidget::itemActivated, this, &SpellingDialogWindow::cmdChange_Click);
    connect(m_txtChangeTo, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_cmdChange->setEnabled(!text.isEmpty());
        m_cmdChangeAll->setEnabled(!text.isEmpty());
    });

    // Comes after the connections, so that the first text put in the field already reaches the
    // handlers above.
    showMisspelling();
}

void SpellingDialogWindow::showMisspelling()
{
    if (m_session.finished()) {
        accept();
        return;
    }
    const QString name = languageName(m_session.language());
    setWindowTitle(tr("Spelling: %1").arg(name));
    // findData gives -1 for a language that is not in the list, which leaves the box without a
    // selection.
    m_cboLanguage->setCurrentIndex(m_cboLanguage->findData(m_session.language()));
    m_lblNote->setText(m_session.missingLanguage().isEmpty()
            ? QString()
            : tr("No dictionary for %1 is installed: checking in %2.")
                  .arg(languageName(m_session.missingLanguage()), name));
    m_lblNote->setVisible(!m_session.missingLanguage().isEmpty());

    const SentenceContext sentence = m_session.sentence();
    // Each part is escaped so that < or & in the document shows as typed. The three-argument arg()
    // fills all places in one pass, so a "%2" within the sentence is not taken for a placeholder.
    m_txtSentence->setHtml(
        QStringLiteral("%1<b><font color=\"#c00000\">%2</font></b>%3")
            .arg(sentence.before.toHtmlEscaped(), sentence.word.toHtmlEscaped(), sentence.after.toHtmlEscaped()));

    const QStringList suggestions = m_session.suggestions();
    m_lstSuggestions->clear();
    if (suggestions.isEmpty()) {
        auto *none = new QListWidgetItem(tr("(no suggestions)"), m_lstSuggestions);
        // Without flags the row can be neither selected nor activated.
        none->setFlags(Qt::NoItemFlags);
        // With nothing to suggest, the field offers the misspelled word itself for editing.
        m_txtChangeTo->setText(sentence.word);
    } else {
        m_lstSuggestions->addItems(suggestions);
        // The first suggestion is both selected and put in the field, so Enter alone applies it.
        m_lstSuggestions->setCurrentRow(0);
        m_txtChangeTo->setText(suggestions.first());
    }
    // With the whole text selected, typing replaces it at once.
    m_txtChangeTo->selectAll();
    m_txtChangeTo->setFocus();
}

void SpellingDialogWindow::cmdIgnore_Click()
{
    m_session.ignore();
    showMisspelling();
}

void SpellingDialogWindow::cmdIgnoreAll_Click()
{
    m_session.ignoreAll();
    showMisspelling();
}

void SpellingDialogWindow::cmdAdd_Click()
{
    m_session.addToDictionary();
    showMisspelling();
}

void SpellingDialogWindow::cmdChange_Click()
{
    // The button is disabled while the field is empty, but activating a list item also leads here.
    if (m_txtChangeTo->text().isEmpty())
        return;
    m_session.change(m_txtChangeTo->text());
    showMisspelling();
}

void SpellingDialogWindow::cmdChangeAll_Click()
{
    if (m_txtChangeTo->text().isEmpty())
        return;
    m_session.changeAll(m_txtChangeTo->text());
    showMisspelling();
}

// The index is turned back into its tag; showMisspelling then redraws everything for the new
// language, or closes the dialog if the session is finished.
void SpellingDialogWindow::cboLanguage_Activated(int index)
{
    m_session.setLanguage(m_cboLanguage->itemData(index).toString());
    showMisspelling();
}

} // namespace scribix::speller
