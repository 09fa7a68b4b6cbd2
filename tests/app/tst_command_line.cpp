// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "document/text_codec.h"
#include "textview/text_view.h"

#include "scripted_message_box.h"
#include "scripted_progress.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using scribix::app::CommandLine;
using scribix::app::parseCommandLine;

namespace {

// What the file and the pipe hold: each kind of line break, and a byte that is not UTF-8.
const QByteArray fileBytes = "file\r\nline\nend\xff";
// Differs from the file's bytes, so the opened text tells which source was read. At four bytes it
// also fits in a pipe's buffer before anyone reads.
const QByteArray pipedBytes = "a\r\nb";

// Standard input replaced by fd for as long as the object lives.
class StandardInputFrom
{
public:
    // The original input is duplicated before dup2() replaces it, or there would be nothing to
    // restore. The descriptor passed in stays the caller's to close.
    explicit StandardInputFrom(int fd)
        : m_saved(::dup(STDIN_FILENO))
    {
        ::dup2(fd, STDIN_FILENO);
    }
    // Puts the original input back on its usual number first, then closes the saved copy, which is
    // no longer needed.
    ~StandardInputFrom()
    {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }

private:
    // Descriptor of the original standard input, owned by this object from construction to
    // destruction.
    int m_saved;
};

// The far end of a new pseudo-terminal, as a shell's standard input is.
int openTerminal()
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int controller = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The far end can be opened only after grantpt() and unlockpt() have succeeded, in this order.
    // The short-circuit stops at the first step that fails.
    if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0)
        return -1;
    // The caller receives an open descriptor to close itself, or -1 if this open fails as well.
    return ::open(::ptsname(controller), O_RDWR | O_NOCTTY);
}

} // namespace

// Checks the command line in two stages: what parseCommandLine() decides from the arguments alone,
// then what openFromCommandLine() does with that decision, given a real file, pipe or terminal.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test. The folder and the file in it are shared by the rows that
    // follow, which only read them.
    void initTestCase();
    void parses_data();
    void parses();
    void printsHelpAndVersionAsGnuProgramsDo();
    void opensTheFileOrStandardInput_data();
    void opensTheFileOrStandardInput();

private:
    QTemporaryDir m_dir;
};

// The files are named as a user in that folder would name them.
void TestCommandLine::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QFile file(QStringLiteral("notes.txt"));
    // The QFile closes when this function ends, which flushes the bytes to disk before a test
    // opens the file by name.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(fileBytes) == fileBytes.size());
}

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file"); // null: none
    QTest::addColumn<QStringList>("notOpened");
    QTest::addColumn<int>("exitStatus");
    using Action = CommandLine::Action;
    // A null string stands for no file, unlike the empty but non-null "" of the row with an empty
    // name.
    const QString none;
    QTest::newRow("no argument starts with an empty text")
        << QStringList() << Action::Start << none << QStringList() << 0;
    QTest::newRow("one file") << QStringList { "notes.txt" } << Action::Start << "notes.txt" << QStringList() << 0;
    QTest::newRow("a lone dash is standard input") << QStringList { "-" } << Action::Start << "-" << QStringList() << 0;
    QTest::newRow("an empty name is still a file") << QStringList { "" } << Action::Start << "" << QStringList() << 0;
    // The double dash ends the options, so --help is taken as a name and no help is shown.
    QTest::newRow("after a double dash an option's name is a file")
        << QStringList { "--", "--help" } << Action::Start << "--help" << QStringList() << 0;
    // A dash in a later position is treated like any other extra name: it is listed, and standard
    // input is not used.
    QTest::newRow("the files after the first are not opened")
        << QStringList { "a.txt", "-", "c.txt" } << Action::Start << "a.txt" << QStringList { "-", "c.txt" } << 0;
    QTest::newRow("--help") << QStringList { "--help" } << Action::ShowHelp << none << QStringList() << 0;
    // Help wins over a file named before it, and the file is dropped from the result.
    QTest::newRow("-h after a file") << QStringList { "notes.txt", "-h" } << Action::ShowHelp << none << QStringList()
                                     << 0;
    // -hv stands for -h -v. When both are given, help takes precedence over the version.
    QTest::newRow("grouped short options") << QStringList { "-hv" } << Action::ShowHelp << none << QStringList() << 0;
    QTest::newRow("--version") << QStringList { "--version" } << Action::ShowVersion << none << QStringList() << 0;
    QTest::newRow("-v") << QStringList { "-v" } << Action::ShowVersion << none << QStringList() << 0;
    // Refused arguments end with status 2, while help and version end with 0, so a script can tell
    // them apart.
    QTest::newRow("unknown long option") << QStringList { "--frobnicate" } << Action::Refuse << none << QStringList()
                                         << 2;
    QTest::newRow("unknown short option before a file")
        << QStringList { "-x", "notes.txt" } << Action::Refuse << none << QStringList() << 2;
    QTest::newRow("a value given to --help")
        << QStringList { "--help=all" } << Action::Refuse << none << QStringList() << 2;
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(QStringList, notOpened);
    QFETCH(int, exitStatus);
    // The parser expects the program's name first, as in argv, and the rows leave it out.
    arguments.prepend(QStringLiteral("scribix"));
    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.action, action);
    // QCOMPARE treats null and empty strings as equal, so the next comparison alone could not tell
    // a missing file from an empty name. This one does.
    QCOMPARE(commandLine.file.has_value(), !file.isNull());
    QCOMPARE(commandLine.file.value_or(QString()), file);
    QCOMPARE(commandLine.notOpened, notOpened);
    QCOMPARE(commandLine.exitStatus(), exitStatus);
    // The text is what gets printed instead of starting: help, version or refusal. It is empty
    // exactly when the program is to start.
    QCOMPARE(commandLine.text.isEmpty(), action == CommandLine::Action::Start);
}

void TestCommandLine::printsHelpAndVersionAsGnuProgramsDo()
{
    const QString help = parseCommandLine({ "scribix", "--help" }).text;
    QVERIFY2(help.startsWith(QStringLiteral("Usage: scribix [OPTION]... [FILE]\n")), qPrintable(help));
    for (const char *option : { "-h, --help", "-v, --version" })
        QVERIFY2(help.contains(QLatin1String(option)), option);

    const QStringList version = parseCommandLine({ "scribix", "--version" }).text.split(u'\n');
    // Adjacent literals are joined by the compiler, so the expected line follows the version the
    // build defines.
    QCOMPARE(version.constFirst(), QStringLiteral("scribix " SCRIBIX_VERSION));
    QVERIFY(version.contains(QStringLiteral("Copyright (C) 2026 The Scribix developers")));

    // Only the prefix, the offending option and the closing hint are checked; the wording between
    // them may change.
    const QString refused = parseCommandLine({ "scribix", "--frobnicate" }).text;
    QVERIFY2(refused.startsWith(QStringLiteral("scribix: ")) && refused.contains(QStringLiteral("frobnicate"))
            && refused.endsWith(QStringLiteral("Try 'scribix --help' for more information.\n")),
        qPrintable(refused));
}

// Tells which kind of descriptor the test puts in place of standard input.
enum class Input { Pipe, Terminal };

void TestCommandLine::opensTheFileOrStandardInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Input>("input");
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QStringList>("errors");
    const QByteArray &file = fileBytes;
    // The pipe is filled in this row too, with other bytes, so getting the file's bytes shows that
    // the name decided the source.
    QTest::newRow("a file, byte for byte") << QStringList { "notes.txt" } << Input::Pipe << file << QStringList();
    QTest::newRow("standard input from a pipe") << QStringList { "-" } << Input::Pipe << pipedBytes << QStringList();
    // The text must stay empty and the refusal must be reported; reading from the terminal would
    // wait for someone to type.
    QTest::newRow("standard input from a terminal is refused")
        << QStringList { "-" } << Input::Terminal << QByteArray()
        << QStringList { "scribix: -: Is a terminal, not a file or a pipe" };
    QTest::newRow("a missing file leaves the text empty")
        << QStringList { "missing.txt" } << Input::Pipe << QByteArray()
        << QStringList { "scribix: missing.txt: No such file or directory" };
    // The first file still opens. Each further name gets its own message, in the order given,
    // including the dash.
    QTest::newRow("the files after the first are named")
        << QStringList { "notes.txt", "-", "other.txt" } << Input::Pipe << file
        << QStringList { "scribix: -: not opened: Scribix holds one file at a time",
               "scribix: other.txt: not opened: Scribix holds one file at a time" };
}

void TestCommandLine::opensTheFileOrStandardInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(Input, input);
    QFETCH(QByteArray, opened);
    QFETCH(QStringList, errors);
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    // The bytes are written before anyone reads them, and then the writing end is closed. Without
    // that close the reader would wait for more input instead of reaching the end.
    QCOMPARE(::write(pipeEnds[1], pipedBytes.constData(), size_t(pipedBytes.size())), pipedBytes.size());
    ::close(pipeEnds[1]);
    // Opened for pipe rows as well, so a system without pseudo-terminals fails every row here, not
    // just the terminal one.
    const int terminal = openTerminal();
    QVERIFY(terminal >= 0);
    // Stays in force until the function returns. Standard input holds its own duplicate, so
    // closing the two descriptors further down does not disturb the restoring.
    const StandardInputFrom standardInput(input == Input::Pipe ? pipeEnds[0] : terminal);

    arguments.prepend(QStringLiteral("scribix"));
    scribix::textview::TextView text;
    ScriptedMessageBox messages;
    ScriptedProgress progress;
    // Collects what would otherwise go to the error output, so the messages can be compared line
    // by line.
    QString written;
    QTextStream stream(&written);
    scribix::app::openFromCommandLine(parseCommandLine(arguments), text, messages, progress, stream);
    ::close(pipeEnds[0]);
    ::close(terminal);

    // Encoding the text back with the locale's codec lets the comparison work on bytes. Mixed line
    // breaks and the byte that is not UTF-8 must come through unchanged; for inputs that failed,
    // both sides are empty.
    QCOMPARE(scribix::document::TextCodec::forLocale().encode(text.text()), opened);
    // Skipping empty parts removes the piece after the last line break, so a run without errors
    // gives an empty list.
    QCOMPARE(written.split(u'\n', Qt::SkipEmptyParts), errors);
    // Failures at the command line are reported in the stream only; no dialog may appear.
    QCOMPARE(messages.shown().size(), 0);
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
