// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/sys_info.h"
#include "desktop/program_launcher.h"
#include "registry/registry.h"

#include "fixture_files.h"
#include "recording_launcher.h"
#include "scripted_message_box.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace scribix::platform;
using scribix::about::SysInfo;

namespace {

// Checks how System Info finds its program in the registry and starts it. Most tests write a small
// .reg hive, open a Registry on it and look at the outcome. The lookup rules run against a
// recording launcher that starts nothing, while pressSysInfo() uses the real one on shell scripts
// that log how they were called. The first key holds the program's path and is tried first; the
// second holds a folder in which MSINFO32.EXE is looked for. A failure to start shows as one
// message in the scripted box.
const QByteArray toolKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n";
const QByteArray folderKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n";
const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// The .reg line that sets the text value name under key.
QByteArray textValue(const QByteArray &key, const QByteArray &name, const QString &value)
{
    QByteArray escaped = value.toUtf8();
    // Backslashes go first: in the other order the one put before a quote would be doubled too,
    // and a"b would become a\\"b, which ends the string early.
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    return key + "\"" + name + "\"=\"" + escaped + "\"\n";
}

// Presses System Info with the real launcher on a hive of these lines, from the current
// folder given; the number of messages shown, or -1 when that could not be set up.
qsizetype pressSysInfo(const QString &hivePath, const QByteArray &lines, const QString &currentFolder)
{
    // The current folder belongs to the whole process, so it is noted here and put back before
    // returning; later tests would otherwise run from a folder that may be gone.
    const QString current = QDir::currentPath();
    // Returning here leaves nothing to restore: either the folder was not yet changed or the
    // change failed.
    if (!writeFixture(hivePath, "REGEDIT4\n" + lines) || !QDir::setCurrent(currentFolder))
        return -1;
    Registry registry(hivePath);
    QtProgramLauncher launcher;
    ScriptedMessageBox box;
    SysInfo(registry, launcher, box).StartSysInfo();
    // The tests expect 0 or 1 messages, so -1 fails both and a broken set-up cannot pass for a
    // result.
    return QDir::setCurrent(current) ? box.shown().size() : -1;
}

} // namespace

class TestSysInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startSysInfo_data();
    void startSysInfo();
    void getKeyValue_data();
    void getKeyValue();
    void readsTheSystemHiveAsAnOrdinaryUser();
    void reallyStartsTheRegisteredProgram_data();
    void reallyStartsTheRegisteredProgram();
    void startsTheOneProgramThePathNames_data();
    void startsTheOneProgramThePathNames();

private:
    // One folder for the whole test object, so files written by one test or row are still there in
    // the next.
    QTemporaryDir m_dir;
    QString m_hivePath;
};

void TestSysInfo::init()
{
    QVERIFY(m_dir.isValid());
    m_hivePath = m_dir.filePath(QStringLiteral("registry.reg"));
    // The row without a hive file depends on this, as the row before it has left one.
    QFile::remove(m_hivePath);
}

void TestSysInfo::startSysInfo_data()
{
    QTest::addColumn<QByteArray>("hive"); // without its header; empty: no hive file
    // What the recording launcher takes as existing. Many rows list a program that must not be
    // chosen, so that a wrong fallback starts it and shows.
    QTest::addColumn<QStringList>("programs");
    // Paths the launcher was asked to look for. Just the folder of location 2 leads to a search; a
    // path from location 1 is started without one.
    QTest::addColumn<QStringList>("searched");
    // Attempts, including those that fail: a row may list a path here and still expect the
    // message.
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("message");

    const QByteArray folder = folderKey + "\"MSINFO\"=\"/opt/info\"\n";
    const QString inFolder = QStringLiteral("/opt/info/MSINFO32.EXE");
    const QString hiveFolder = m_dir.path();
    const QStringList none;

    QTest::newRow("location 1 startable, location 2 never read")
        << toolKey + "\"PATH\"=\"/opt/tool/sys info\"\n" + folder << QStringList { "/opt/tool/sys info", inFolder }
        << none << QStringList { "/opt/tool/sys info" } << false;
    // The program of location 2 exists, yet it is neither searched nor started: once location 1
    // gives a path, a failed start ends in the message.
    QTest::newRow("location 1 names a missing file: no second chance")
        << toolKey + "\"PATH\"=\"/opt/gone\"\n" + folder << QStringList { inFolder } << none
        << QStringList { "/opt/gone" } << true;
    QTest::newRow("only location 2, file there")
        << folder << QStringList { inFolder } << QStringList { inFolder } << QStringList { inFolder } << false;
    QTest::newRow("only location 2, file missing") << folder << none << QStringList { inFolder } << none << true;
    QTest::newRow("location 1 key without its value falls through")
        << toolKey + folder << QStringList { inFolder } << QStringList { inFolder } << QStringList { inFolder }
        << false;
    QTest::newRow("both absent") << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n") << none << none << none
                                 << true;
    QTest::newRow("no hive file") << QByteArray() << none << none << none << true;
    QTest::newRow("names ignore case") << QByteArray(
        "[hkey_local_machine\\software\\microsoft\\shared tools\\msinfo]\n\"path\"=\"/opt/t\"\n")
                                       << QStringList { "/opt/t" } << none << QStringList { "/opt/t" } << false;
    // Four backslashes here are two in the hive and one in the value, C:\Tools. Both spellings of
    // the program exist, so the empty search list shows that the drive itself rules it out.
    QTest::newRow("a folder on a drive is not searched")
        << folderKey + "\"MSINFO\"=\"C:\\\\Tools\"\n"
        << QStringList { "C:\\Tools\\MSINFO32.EXE", "C:/Tools/MSINFO32.EXE" } << none << none << true;

    // 1023 characters and the NUL make exactly 1024 bytes. The value has no leading slash, so it
    // is also looked for in the hive's folder.
    const QString filled(1023, 'p');
    QTest::newRow("1023 characters and the NUL fill the buffer")
        << toolKey + "\"PATH\"=\"" + filled.toLatin1() + "\"\n"
        << QStringList { hiveFolder + '/' + filled } << none << QStringList { hiveFolder + '/' + filled } << false;
    // Still fits the 1024 bytes but has no terminator. This counts as a failure of the whole
    // command and not as an absent value, so location 2 is left alone.
    QTest::newRow("1024 bytes with no NUL under location 1 end it all")
        << toolKey + "\"PATH\"=hex(1):" + regHexList(QByteArray(1024, 'p')) + "\n" + folder << QStringList { inFolder }
        << none << none << true;
    QTest::newRow("1024 bytes with no NUL under location 2")
        << folderKey + "\"MSINFO\"=hex(1):" + regHexList(QByteArray(1024, 'p')) + "\n"
        << none << none << none << true;
    // Unlike the unterminated value above, one that does not fit counts as absent, and the search
    // goes on to location 2.
    QTest::newRow("a value too long for the buffer is not found")
        << toolKey + "\"PATH\"=\"" + QByteArray(1100, 'p') + "\"\n" + folder << QStringList { inFolder }
        << QStringList { inFolder } << QStringList { inFolder } << false;
    // The length is given because the constructor would otherwise stop at the first NUL: 6
    // characters, a NUL, 4 of junk and the last NUL are 12.
    QTest::newRow("an embedded NUL cuts the path")
        << toolKey + "\"PATH\"=hex(1):" + regHexList(QByteArray("/opt/a\0junk\0", 12)) + "\n"
        << QStringList { "/opt/a" } << none << QStringList { "/opt/a" } << false;
    // The value is there, so location 2 is not tried, but its type yields no text and the path
    // stays empty.
    QTest::newRow("other type under location 1 leaves no path to start")
        << toolKey + "\"PATH\"=hex:2f,6f\n" + folder << QStringList { inFolder } << none << none << true;
    // The folder stays empty for a type that is not read, and an empty folder with "/MSINFO32.EXE"
    // added is a path in the root.
    QTest::newRow("other type under location 2 looks in the root folder")
        << folderKey + "\"MSINFO\"=hex(0):\n"
        << QStringList { "/MSINFO32.EXE" } << QStringList { "/MSINFO32.EXE" } << QStringList { "/MSINFO32.EXE" }
        << false;
    QTest::newRow("other type under location 2, nothing in the root folder")
        << folderKey + "\"MSINFO\"=hex(0):\n"
        << none << QStringList { "/MSINFO32.EXE" } << none << true;
    // 0x10a is 256 + 10, so the path becomes the text "266", a relative name placed in the hive's
    // folder. Starting it fails, as no such program was added.
    QTest::newRow("a number under location 1 is no program")
        << toolKey + "\"PATH\"=dword:0000010a\n" + folder << QStringList { inFolder } << none
        << QStringList { hiveFolder + "/266" } << true;
}

void TestSysInfo::startSysInfo()
{
    QFETCH(QByteArray, hive);
    QFETCH(QStringList, programs);
    QFETCH(QStringList, searched);
    QFETCH(QStringList, started);
    QFETCH(bool, message);

    // An empty column must leave the file out altogether, which is not the same as a hive holding
    // just its header.
    if (!hive.isEmpty())
        QVERIFY(writeFixture(m_hivePath, "REGEDIT4\n\n" + hive));
    Registry registry(m_hivePath);
    RecordingLauncher launcher;
    for (const QString &program : programs)
        launcher.addProgram(program);
    ScriptedMessageBox box;

    SysInfo(registry, launcher, box).StartSysInfo();

    // Both lists are compared whole, so an extra search, a second start or a different order fails
    // as well.
    QCOMPARE(launcher.searched(), searched);
    QStringList startedPaths;
    for (const auto &start : launcher.started()) {
        startedPaths.append(start.path);
        QCOMPARE(start.windowStyle, 1);
    }
    QCOMPARE(startedPaths, started);
    QCOMPARE(box.shown().size(), message ? 1 : 0);
    // first() needs an entry, and rows without a message have none.
    if (message) {
        const auto &shown = box.shown().first();
        QCOMPARE(shown.prompt, unavailable);
        QCOMPARE(shown.buttons, ScriptedMessageBox::Buttons::Ok);
        QCOMPARE(shown.icon, ScriptedMessageBox::Icon::None);
        QCOMPARE(shown.title, QStringLiteral("Scribix"));
    }
}

void TestSysInfo::getKeyValue_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    // What the variable holds afterwards. It starts as "before", which tells a value left alone
    // from one that was emptied.
    QTest::addColumn<QString>("keyVal");

    QTest::newRow("text loses its NUL") << QByteArray("\"V\"=\"/usr/bin/hardinfo\"") << true << "/usr/bin/hardinfo";
    // The bytes c3 a9 are the UTF-8 form of U+00E9, so two bytes must come back as one character.
    QTest::newRow("text in the locale's encoding")
        << QByteArray("\"V\"=\"/opt/caf\xc3\xa9\"") << true << "/opt/caf\u00e9";
    QTest::newRow("number as decimal digits") << QByteArray("\"V\"=dword:0000000a") << true << "10";
    // Stored low byte first this is 00 00 01 00: read as a C string it would be empty, so the
    // number must be taken from all four bytes.
    QTest::newRow("number with zero bytes inside") << QByteArray("\"V\"=dword:00010000") << true << "65536";
    // The number is unsigned; as a signed one it would read -1.
    QTest::newRow("largest number") << QByteArray("\"V\"=dword:ffffffff") << true << "4294967295";
    // Type 4 is a number, here with a single byte of data: the bytes that are not there count as
    // zero, which gives 12.
    QTest::newRow("short number data") << QByteArray("\"V\"=hex(4):0c") << true << "12";
    // A type that is neither plain text nor a number still counts as read, so true alone does not
    // mean that the variable was set.
    QTest::newRow("other type keeps what was there") << QByteArray("\"V\"=hex(2):41,00") << true << "before";
    QTest::newRow("missing value empties it") << QByteArray("\"W\"=\"x\"") << false << "";
}

void TestSysInfo::getKeyValue()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    QFETCH(QString, keyVal);

    QVERIFY(writeFixture(m_hivePath, "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n" + data + "\n"));
    Registry registry(m_hivePath);
    RecordingLauncher launcher;
    ScriptedMessageBox box;
    QString value = QStringLiteral("before");
    QCOMPARE(SysInfo(registry, launcher, box).GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", "V", value), read);
    QCOMPARE(value, keyVal);
}

void TestSysInfo::readsTheSystemHiveAsAnOrdinaryUser()
{
    // The installed hive: everyone may read it, only its owner write it.
    QVERIFY(writeFixture(m_hivePath, "REGEDIT4\n" + toolKey + "\"PATH\"=\"/usr/bin/hardinfo\"\n"));
    // Root keeps the owner's write bit, since the reader is then another user. An ordinary user
    // owns the file itself and would be able to write it, so the bit is left out.
    QVERIFY(QFile::setPermissions(m_hivePath,
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
            | (::geteuid() == 0 ? QFile::WriteOwner : QFile::Permissions())));
    // A readable file is not enough: QTemporaryDir makes a folder that only its owner may enter.
    openPathForOthers(m_hivePath);

    QString whyNot;
    const auto answer = runUnprivileged(
        [&] {
            Registry registry(m_hivePath);
            RecordingLauncher launcher;
            ScriptedMessageBox box;
            QString path;
            const bool read
                = SysInfo(registry, launcher, box)
                      .GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path);
            // Puts the result and the path into one byte string, so that a single comparison
            // outside covers both.
            return QByteArray(read ? "read " : "not read ") + path.toUtf8();
        },
        &whyNot);
    // Where the reading could not be done as an ordinary user, the test is skipped with the reason
    // and does not count as failed.
    if (!answer)
        QSKIP(qPrintable(whyNot));
    QCOMPARE(*answer, QByteArray("read /usr/bin/hardinfo"));
}

void TestSysInfo::reallyStartsTheRegisteredProgram_data()
{
    QTest::addColumn<QString>("program"); // below the test folder
    QTest::addColumn<bool>("relative"); // registered relative to the current folder
    // Split or given to a shell, it would not be this program that runs.
    QTest::newRow("spaces, a semicolon and $(...)") << "sys info; $(touch shell-ran)/info tool.sh" << false;
    QTest::newRow("quotes and backquotes") << "it's \"quoted\" `touch shell-ran`/tool 'one' \"two\".sh" << false;
    // The path reaches the script's interpreter as its first argument: it must not
    // read as options there either.
    QTest::newRow("a leading dash") << "-rf --help/-v" << true;
}

void TestSysInfo::reallyStartsTheRegisteredProgram()
{
    QFETCH(QString, program);
    QFETCH(bool, relative);
    const QString script = m_dir.filePath(program);
    const QString folder = QFileInfo(script).path();
    QVERIFY(QDir().mkpath(folder));
    // The script writes its argument count and the name it was called by into a file beside
    // itself, so the result shows both splitting and a changed path.
    QVERIFY(writeFixture(script, "#!/bin/sh\necho \"$# $0\" > \"$(dirname \"$0\")/ran\"\n"));
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The hive lies in m_dir, which is also the current folder here, so the relative row names the
    // same script from either place.
    QCOMPARE(pressSysInfo(m_hivePath, textValue(toolKey, "PATH", relative ? program : script), m_dir.path()), 0);
    QFile ran(folder + QStringLiteral("/ran"));
    // The script runs on its own after the button returns. The shell creates the file before echo
    // fills it, so existing is not enough and the size is checked too.
    QTRY_VERIFY(ran.exists() && ran.size() > 0);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // No arguments, and the whole path named the program.
    QCOMPARE(QString::fromUtf8(ran.readAll()), QStringLiteral("0 %1\n").arg(QFileInfo(script).absoluteFilePath()));
    // A shell that expanded the name would run touch and leave this file. It is looked for in the
    // test's own current folder and, below, in the one that was current during the press.
    QVERIFY(!QFile::exists(QStringLiteral("shell-ran")));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("shell-ran"))));
}

void TestSysInfo::startsTheOneProgramThePathNames_data()
{
    // A registered value in which %D is the hive's folder and %W the same folder written
    // with backslashes; programs and the one that ran below the hive's folder (D/) or the
    // current folder (C/). No program ran: the message.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QString>("ran");

    const QByteArray path = "PATH";
    const QByteArray folder = "MSINFO";
    // Both readings of the name exist as programs, so the log tells which one was taken.
    QTest::newRow("a backslash in a path written with / is part of a name")
        << toolKey << path << "%D/x/back\\slash" << QStringList { "D/x/back\\slash", "D/x/back/slash" }
        << "D/x/back\\slash";
    QTest::newRow("a path written with backslashes takes each as /")
        << toolKey << path << "%W\\x\\tool" << QStringList { "D/x/tool" } << "D/x/tool";
    // A program of the same name in the current folder would run if the path were resolved there.
    QTest::newRow("a relative path starts in the hive's folder")
        << toolKey << path << "sub/tool" << QStringList { "D/sub/tool", "C/sub/tool" } << "D/sub/tool";
    QTest::newRow("a bare name is in the hive's folder too")
        << toolKey << path << "tool" << QStringList { "D/tool", "C/tool" } << "D/tool";
    // Were C: taken as an ordinary folder name below the current folder, this program would be
    // found and run.
    QTest::newRow("a drive names no place here") << toolKey << path << "C:\\tool" << QStringList { "C/C:/tool" } << "";
    QTest::newRow("a network share names no place here")
        << toolKey << path << "\\\\host\\share\\tool" << QStringList {} << "";
    QTest::newRow("folder written with /")
        << folderKey << folder << "%D/opt" << QStringList { "D/opt/MSINFO32.EXE" } << "D/opt/MSINFO32.EXE";
    QTest::newRow("folder with a backslash in its name")
        << folderKey << folder << "%D/x/back\\slash"
        << QStringList { "D/x/back\\slash/MSINFO32.EXE", "D/x/back/slash/MSINFO32.EXE" }
        << "D/x/back\\slash/MSINFO32.EXE";
    QTest::newRow("folder written with backslashes")
        << folderKey << folder << "%W\\opt" << QStringList { "D/opt/MSINFO32.EXE" } << "D/opt/MSINFO32.EXE";
    // The dot stays in the path that is started, and the script logs its name as given, so the
    // expected text has "/./" in it.
    QTest::newRow("the folder . is the hive's folder")
        << folderKey << folder << "." << QStringList { "D/MSINFO32.EXE", "C/MSINFO32.EXE" } << "D/./MSINFO32.EXE";
}

void TestSysInfo::startsTheOneProgramThePathNames()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, name);
    QFETCH(QString, value);
    QFETCH(QStringList, programs);
    QFETCH(QString, ran);

    QTemporaryDir hiveFolder;
    QTemporaryDir currentFolder;
    QVERIFY(hiveFolder.isValid() && currentFolder.isValid());
    const QString log = hiveFolder.filePath(QStringLiteral("ran.log"));
    // Swaps the leading letter for a real folder: "D/x/tool" becomes the hive's folder followed by
    // "/x/tool".
    const auto place = [&](const QString &program) {
        return (program.startsWith(u'D') ? hiveFolder.path() : currentFolder.path()) + program.mid(1);
    };
    for (const QString &program : programs) {
        const QString script = place(program);
        QVERIFY(QDir().mkpath(QFileInfo(script).path()));
        // All the scripts append to one log, so if two of them ran there would be two lines and
        // the comparison would fail.
        QVERIFY(writeFixture(script, "#!/bin/sh\necho \"$0\" >> '" + log.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Has to happen before textValue(), which doubles the backslashes that %W brings in.
    value.replace(QStringLiteral("%D"), hiveFolder.path())
        .replace(QStringLiteral("%W"), QString(hiveFolder.path()).replace(u'/', u'\\'));
    const qsizetype messages = pressSysInfo(
        hiveFolder.filePath(QStringLiteral("registry.reg")), textValue(key, name, value), currentFolder.path());

    QFile ranLog(log);
    if (ran.isEmpty())
        QTest::qWait(100);
    else
        QTRY_VERIFY(ranLog.exists() && ranLog.size() > 0);
    // A log that was never created reads as empty, which is what the rows without a program
    // expect.
    const QString started = ranLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(ranLog.readAll()) : QString();
    QCOMPARE(started, ran.isEmpty() ? QString() : place(ran) + u'\n');
    // Also catches the -1 of a failed set-up, which an empty log alone would let through.
    QCOMPARE(messages, ran.isEmpty() ? 1 : 0);
}

// No widgets are made here, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sys_info.moc"
