// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/automation.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace scribix::platform {
class MessageBox;
}

namespace scribix::speller {

class Dictionaries;
class SpellingDialog;

// A small word processor that answers to "Word.Basic" with the calls a spell check
// makes: AppShow, FileNew, Insert(text), ToolsSpelling, EditSelectAll, Selection and
// FileClose(2). It holds at most one document, which like a word processor's ends in
// a paragraph mark ("\r") that is not part of its text: Selection after EditSelectAll
// gives the text plus that mark. Text goes in and out with its line breaks unchanged.
// The server, its window and its dictionaries live for the program's run.
class SpellingServer
{
    Q_DECLARE_TR_FUNCTIONS(SpellingServer)

public:
    static inline const QString programmaticId = QStringLiteral("Word.Basic");

    SpellingServer(Dictionaries &dictionaries, SpellingDialog &dialog, platform::MessageBox &messageBox);
    ~SpellingServer();
    SpellingServer(const SpellingServer &) = delete;
    SpellingServer &operator=(const SpellingServer &) = delete;

    // Makes registry create objects on this server for programmaticId. Releasing such
    // an object leaves the server running.
    void registerIn(platform::AutomationRegistry &registry);

    // The server's own window, null until AppShow first shows it.
    QWidget *window() const;

private:
    using Arguments = QList<platform::AutomationValue>;
    using Result = std::optional<platform::AutomationValue>;
    using Member = Result (SpellingServer::*)(const Arguments &);
    class Object;

    Result call(const QString &member, const Arguments &arguments);

    Result AppShow(const Arguments &arguments);
    Result FileNew(const Arguments &arguments);
    Result Insert(const Arguments &arguments);
    Result ToolsSpelling(const Arguments &arguments);
    Result EditSelectAll(const Arguments &arguments);
    Result Selection(const Arguments &arguments);
    Result FileClose(const Arguments &arguments);

    void showDocumentState();

    struct Document {
        QString text; // without the final paragraph mark
        // The selection over text plus its final mark; empty is the insertion point.
        qsizetype selectionStart = 0;
        qsizetype selectionEnd = 0;
    };

    Dictionaries &m_dictionaries;
    SpellingDialog &m_dialog;
    platform::MessageBox &m_messageBox;
    std::optional<Document> m_document;
    int m_documentsCreated = 0;
    // The language the user last chose in the dialog; the locale's until then.
    QString m_chosenLanguage;
    std::unique_ptr<QWidget> m_window;
    QLabel *m_lblDocument = nullptr;
};

} // namespace scribix::speller
