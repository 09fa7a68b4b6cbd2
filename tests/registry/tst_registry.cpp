// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "registry/registry.h"
#include "registry/registry_hive.h"

#include "fixture_files.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace scribix::platform;

// Lets the optional travel through addColumn() and QFETCH, which store the test data as meta
// types.
Q_DECLARE_METATYPE(std::optional<RegistryValue>)

namespace {

// The key that the section written by hive() defines, so most rows of parse_data() look their
// value up here.
const QString acme = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme");

QByteArray hive(const QByteArray &body)
{
    return "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n" + body;
}

// Gives a present value the same type as the empty optional that stands for "no such value", so
// both fit one column.
std::optional<RegistryValue> value(quint32 type, const QByteArray &data)
{
    return RegistryValue { type, data };
}

// Writes the low byte first whatever the machine's own order: U+00E9 becomes E9 00. No byte order
// mark is added; the caller puts it in front.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

// Tests the hive parser on text in memory, then the Registry calls on hive files written for each
// test. The parser tests pin down which bytes a line yields and which lines warn. The others check
// the handles, access rights, sizes and error codes that the calls answer with.
class TestRegistry : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void keysImplyParentsAndCanBeDeleted();
    void utf16FileWithByteOrderMark();

    void openQueryClose();
    void queryAnswersSizesAndRefusesSmallBuffers();
    void badHandlesAndArguments();
    void hiveIsReadAtEachOpen();
    void missingOrSpecialHiveHoldsNoKeys();
    void malformedLineWarnsOnStandardError();
    void writeAccessRefusedWhereTheUserMayNotWrite();
    void writeAccessGrantedOnAWritableHive();
    void largeAndGarbledHives_data();
    void largeAndGarbledHives();

private:
    // Holds the hives of all tests. Each test uses its own file names, as the folder lives as long
    // as the test object.
    QTemporaryDir m_dir;
};

// Each row gives a hive text, the key and value name to look up, the value expected there and the
// lines that must warn. An empty optional means that the lookup must find nothing.
void TestRegistry::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<RegistryValue>>("expected");
    QTest::addColumn<QList<int>>("warningLines");

    const QList<int> none;
    // The 17 characters of the path and the added NUL make 18 bytes. The length is passed because
    // a QByteArray made from the literal alone would end before the NUL.
    QTest::newRow("string gets its terminating NUL") << hive("\"PATH\"=\"/usr/bin/hardinfo\"\n") << acme << "PATH"
                                                     << value(REG_SZ, QByteArray("/usr/bin/hardinfo\0", 18)) << none;
    // The file's text holds each backslash and quote escaped; unescaped it is C:\Tools\say "hi",
    // 17 characters plus the NUL.
    QTest::newRow("escaped backslashes and quotes")
        << hive(R"("P"="C:\\Tools\\say \"hi\"")"
                "\n")
        << acme << "P" << value(REG_SZ, QByteArray("C:\\Tools\\say \"hi\"\0", 18)) << none;
    QTest::newRow("escapes in the value name") << hive(R"("a\\b \"c\""="x")"
                                                       "\n")
                                               << acme << "a\\b \"c\"" << value(REG_SZ, QByteArray("x\0", 2)) << none;
    // The default value is stored under the empty name, so the lookup passes an empty string.
    QTest::newRow("default value is @") << hive("@=\"dflt\"\n") << acme << "" << value(REG_SZ, QByteArray("dflt\0", 5))
                                        << none;
    QTest::newRow("empty string is one NUL")
        << hive("\"E\"=\"\"\n") << acme << "E" << value(REG_SZ, QByteArray(1, '\0')) << none;
    QTest::newRow("blanks around = are allowed")
        << hive("\"S\" = \"v\"\n") << acme << "S" << value(REG_SZ, QByteArray("v\0", 2)) << none;
    // 0000010a is stored with its lowest byte first: 0a 01 00 00.
    QTest::newRow("dword little-endian") << hive("\"D\"=dword:0000010a\n") << acme << "D"
                                         << value(REG_DWORD, QByteArray("\x0a\x01\0\0", 4)) << none;
    QTest::newRow("dword with fewer digits")
        << hive("\"D\"=dword:Ff\n") << acme << "D" << value(REG_DWORD, QByteArray("\xff\0\0\0", 4)) << none;
    QTest::newRow("hex is binary") << hive("\"B\"=hex:de,ad,BE,ef\n") << acme << "B"
                                   << value(REG_BINARY, "\xde\xad\xbe\xef") << none;
    QTest::newRow("empty hex") << hive("\"B\"=hex:\n") << acme << "B" << value(REG_BINARY, {}) << none;
    // Under the REGEDIT4 header the bytes are taken as they stand: 25 50 25 00 is "%P%" with its
    // NUL. The version 5 row further down shows the other case.
    QTest::newRow("hex(2) keeps its bytes in REGEDIT4")
        << hive("\"X\"=hex(2):25,50,25,00\n") << acme << "X" << value(REG_EXPAND_SZ, QByteArray("%P%\0", 4)) << none;
    QTest::newRow("hex(7) multi-string") << hive("\"M\"=hex(7):61,00,62,00,00\n") << acme << "M"
                                         << value(REG_MULTI_SZ, QByteArray("a\0b\0\0", 5)) << none;
    // The type in the parentheses is itself hexadecimal, so b means 11.
    QTest::newRow("hex(b) is type 11") << hive("\"Q\"=hex(b):01,00,00,00,00,00,00,00\n") << acme << "Q"
                                       << value(11, QByteArray("\x01\0\0\0\0\0\0\0", 8)) << none;
    QTest::newRow("hex(0) is type 0") << hive("\"N\"=hex(0):\n") << acme << "N" << value(REG_NONE, {}) << none;
    // A backslash at the end of a line carries the list on to the next one, whose indentation is
    // ignored. The line after 05 must read as a value of its own, without a warning.
    QTest::newRow("hex continued over lines") << hive("\"B\"=hex:01,02,\\\n  03,04,\\\n  05\n\"after\"=\"x\"\n") << acme
                                              << "B" << value(REG_BINARY, "\x01\x02\x03\x04\x05") << none;
    // Only quoted strings get a NUL added. Data given in hex keeps its exact length even with a
    // string type, here 1024 bytes.
    QTest::newRow("1024-byte string with no NUL") << hive("\"L\"=hex(1):" + regHexList(QByteArray(1024, 'A')) + "\n")
                                                  << acme << "L" << value(REG_SZ, QByteArray(1024, 'A')) << none;
    QTest::newRow("embedded NULs are kept")
        << hive("\"Z\"=hex(1):61,00,62,00\n") << acme << "Z" << value(REG_SZ, QByteArray("a\0b\0", 4)) << none;
    // The file and the lookup differ in case for the key and for the value name, and must still
    // meet.
    QTest::newRow("key and value names ignore case")
        << QByteArray("REGEDIT4\n[hkey_local_machine\\software\\ACME]\n\"Path\"=\"p\"\n")
        << "HKEY_LOCAL_MACHINE\\Software\\acme"
        << "pATH" << value(REG_SZ, QByteArray("p\0", 2)) << none;
    QTest::newRow("version 5 header") << QByteArray(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\r\n\"S\"=\"crlf\"\r\n")
                                      << acme << "S" << value(REG_SZ, QByteArray("crlf\0", 5)) << none;
    // With the version 5 header, string types in hex hold UTF-16 and are converted to UTF-8. The
    // units 0025, 00e9 and 0000 become 25, c3 a9 and 00: six bytes in, four out.
    QTest::newRow("version 5 text in hex is UTF-16") << QByteArray(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n\"X\"=hex(2):25,00,e9,00,00,00\n")
                                                     << acme << "X"
                                                     << value(REG_EXPAND_SZ, QByteArray("%\xc3\xa9\0", 4)) << none;
    QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + hive("\"S\"=\"\xc3\xa9\"\n") << acme << "S"
                                           << value(REG_SZ, QByteArray("\xc3\xa9\0", 3)) << none;
    // The comment ending in a backslash must not continue on the next line, or it would swallow
    // the section and the value would have no key.
    QTest::newRow("comments and blank lines") << QByteArray(
        "\n; leading comment\nREGEDIT4\n\n;x\\\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n  ; indented\n\n\"S\"=\"v\"\n")
                                              << acme << "S" << value(REG_SZ, QByteArray("v\0", 2)) << none;
    // "S" and "s" are one value, so the second line replaces the first instead of adding another.
    QTest::newRow("the later value wins")
        << hive("\"S\"=\"one\"\n\"s\"=\"two\"\n") << acme << "S" << value(REG_SZ, QByteArray("two\0", 4)) << none;
    QTest::newRow("=- deletes a value") << hive("\"S\"=\"one\"\n\"S\"=-\n") << acme << "S"
                                        << std::optional<RegistryValue>() << none;

    // Looks up the value after the bad line, to show that one malformed line costs only itself.
    QTest::newRow("unknown escape is skipped, the next line read")
        << hive("\"S\"=\"a\\tb\"\n\"T\"=\"ok\"\n") << acme << "T" << value(REG_SZ, QByteArray("ok\0", 3))
        << QList<int> { 4 };
    QTest::newRow("missing closing quote")
        << hive("\"S\"=\"open\n\"T\"=\"ok\"\n") << acme << "S" << std::optional<RegistryValue>() << QList<int> { 4 };
    QTest::newRow("text after the closing quote")
        << hive("\"S\"=\"a\" b\n") << acme << "S" << std::optional<RegistryValue>() << QList<int> { 4 };
    // The number would fit into 32 bits, but more than eight digits are refused whatever their
    // value.
    QTest::newRow("dword with nine digits")
        << hive("\"D\"=dword:000000001\n") << acme << "D" << std::optional<RegistryValue>() << QList<int> { 4 };
    QTest::newRow("dword not hexadecimal")
        << hive("\"D\"=dword:12g4\n") << acme << "D" << std::optional<RegistryValue>() << QList<int> { 4 };
    QTest::newRow("hex byte of three digits")
        << hive("\"B\"=hex:100\n") << acme << "B" << std::optional<RegistryValue>() << QList<int> { 4 };
    QTest::newRow("hex without a colon") << hive("\"B\"=hex(2)01\n") << acme << "B" << std::optional<RegistryValue>()
                                         << QList<int> { 4 };
    QTest::newRow("unknown data") << hive("\"B\"=qword:1\n") << acme << "B" << std::optional<RegistryValue>()
                                  << QList<int> { 4 };
    QTest::newRow("a line that is nothing")
        << hive("garbage\n\"T\"=\"ok\"\n") << acme << "T" << value(REG_SZ, QByteArray("ok\0", 3)) << QList<int> { 4 };
    QTest::newRow("value before any section")
        << QByteArray("REGEDIT4\n\"S\"=\"v\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n") << acme << "S"
        << std::optional<RegistryValue>() << QList<int> { 2 };
    QTest::newRow("values under a bad section are dropped with it")
        << QByteArray("REGEDIT4\n[HKEY_NOWHERE\\Acme]\n\"S\"=\"v\"\n\"T\"=\"w\"\n") << "HKEY_NOWHERE\\Acme"
        << "S" << std::optional<RegistryValue>() << QList<int> { 2 };
    QTest::newRow("section without ]") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\n\"S\"=\"v\"\n")
                                       << acme << "S" << std::optional<RegistryValue>() << QList<int> { 2 };
    QTest::newRow("empty key name in a path") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\\\Acme]\n\"S\"=\"v\"\n")
                                              << acme << "S" << std::optional<RegistryValue>() << QList<int> { 2 };
    QTest::newRow("no header: nothing is read") << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n\"S\"=\"v\"\n")
                                                << acme << "S" << std::optional<RegistryValue>() << QList<int> { 1 };
    QTest::newRow("empty text") << QByteArray() << acme << "S" << std::optional<RegistryValue>() << QList<int> { 1 };
    // The length of 14 is given because the text contains a NUL: nine bytes for the header line
    // and five of junk.
    QTest::newRow("binary junk") << QByteArray("REGEDIT4\n\0\xff\x01[\n", 14) << acme << "S"
                                 << std::optional<RegistryValue>() << QList<int> { 2 };
}

void TestRegistry::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(std::optional<RegistryValue>, expected);
    QFETCH(QList<int>, warningLines);

    QList<RegistryHive::Warning> warnings;
    const RegistryHive parsed = RegistryHive::parse(text, &warnings);
    QList<int> lines;
    for (const auto &warning : warnings)
        lines.append(warning.line);
    // Compares the whole list, so a valid row also fails if it causes a warning, and a bad row
    // fails if it warns more than once.
    QCOMPARE(lines, warningLines);

    const RegistryKey *found = parsed.key(key);
    // A missing key and a missing value both end as a null pointer, so rows that expect nothing
    // accept either.
    const RegistryValue *actual = found ? found->value(name) : nullptr;
    // Has to come before the comparisons below, which read through the pointer.
    QCOMPARE(actual != nullptr, expected.has_value());
    if (expected) {
        QCOMPARE(actual->type, expected->type);
        QCOMPARE(actual->data, expected->data);
    }
}

// The last section deletes B and takes C below it along. BB only begins with the same letter and
// must stay. A exists although no section names it, and HKEY_USERS although the text never
// mentions it.
void TestRegistry::keysImplyParentsAndCanBeDeleted()
{
    const RegistryHive parsed = RegistryHive::parse("REGEDIT4\n"
                                                    "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n"
                                                    "[HKEY_LOCAL_MACHINE\\A\\BB]\n"
                                                    "[HKEY_CURRENT_USER\\Other]\n"
                                                    "[-HKEY_LOCAL_MACHINE\\A\\B]\n");
    QVERIFY(parsed.key(u"HKEY_LOCAL_MACHINE\\A"));
    QVERIFY(parsed.key(u"HKEY_LOCAL_MACHINE\\A\\BB"));
    QVERIFY(parsed.key(u"HKEY_CURRENT_USER\\Other"));
    QVERIFY(!parsed.key(u"HKEY_LOCAL_MACHINE\\A\\B"));
    QVERIFY(!parsed.key(u"HKEY_LOCAL_MACHINE\\A\\B\\C"));
    QVERIFY(parsed.key(u"HKEY_USERS"));
}

void TestRegistry::utf16FileWithByteOrderMark()
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\r\n\"S\"=\"caf\u00e9\"\r\n");
    // The two bytes in front are the little-endian byte order mark, from which the parser has to
    // recognise UTF-16.
    const RegistryHive parsed = RegistryHive::parse("\xFF\xFE" + utf16le(text));
    QVERIFY(parsed.key(acme));
    // The é arrives as the two UTF-8 bytes c3 a9, which with "caf" and the NUL makes six bytes.
    QCOMPARE(parsed.key(acme)->value(u"S")->data, QByteArray("caf\xc3\xa9\0", 6));
}

void TestRegistry::openQueryClose()
{
    Registry registry(m_dir.filePath(QStringLiteral("open.reg")));
    QVERIFY(writeFixture(registry.hivePath(),
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n@=\"root\"\n\"PATH\"=\"/bin/tool\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Sub]\n\"V\"=dword:00000007\n"));

    HKEY key = 0;
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\acme", 0, KEY_READ, &key), ERROR_SUCCESS);
    char buffer[64] = {};
    quint32 type = 0;
    // The size goes both ways: the room in the buffer on the way in, the bytes of the value on the
    // way out. It is therefore set again before later reads into the buffer.
    quint32 size = sizeof buffer;
    QCOMPARE(registry.RegQueryValueExA(key, "path", nullptr, &type, reinterpret_cast<quint8 *>(buffer), &size),
        ERROR_SUCCESS);
    QCOMPARE(type, REG_SZ);
    // Nine characters of the path and the NUL.
    QCOMPARE(size, 10u);
    QCOMPARE(QByteArray(buffer, int(size)), QByteArray("/bin/tool\0", 10));

    size = sizeof buffer;
    // A null name asks for the default value, which the file writes as @.
    QCOMPARE(registry.RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<quint8 *>(buffer), &size),
        ERROR_SUCCESS);
    // Reads up to the first NUL, because the buffer still holds the tail of the longer path from
    // the query before.
    QCOMPARE(QByteArray(buffer), QByteArray("root"));
    QCOMPARE(registry.RegQueryValueExA(key, "missing", nullptr, &type, reinterpret_cast<quint8 *>(buffer), &size),
        ERROR_FILE_NOT_FOUND);

    // A sub key opens relative to an open key.
    HKEY sub = 0;
    QCOMPARE(registry.RegOpenKeyExA(key, "Sub", 0, KEY_READ, &sub), ERROR_SUCCESS);
    // The sub key has a handle of its own while its parent is open, so the two can be closed
    // separately.
    QVERIFY(sub != key);
    size = sizeof buffer;
    QCOMPARE(
        registry.RegQueryValueExA(sub, "V", nullptr, &type, reinterpret_cast<quint8 *>(buffer), &size), ERROR_SUCCESS);
    QCOMPARE(type, REG_DWORD);
    QCOMPARE(QByteArray(buffer, int(size)), QByteArray("\x07\0\0\0", 4));

    HKEY missing = 0;
    QCOMPARE(
        registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nobody", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    // The hive holds HKEY_LOCAL_MACHINE's keys; the same path under another root is another key.
    QCOMPARE(registry.RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Acme", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);

    QCOMPARE(registry.RegCloseKey(sub), ERROR_SUCCESS);
    QCOMPARE(registry.RegCloseKey(key), ERROR_SUCCESS);
    // A handle is dead after its first close: closing it again or querying through it is refused
    // as invalid.
    QCOMPARE(registry.RegCloseKey(key), ERROR_INVALID_HANDLE);
    QCOMPARE(registry.RegQueryValueExA(key, "PATH", nullptr, &type, reinterpret_cast<quint8 *>(buffer), &size),
        ERROR_INVALID_HANDLE);
    // A predefined root can be closed without having been opened, and that counts as success.
    QCOMPARE(registry.RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

void TestRegistry::queryAnswersSizesAndRefusesSmallBuffers()
{
    Registry registry(m_dir.filePath(QStringLiteral("sizes.reg")));
    QVERIFY(writeFixture(registry.hivePath(), hive("\"S\"=\"twelve chars\"\n")));
    HKEY key = 0;
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, KEY_READ, &key), ERROR_SUCCESS);

    quint32 type = 0;
    quint32 size = 0;
    // With no buffer the call only tells type and size, so a caller can ask first and allocate
    // afterwards.
    QCOMPARE(registry.RegQueryValueExA(key, "S", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    QCOMPARE(size, 13u);
    QCOMPARE(type, REG_SZ);

    // One byte less than the 13 needed for twelve characters and the NUL, so only the terminator
    // would be cut off. The call must still refuse, report the full size and leave the marked
    // buffer alone.
    quint8 small[12];
    std::fill(std::begin(small), std::end(small), quint8('#'));
    size = sizeof small;
    QCOMPARE(registry.RegQueryValueExA(key, "S", nullptr, &type, small, &size), ERROR_MORE_DATA);
    QCOMPARE(size, 13u);
    QCOMPARE(small[0], quint8('#'));

    // A buffer of exactly the needed size is enough, and the type pointer may be left out.
    quint8 exact[13];
    size = sizeof exact;
    QCOMPARE(registry.RegQueryValueExA(key, "S", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(exact), 13), QByteArray("twelve chars\0", 13));
    registry.RegCloseKey(key);
}

void TestRegistry::badHandlesAndArguments()
{
    Registry registry(m_dir.filePath(QStringLiteral("args.reg")));
    QVERIFY(writeFixture(registry.hivePath(), hive("\"S\"=\"v\"\n")));
    HKEY key = 0;
    // No key is open yet, so this number can be neither a root nor a handle given out earlier.
    QCOMPARE(registry.RegOpenKeyExA(0x1234, "SOFTWARE", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 1, KEY_READ, &key), ERROR_INVALID_PARAMETER);
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    QCOMPARE(registry.RegCloseKey(0x1234), ERROR_INVALID_HANDLE);

    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The reserved pointer must be null. Pointing it at a zero is refused as well.
    quint32 reserved = 0;
    quint8 buffer[8];
    quint32 size = sizeof buffer;
    QCOMPARE(registry.RegQueryValueExA(key, "S", &reserved, nullptr, buffer, &size), ERROR_INVALID_PARAMETER);
    // A buffer without a size is refused, since the call could not know how much fits.
    QCOMPARE(registry.RegQueryValueExA(key, "S", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    registry.RegCloseKey(key);

    // Opened for enumeration only, the key refuses to have its values read.
    QCOMPARE(
        registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, KEY_ENUMERATE_SUB_KEYS, &key), ERROR_SUCCESS);
    // Opening succeeds with this access mask; the missing right to read values shows only at the
    // query.
    QCOMPARE(registry.RegQueryValueExA(key, "S", nullptr, nullptr, buffer, &size), ERROR_ACCESS_DENIED);
    registry.RegCloseKey(key);
}

// Both handles stay open across the rewrite. The one opened later sees the new text, while the
// earlier one keeps answering from what it read when it was opened.
void TestRegistry::hiveIsReadAtEachOpen()
{
    Registry registry(m_dir.filePath(QStringLiteral("fresh.reg")));
    QVERIFY(writeFixture(registry.hivePath(), hive("\"S\"=\"old\"\n")));
    HKEY before = 0;
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, KEY_READ, &before), ERROR_SUCCESS);

    QVERIFY(writeFixture(registry.hivePath(), hive("\"S\"=\"new\"\n")));
    HKEY after = 0;
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, KEY_READ, &after), ERROR_SUCCESS);
    char buffer[8] = {};
    quint32 size = sizeof buffer;
    QCOMPARE(registry.RegQueryValueExA(after, "S", nullptr, nullptr, reinterpret_cast<quint8 *>(buffer), &size),
        ERROR_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("new"));
    // The query before has stored the value's length here, so the full room must be given again.
    size = sizeof buffer;
    QCOMPARE(registry.RegQueryValueExA(before, "S", nullptr, nullptr, reinterpret_cast<quint8 *>(buffer), &size),
        ERROR_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("old"));
    registry.RegCloseKey(before);
    registry.RegCloseKey(after);
}

void TestRegistry::missingOrSpecialHiveHoldsNoKeys()
{
    // Opening a FIFO for reading blocks until a writer comes, so this test would hang if the hive
    // were opened like an ordinary file.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.reg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = m_dir.filePath(QStringLiteral("folder.reg"));
    QVERIFY(QDir().mkdir(folder));

    for (const QString &path : { m_dir.filePath(QStringLiteral("absent.reg")), fifo, folder }) {
        Registry registry(path);
        if (path != m_dir.filePath(QStringLiteral("absent.reg"))) {
            // The two calls to RegOpenKeyExA below each read the hive and warn, so two messages
            // are expected. An expected message that does not come fails the test. The absent file
            // is left out because it must give no warning.
            for (int open = 0; open < 2; ++open)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a regular file"));
        }
        HKEY key = 0;
        QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        // The root keys are there even without a hive.
        QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
        QCOMPARE(registry.RegCloseKey(key), ERROR_SUCCESS);
    }
}

void TestRegistry::malformedLineWarnsOnStandardError()
{
    Registry registry(m_dir.filePath(QStringLiteral("warn.reg")));
    QVERIFY(writeFixture(registry.hivePath(), hive("\"S\"=bogus\n\"T\"=\"ok\"\n")));
    // Must be set up before the key is opened, because that is when the hive is read and the
    // warning comes. The 4 is the first line after the three that hive() writes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("warn\\.reg:4: unknown value data .*; line skipped$"));
    HKEY key = 0;
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, KEY_READ, &key), ERROR_SUCCESS);
    quint32 size = 0;
    // The good value after the bad line is still found; asking for its size is enough to show
    // that.
    QCOMPARE(registry.RegQueryValueExA(key, "T", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    registry.RegCloseKey(key);
}

void TestRegistry::writeAccessRefusedWhereTheUserMayNotWrite()
{
    // The system hive: readable by all, writable by its owner only. Under root the
    // hive belongs to root and the check runs as "nobody".
    const QString readable = m_dir.filePath(QStringLiteral("system.reg"));
    QVERIFY(writeFixture(readable, hive("\"PATH\"=\"/usr/bin/hardinfo\"\n")));
    const QString secret = m_dir.filePath(QStringLiteral("secret.reg"));
    QVERIFY(writeFixture(secret, hive("\"PATH\"=\"/usr/bin/hardinfo\"\n")));
    // Run as an ordinary user, the test owns the file, so the owner's write permission must go for
    // write access to be refused. Run as root it can stay, since the check is then made by another
    // user.
    QVERIFY(QFile::setPermissions(readable,
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
            | (::geteuid() == 0 ? QFile::WriteOwner : QFile::Permissions())));
    // Nobody but root can read this file, not even its owner, so opening it for reading must be
    // refused.
    QVERIFY(QFile::setPermissions(secret, QFile::WriteOwner));
    // A QTemporaryDir is open to its owner only, so another user has to be let in before it can
    // reach the hives.
    openPathForOthers(readable);

    // Makes no checks of its own and returns its findings as text, which the test compares after
    // runUnprivileged() has passed them back.
    const auto probe = [&] {
        QByteArray answers;
        const auto open = [&](const QString &path, quint32 access) {
            Registry registry(path);
            HKEY key = 0;
            const qint32 result = registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, access, &key);
            // A key that opens is queried too, and both results are given as "open/query". A
            // refused open gives a single number.
            if (result == ERROR_SUCCESS) {
                quint32 size = 0;
                const qint32 query = registry.RegQueryValueExA(key, "PATH", nullptr, nullptr, nullptr, &size);
                registry.RegCloseKey(key);
                return QByteArray::number(result) + '/' + QByteArray::number(query);
            }
            return QByteArray::number(result);
        };
        // The mask contains KEY_SET_VALUE along with the reading rights, so the hive's being
        // readable must not be enough to grant it.
        answers += "all-but-delete " + open(readable, 0x2003F);
        answers += ", set-value " + open(readable, KEY_SET_VALUE);
        answers += ", read " + open(readable, KEY_READ);
        answers += ", unreadable hive " + open(secret, KEY_READ);
        return answers;
    };
    QString whyNot;
    const auto answers = runUnprivileged(probe, &whyNot);
    // No answer means that the probe could not be run without privileges here. That is a skip with
    // its reason, not a failure.
    if (!answers)
        QSKIP(qPrintable(whyNot));
    // The 5 is ERROR_ACCESS_DENIED, and 0/0 says that opening and querying both succeeded.
    QCOMPARE(*answers, QByteArray("all-but-delete 5, set-value 5, read 0/0, unreadable hive 5"));
}

void TestRegistry::writeAccessGrantedOnAWritableHive()
{
    Registry registry(m_dir.filePath(QStringLiteral("mine.reg")));
    QVERIFY(writeFixture(registry.hivePath(), hive("\"S\"=\"v\"\n")));
    HKEY key = 0;
    // The same mask as the one refused above, now on a file the user may write, so the file's
    // permissions alone make the difference.
    QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme", 0, 0x2003F, &key), ERROR_SUCCESS);
    quint32 size = 0;
    QCOMPARE(registry.RegQueryValueExA(key, "S", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    registry.RegCloseKey(key);
}

void TestRegistry::largeAndGarbledHives_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("warns");

    QByteArray manyKeys = "REGEDIT4\n";
    // Each key holds its own number, so an answer from the wrong key would show. The row asks for
    // the last one, spelled in lower case.
    for (int i = 0; i < 100000; ++i)
        manyKeys += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Key" + QByteArray::number(i) + "]\n\"V\"=\""
            + QByteArray::number(i) + "\"\n";
    QTest::newRow("100 000 keys") << manyKeys << QByteArray("SOFTWARE\\Acme\\key99999") << QByteArray("V")
                                  << QByteArray("99999\0", 6) << false;

    // 10 << 20 is 10,485,760 bytes on a single line, which must come back complete and with one
    // NUL added.
    const QByteArray big(10 << 20, 'x');
    QTest::newRow("a 10 MB value") << hive("\"Big\"=\"" + big + "\"\n\"After\"=dword:00000001\n")
                                   << QByteArray("SOFTWARE\\Acme") << QByteArray("Big") << big + '\0' << false;

    // Lines of random bytes of every value between the header and the last section.
    QRandomGenerator random(20001011);
    QByteArray garbage(1 << 20, Qt::Uninitialized);
    // The fixed seed above gives the same bytes in each run, so a failure can be repeated.
    for (char &c : garbage)
        c = char(random.bounded(256));
    // The line feeds after the garbage end its last line, so that the section starts on a line of
    // its own and its value can be found.
    QTest::newRow("binary garbage") << "REGEDIT4\n" + garbage
            + "\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n\"S\"=\"v\"\n"
                                    << QByteArray("SOFTWARE\\Acme") << QByteArray("S") << QByteArray("v\0", 2) << true;
}

// Read whole at each lookup, they answer as any hive does; a garbled line warns and
// is skipped.
void TestRegistry::largeAndGarbledHives()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, data);
    QFETCH(bool, warns);
    Registry registry(m_dir.filePath(QStringLiteral("large.reg")));
    QVERIFY(writeFixture(registry.hivePath(), text));

    // A message handler is a plain function pointer, so the lambda can capture nothing and needs a
    // static to count in. The static outlives a data row and is set back to 0 for each.
    static int warnings;
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &) { warnings += type == QtWarningMsg; });
    HKEY handle = 0;
    const qint32 opened = registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.constData(), 0, KEY_READ, &handle);
    // Restored before any check, as a failing one would leave the function with the counting
    // handler still installed.
    qInstallMessageHandler(previous);
    QCOMPARE(opened, ERROR_SUCCESS);
    QCOMPARE(warnings > 0, warns);

    // The first query offers 16 bytes: enough for the 6 and 2 bytes of the first and last rows,
    // too few for the 10 MB value. All rows must get the true size back.
    quint32 size = 16;
    QByteArray small(int(size), '\0');
    QCOMPARE(registry.RegQueryValueExA(
                 handle, value.constData(), nullptr, nullptr, reinterpret_cast<quint8 *>(small.data()), &size),
        data.size() > 16 ? ERROR_MORE_DATA : ERROR_SUCCESS);
    QCOMPARE(size, quint32(data.size()));
    // Sized exactly to the expected data. The size from the first query now serves as the room
    // given to the second.
    QByteArray buffer(data.size(), '\0');
    quint32 type = 0;
    QCOMPARE(registry.RegQueryValueExA(
                 handle, value.constData(), nullptr, &type, reinterpret_cast<quint8 *>(buffer.data()), &size),
        ERROR_SUCCESS);
    QCOMPARE(type, REG_SZ);
    QVERIFY(buffer == data);
    QCOMPARE(registry.RegCloseKey(handle), ERROR_SUCCESS);
}

// The registry needs no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
