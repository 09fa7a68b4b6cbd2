// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace scribix::platform {
class MessageBox;
class Progress;
class TextLoader;
} // namespace scribix::platform

namespace scribix::app {

// What the command line asks for: scribix [OPTION]... [FILE].
struct CommandLine {
    enum class Action {
        Start, // the window, and file opened in it if there is one
        ShowHelp, // text on standard output, exit status 0
        ShowVersion, // text on standard output, exit status 0
        Refuse, // text on standard error, exit status 2
    };
    Action action = Action::Start;
    std::optional<QString> file; // to open, "-" for standard input
    QStringList notOpened; // the files after the first: one window holds one document
    QString text; // what ShowHelp, ShowVersion and Refuse print

    // The exit status that goes with the action, once it has printed its text.
    int exitStatus() const;
};

// Reads arguments (the program's name first) as GNU programs do: options before,
// after or between the files, short ones grouped (-hv), "--" ends the options, and
// a lone "-" is a file, standard input.
CommandLine parseCommandLine(const QStringList &arguments);

// Opens the command line's file into text as Open would, or what standard input
// gives to its end for "-". Says on errors why the file could not be read, and
// which files were not opened.
void openFromCommandLine(const CommandLine &commandLine, platform::TextLoader &text, platform::MessageBox &messages,
    platform::Progress &progress, QTextStream &errors);

} // namespace scribix::app
