// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include "about/frm_about.h"
#include "document/file_commands.h"
#include "platform/build_info.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <unistd.h>

namespace scribix::app {

namespace {

// Turns the argument list into a CommandLine value and later carries out its file part.
// parseCommandLine settles on one action and fills in either the text to print or the files named;
// it prints and opens nothing itself. openFromCommandLine then acts on the files alone and writes
// its messages to the stream it is given. The parser and the help text share the same option
// constants, so their spellings agree.
const QString program = QStringLiteral("scribix");
const QString standardInput = QStringLiteral("-");

struct Option {
    QStringList names;
    const char *description;
};

// The short name comes first and the long one second: helpText picks them by position.
const Option helpOption { { QStringLiteral("h"), QStringLiteral("help") }, "display this help and exit" };
const Option versionOption { { QStringLiteral("v"), QStringLiteral("version") },
    "output version information and exit" };

QString helpText()
{
    QString text = QStringLiteral("Usage: %1 [OPTION]... [FILE]\n"
                                  "Edit the plain-text FILE in a window; with FILE -, the text read from standard\n"
                                  "input. With no FILE, start with an empty text.\n\n")
                       .arg(program);
    // Padding the long names to 8 characters lines up the descriptions: "help" gains four spaces,
    // "version" one. A longer name would push its description out of line.
    for (const Option *option : { &helpOption, &versionOption })
        text += QStringLiteral("  -%1, --%2  %3\n")
                    .arg(option->names.at(0), option->names.at(1).leftJustified(8), QLatin1String(option->description));
    text += QStringLiteral("\nReport bugs to: <%1>\n").arg(QLatin1String(buildInfo::contactAddress));
    return text;
}

QString versionText()
{
    // The version the About box shows.
    return QStringLiteral("%1 %2.%3.%4\n"
                          "Copyright (C) 2026 The Scribix developers\n"
                          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program)
        .arg(about::buildVersion.major)
        .arg(about::buildVersion.minor)
        .arg(about::buildVersion.revision);
}

} // namespace

int CommandLine::exitStatus() const
{
    return action == Action::Refuse ? 2 : 0;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help(helpOption.names);
    const QCommandLineOption version(versionOption.names);
    parser.addOption(help);
    parser.addOption(version);

    CommandLine commandLine;
    // parse() only reports failure, where process() would print and end the program itself. An
    // unknown option is refused even beside --help.
    if (!parser.parse(arguments)) {
        commandLine.action = CommandLine::Action::Refuse;
        // Both values go into one arg() call, so a "%1" within the error text, which can quote
        // what the user typed, is not replaced in turn.
        commandLine.text
            = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, parser.errorText());
    } else if (parser.isSet(help)) {
        // Tested before the version, so -hv shows the help.
        commandLine.action = CommandLine::Action::ShowHelp;
        commandLine.text = helpText();
    } else if (parser.isSet(version)) {
        commandLine.action = CommandLine::Action::ShowVersion;
        commandLine.text = versionText();
    } else if (QStringList files = parser.positionalArguments(); !files.isEmpty()) {
        // Taking the first file leaves the rest: "a b c" gives file a, and b and c not opened.
        commandLine.file = files.takeFirst();
        commandLine.notOpened = files;
    }
    return commandLine;
}

void openFromCommandLine(const CommandLine &commandLine, platform::TextLoader &text, platform::MessageBox &messages,
    platform::Progress &progress, QTextStream &errors)
{
    for (const QString &file : commandLine.notOpened)
        errors << program << ": " << file << ": not opened: Scribix holds one file at a time\n";
    // Flushed before the load starts, so that these lines do not sit in the buffer meanwhile.
    errors.flush();
    if (!commandLine.file)
        return;
    // Only the exact text "-" means standard input; "./-" reaches a file of that name.
    const std::optional<QString> reason = *commandLine.file == standardInput
        ? document::fileOpenStream(text, STDIN_FILENO, QStringLiteral("standard input"), messages, progress)
        : document::fileOpenPath(text, *commandLine.file, messages, progress);
    if (reason)
        errors << program << ": " << *commandLine.file << ": " << *reason << '\n';
    errors.flush();
}

} // namespace scribix::app
