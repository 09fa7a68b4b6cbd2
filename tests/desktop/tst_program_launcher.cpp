// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/program_launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace scribix::platform;

// Checks how QtProgramLauncher looks up and starts programs by path, against real files in a
// temporary folder. initTestCase lays out the tools, links and folders once, and the data
// functions build their rows from that folder's path. Both tests make the folder current around
// the launcher call, so that a relative path would lead to an existing tool if it were resolved.
// The rows share the same files, and nothing puts them back between rows.
class TestProgramLauncher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void findFile_data();
    void findFile();
    void startFails_data();
    void startFails();

private:
    void writeFile(const QString &name, const QByteArray &text, QFile::Permissions permissions);

    QTemporaryDir m_dir;
};

// A failed QVERIFY returns from this helper alone; initTestCase goes on to its next line.
// Permissions are set last, once the content is written and the file closed.
void TestProgramLauncher::writeFile(const QString &name, const QByteArray &text, QFile::Permissions permissions)
{
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

void TestProgramLauncher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Makes a folder whose name ends like a program's. mkpath also creates "folder" above it,
    // which the files below need.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder/MSINFO32.EXE")));
    const auto plain = QFile::ReadOwner | QFile::WriteOwner;
    const auto executable = plain | QFile::ExeOwner;
    writeFile(QStringLiteral("folder/tool"), "#!/bin/sh\n", executable);
    writeFile(QStringLiteral("folder/.hidden"), "#!/bin/sh\n", executable);
    writeFile(QStringLiteral("plain.txt"), "text\n", plain);
    // Run by a shell this would leave a mark; started as a program it cannot run at all.
    writeFile(QStringLiteral("no-interpreter"), "touch \"$(dirname \"$0\")/shell-ran\"\n", executable);
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("folder/tool")), m_dir.filePath(QStringLiteral("link-to-tool"))));
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("folder")), m_dir.filePath(QStringLiteral("link-to-folder"))));
}

void TestProgramLauncher::findFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString dir = m_dir.path();
    QTest::newRow("ordinary file") << dir + "/folder/tool"
                                   << "tool";
    QTest::newRow("a relative path, even to a file under the current folder") << "folder/tool"
                                                                              << "";
    QTest::newRow("a link to a file is that file") << dir + "/link-to-tool"
                                                   << "link-to-tool";
    QTest::newRow("directory, even one named like the tool") << dir + "/folder/MSINFO32.EXE"
                                                             << "";
    QTest::newRow("link to a directory") << dir + "/link-to-folder"
                                         << "";
    QTest::newRow("hidden file") << dir + "/folder/.hidden"
                                 << "";
    QTest::newRow("missing file") << dir + "/folder/none"
                                  << "";
    QTest::newRow("empty path") << ""
                                << "";
}

void TestProgramLauncher::findFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QtProgramLauncher launcher;
    const QString found = launcher.findFile(path);
    // Put back before the comparison: a failing QCOMPARE returns at once and would leave later
    // tests in the wrong folder.
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(found, expected);
}

void TestProgramLauncher::startFails_data()
{
    QTest::addColumn<QString>("path");
    const QString dir = m_dir.path();
    QTest::newRow("missing file") << dir + "/folder/none";
    QTest::newRow("empty path") << "";
    QTest::newRow("directory") << dir + "/folder";
    QTest::newRow("file that may not be run") << dir + "/plain.txt";
    // The string is taken as one path. No file is called "tool --help", so the start must fail
    // rather than run folder/tool with an argument.
    QTest::newRow("program and argument in one path") << dir + "/folder/tool --help";
    QTest::newRow("script without an interpreter line") << dir + "/no-interpreter";
    // A program that does start, but only when its path is read from the current folder.
    QTest::newRow("a relative path to a program under the current folder") << "folder/tool";
}

void TestProgramLauncher::startFails()
{
    QFETCH(QString, path);
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QtProgramLauncher launcher;
    const bool started = launcher.start(path, ProgramLauncher::normalFocus);
    QVERIFY(QDir::setCurrent(current));
    QVERIFY(!started);
    // Gives a shell started by mistake 50 ms to run no-interpreter and create shell-ran beside it,
    // before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("shell-ran"))));
}

// No window is needed: the macro sets up a QCoreApplication, whose event loop is enough for qWait.
QTEST_GUILESS_MAIN(TestProgramLauncher)
#include "tst_program_launcher.moc"
