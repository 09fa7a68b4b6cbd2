// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spelling_server.h"

#include "dictionaries.h"
#include "spelling_dialog.h"
#include "spelling_session.h"

#include "platform/message_box.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

namespace scribix::speller {

using platform::AutomationValue;

namespace {

// Runs a one-document word processor that outside programs drive by member name. Objects made
// through the registry pass their calls to the one server, so they share its document, selection
// and window; call() looks the name up and runs the matching member. A member checks its arguments
// and, where it needs one, that a document is open, and returns std::nullopt before changing
// anything when it cannot go on. A spell check runs as FileNew, Insert, ToolsSpelling, then
// EditSelectAll and Selection to fetch the corrected text, and FileClose(2).
const QString serverTitle = QStringLiteral("Scribix Spelling");
// Added by Selection when it reads and never stored in Document::text, so neither the spelling
// check nor the character count sees it.
constexpr QChar paragraphMark = u'\r';

} // namespace

// What the registry hands out: a thin front with no state of its own, so two of these objects work
// on the same document.
class SpellingServer::Object final : public platform::AutomationObject
{
public:
    explicit Object(SpellingServer &server)
        : m_server(server)
    {
    }
    Result call(const QString &member, const Arguments &arguments) override { return m_server.call(member, arguments); }

private:
    // Not owned: the server has to outlive the objects that refer to it.
    SpellingServer &m_server;
};

SpellingServer::SpellingServer(Dictionaries &dictionaries, SpellingDialog &dialog, platform::MessageBox &messageBox)
    : m_dictionaries(dictionaries)
    , m_dialog(dialog)
    , m_messageBox(messageBox)
{
}

// Defaulted here rather than in the header, where QWidget is only declared: deleting m_window
// needs the complete type.
SpellingServer::~SpellingServer() = default;

void SpellingServer::registerIn(platform::AutomationRegistry &registry)
{
    // The factory captures this, so the server must stay alive and in place for as long as the
    // registry may create objects.
    registry.registerServer(programmaticId, [this] { return std::make_unique<Object>(*this); });
}

QWidget *SpellingServer::window() const
{
    return m_window.get();
}

SpellingServer::Result SpellingServer::call(const QString &member, const Arguments &arguments)
{
    // Late-bound names are matched as the automation world does, without regard to case.
    static const QHash<QString, Member> members {
        { QStringLiteral("appshow"), &SpellingServer::AppShow },
        { QStringLiteral("filenew"), &SpellingServer::FileNew },
        { QStringLiteral("insert"), &SpellingServer::Insert },
        { QStringLiteral("toolsspelling"), &SpellingServer::ToolsSpelling },
        { QStringLiteral("editselectall"), &SpellingServer::EditSelectAll },
        { QStringLiteral("selection"), &SpellingServer::Selection },
        { QStringLiteral("fileclose"), &SpellingServer::FileClose },
    };
    // The keys above are stored in lower case to match the folded name: "FileNew" and "FILENEW"
    // both find "filenew". A name that is not in the table gives a null member pointer.
    const Member found = members.value(member.toCaseFolded());
    if (!found)
        return std::nullopt;
    return (this->*found)(arguments);
}

SpellingServer::Result SpellingServer::AppShow(const Arguments &arguments)
{
    if (!arguments.isEmpty())
        return std::nullopt;
    // The window is built once. After FileClose has hidden it, a later AppShow brings the same
    // window back where it was, without centring it again.
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Window);
        m_window->setObjectName(QStringLiteral("SpellingServer"));
        m_window->setWindowTitle(serverTitle);
        // The window owns the label and deletes it; m_lblDocument is only a way to reach it.
        m_lblDocument = new QLabel(m_window.get());
        m_lblDocument->setObjectName(QStringLiteral("lblDocument"));
        m_lblDocument->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(m_lblDocument);
        m_window->resize(360, 100);
        // A document may have been created before the window, so the label has to catch up with it
        // here.
        showDocumentState();
        // Centring comes after resize, because it works from the window's size. Without a screen
        // the window system places the window.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return AutomationValue {};
}

SpellingServer::Result SpellingServer::FileNew(const Arguments &arguments)
{
    if (!arguments.isEmpty())
        return std::nullopt;
    // Replaces an open document without asking; its text is lost. The fresh Document is empty with
    // the insertion point at 0.
    m_document = Document {};
    // Counts documents created, not open ones, so closing "Document 1" and creating another shows
    // "Document 2".
    ++m_documentsCreated;
    showDocumentState();
    return AutomationValue {};
}

// Puts the text in place of the selection (never of the final paragraph mark) and
// leaves the insertion point after it.
SpellingServer::Result SpellingServer::Insert(const Arguments &arguments)
{
    if (!m_document || arguments.size() != 1)
        return std::nullopt;
    const QString inserted = platform::toText(arguments.first());
    Document &document = *m_document;
    // After EditSelectAll the selection ends one past the text, on the paragraph mark. Clamping
    // keeps replace() within the text: with "abc" selected as 0 to 4, inserting "xy" replaces 0 to
    // 3 and leaves the insertion point at 2.
    const qsizetype start = std::min(document.selectionStart, document.text.size());
    const qsizetype end = std::min(document.selectionEnd, document.text.size());
    document.text.replace(start, end - start, inserted);
    document.selectionStart = document.selectionEnd = start + inserted.size();
    showDocumentState();
    return AutomationValue {};
}

// Checks the whole document from its start in the spelling dialog; returns when the
// user has closed it.
SpellingServer::Result SpellingServer::ToolsSpelling(const Arguments &arguments)
{
    if (!m_document || !arguments.isEmpty())
        return std::nullopt;
    // A language chosen in an earlier check wins over the locale, and it outlasts the document it
    // was chosen for.
    const QString preferred = m_chosenLanguage.isEmpty() ? QLocale().name() : m_chosenLanguage;
    // The session holds a reference to the document's text and edits it in place, so corrections
    // are already in the document when the dialog returns.
    SpellingSession session(m_document->text, m_dictionaries, preferred);
    // An empty language means that the session got no dictionary. The caller sees a failed call,
    // and the text and selection stay as they were.
    if (session.language().isEmpty()) {
        m_messageBox.show(tr("No spelling dictionary is installed, so the text cannot be checked.\n\n"
                             "Install one for your language (for example the package hunspell-en-us) "
                             "and check again."),
            platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::Exclamation, serverTitle);
        return std::nullopt;
    }
    // Kept to tell a choice made in the dialog from the session's own fallback. If "de_AT" fell
    // back to "de_DE" and the user left it so, nothing is remembered and the next check asks for
    // "de_AT" again.
    const QString startedIn = session.language();
    m_dialog.run(session, m_window.get());
    if (session.language() != startedIn)
        m_chosenLanguage = session.language();
    // Corrections can change the text's length, so the old selection offsets may no longer fit;
    // both go back to the start.
    m_document->selectionStart = m_document->selectionEnd = 0;
    showDocumentState();

    // A dialog closed early leaves the session unfinished: no completion message appears, but the
    // corrections made so far stay and the call still succeeds.
    if (session.finished()) {
        QString complete = tr("The spelling check is complete.");
        if (!session.missingLanguage().isEmpty())
            complete += QStringLiteral("\n\n")
                + tr("No dictionary for %1 is installed: the text was checked in %2.")
                      .arg(languageName(session.missingLanguage()), languageName(session.language()));
        m_messageBox.show(
            complete, platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::Information, serverTitle);
    }
    return AutomationValue {};
}

SpellingServer::Result SpellingServer::EditSelectAll(const Arguments &arguments)
{
    if (!m_document || !arguments.isEmpty())
        return std::nullopt;
    m_document->selectionStart = 0;
    // One past the text, to take in the paragraph mark. An empty document thus has a selection of
    // length 1.
    m_document->selectionEnd = m_document->text.size() + 1;
    return AutomationValue {};
}

// The selected text; at an insertion point, the one character after it.
SpellingServer::Result SpellingServer::Selection(const Arguments &arguments)
{
    if (!m_document || !arguments.isEmpty())
        return std::nullopt;
    const Document &document = *m_document;
    // With the mark appended there is a character to return even at the end: for "abc", an
    // insertion point at 3 gives "\r", and the selection 0 to 4 gives "abc\r".
    const QString whole = document.text + paragraphMark;
    const qsizetype length = std::max<qsizetype>(document.selectionEnd - document.selectionStart, 1);
    return AutomationValue { whole.sliced(document.selectionStart, length) };
}

// Closes the document without saving: the close option 2. The server keeps no files,
// so the options that save or ask to save (1, 0) fail. With no document left the
// window steps out of the user's way; the server keeps running.
SpellingServer::Result SpellingServer::FileClose(const Arguments &arguments)
{
    constexpr qint16 discardChanges = 2;
    // The argument is required: a call without one fails and leaves the document open, as the
    // other options do.
    if (!m_document || arguments.size() != 1 || arguments.first() != AutomationValue { discardChanges })
        return std::nullopt;
    m_document.reset();
    showDocumentState();
    if (m_window)
        m_window->hide();
    return AutomationValue {};
}

// Brings the label in line with m_document. Members that change the text, or create or close the
// document, call it; a change of selection alone does not show.
void SpellingServer::showDocumentState()
{
    // The label exists from the first AppShow on; until then documents are handled without a
    // window.
    if (!m_lblDocument)
        return;
    m_lblDocument->setText(m_document
            ? tr("Document %1: %2 characters").arg(m_documentsCreated).arg(QLocale().toString(m_document->text.size()))
            : tr("No document is open."));
}

} // namespace scribix::speller
