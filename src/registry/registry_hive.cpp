// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "registry_hive.h"

#include <QStringDecoder>

#include <array>
#include <optional>

namespace scribix::platform {

namespace {

// Parses .reg text into a hash of keys under case-folded paths, and looks up keys and values in
// it. parse turns the input into 8-bit text, joins continued lines into entries and handles each
// entry as the header, a section or a value line. The helpers before it return nullopt for text
// they cannot read, and parse then records a warning and goes on with the next entry. Entries take
// effect in file order, so a later line can replace or delete what an earlier one added. Storing
// and looking up must fold names the same way, or lookups miss.
QString fold(QByteArrayView name)
{
    return QString::fromLocal8Bit(name).toCaseFolded();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Refuses an empty string, a non-hex character or more than maxDigits digits. Callers pass at most
// 8 digits, which just fill the 32 bits, so the shift never pushes a digit out. "1f" gives 1, then
// 1 << 4 | 15 = 31.
std::optional<quint32> parseHex(QByteArrayView digits, qsizetype maxDigits)
{
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}

// The file as 8-bit text in the locale's encoding: editors export UTF-16 with a byte
// order mark, hand-written files are usually UTF-8.
QByteArray toEightBit(QByteArrayView text)
{
    // sliced(2) drops the two-byte mark, which would otherwise stand in front of the header line.
    const auto decode = [&](QStringDecoder::Encoding encoding) {
        QStringDecoder decoder(encoding);
        return QString(decoder.decode(text.sliced(2))).toLocal8Bit();
    };
    if (text.startsWith("\xFF\xFE"))
        return decode(QStringDecoder::Utf16LE);
    if (text.startsWith("\xFE\xFF"))
        return decode(QStringDecoder::Utf16BE);
    // The UTF-8 mark is three bytes long; left in place, it would keep the first line from
    // matching the header.
    if (text.startsWith("\xEF\xBB\xBF"))
        return text.sliced(3).toByteArray();
    return text.toByteArray();
}

// Also strips carriage returns, so files with CRLF line ends read like those with LF. The result
// is a view into the caller's buffer and must not outlive it.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (isBlank(text.front()) || text.front() == '\r'))
        text = text.sliced(1);
    while (!text.isEmpty() && (isBlank(text.back()) || text.back() == '\r'))
        text.chop(1);
    return text;
}

// Reads a quoted text starting at text[pos] == '"', with \\ and \" as the only
// escapes; pos ends past the closing quote.
std::optional<QByteArray> parseQuoted(QByteArrayView text, qsizetype &pos, QString &error)
{
    QByteArray out;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        // The bounds test comes first, so a backslash at the very end is an error and not a read
        // past the text. Stepping over the backslash lets the append below take the escaped
        // character as it is, so \" does not end the text.
        if (c == '\\') {
            if (i + 1 == text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) {
                error = QStringLiteral("a backslash in quotes must be written \\\\ (or \\\" for a quote)");
                return std::nullopt;
            }
            ++i;
        }
        out.append(text[i]);
    }
    error = QStringLiteral("missing closing quote");
    return std::nullopt;
}

// An empty list is valid and gives no bytes, as in "hex:"; nullopt means a malformed one.
std::optional<QByteArray> parseByteList(QByteArrayView list)
{
    QByteArray bytes;
    list = trimmed(list);
    if (list.isEmpty())
        return bytes;
    // Continued lines leave a comma before the break; one at the very end is harmless.
    if (list.endsWith(','))
        list.chop(1);
    qsizetype start = 0;
    // With <=, an empty piece at the end is still parsed, and refused. "01,02" reads pieces at 0
    // and 3, then stops at start = 6; "01,," loses one comma above, and the empty piece at start =
    // 3 fails.
    while (start <= list.size()) {
        qsizetype comma = list.indexOf(',', start);
        if (comma < 0)
            comma = list.size();
        const auto byte = parseHex(trimmed(list.sliced(start, comma - start)), 2);
        if (!byte)
            return std::nullopt;
        bytes.append(char(*byte));
        start = comma + 1;
    }
    return bytes;
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    // The size test must come first, as first() may not ask for more than the text holds.
    return text.size() >= prefix.size() && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

struct ValueLine {
    // Unescaped but not yet case-folded; it stays empty for @, the default value.
    QByteArray name;
    std::optional<RegistryValue> value; // empty: delete the value
};

// line must not be empty, since its first character is read at once; parse skips empty entries
// before calling. On nullopt, error holds the message for the warning.
std::optional<ValueLine> parseValueLine(QByteArrayView line, bool utf16Strings, QString &error)
{
    ValueLine parsed;
    qsizetype pos = 0;
    if (line.front() == '@') {
        pos = 1;
    } else if (line.front() == '"') {
        auto name = parseQuoted(line, pos, error);
        if (!name)
            return std::nullopt;
        parsed.name = *name;
    } else {
        error = QStringLiteral("expected a section, a comment, @= or \"name\"=");
        return std::nullopt;
    }
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos == line.size() || line[pos] != '=') {
        error = QStringLiteral("expected = after the value name");
        return std::nullopt;
    }
    const QByteArrayView data = trimmed(line.sliced(pos + 1));

    // A bare - leaves parsed.value empty, which parse takes as a deletion.
    if (data == "-")
        return parsed;
    if (data.startsWith('"')) {
        qsizetype end = 0;
        auto text = parseQuoted(data, end, error);
        if (!text)
            return std::nullopt;
        if (end != data.size()) {
            error = QStringLiteral("unexpected text after the closing quote");
            return std::nullopt;
        }
        // The terminating NUL counts as data, so "abc" is stored as 4 bytes.
        text->append('\0');
        parsed.value = RegistryValue { REG_SZ, *text };
        return parsed;
    }
    if (startsWithNoCase(data, "dword:")) {
        const auto number = parseHex(data.sliced(6), 8);
        if (!number) {
            error = QStringLiteral("dword: takes one to eight hexadecimal digits");
            return std::nullopt;
        }
        // Stored with the lowest byte first whatever the host's byte order: dword:00000102 becomes
        // 02 01 00 00.
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(*number >> (8 * i) & 0xFF);
        parsed.value = RegistryValue { REG_DWORD, bytes };
        return parsed;
    }
    if (startsWithNoCase(data, "hex")) {
        quint32 type = REG_BINARY;
        qsizetype listStart = 3;
        // For "hex(2):41,00" the bracket closes at 5, the type is 2 and listStart becomes 6, where
        // the colon is expected. Plain "hex:" keeps REG_BINARY and looks for the colon at 3.
        if (data.size() > 3 && data[3] == '(') {
            const qsizetype close = data.indexOf(')', 4);
            const auto number = close < 0 ? std::nullopt : parseHex(data.sliced(4, close - 4), 8);
            if (!number) {
                error = QStringLiteral("hex(N): takes a hexadecimal type number");
                return std::nullopt;
            }
            type = *number;
            listStart = close + 1;
        }
        if (listStart == data.size() || data[listStart] != ':') {
            error = QStringLiteral("expected : after hex");
            return std::nullopt;
        }
        auto bytes = parseByteList(data.sliced(listStart + 1));
        if (!bytes) {
            error = QStringLiteral("hex data is a comma-separated list of two-digit hexadecimal bytes");
            return std::nullopt;
        }
        // Version 5 files hold text values in UTF-16; the 8-bit view converts them.
        if (utf16Strings && (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)) {
            // The bytes 41,00,00,00 become "A" and one NUL, 2 bytes in a single-byte or UTF-8
            // locale. Embedded NULs survive, so the separators of a REG_MULTI_SZ are kept.
            QStringDecoder decoder(QStringDecoder::Utf16LE);
            *bytes = QString(decoder.decode(*bytes)).toLocal8Bit();
        }
        parsed.value = RegistryValue { type, *bytes };
        return parsed;
    }
    error = QStringLiteral("unknown value data (expected \"text\", dword:, hex: or hex(N):)");
    return std::nullopt;
}

// "[ROOT\A\B]" -> "HKEY_...\A\B" with the root's name as written above, or nothing.
std::optional<QByteArray> canonicalKeyPath(QByteArrayView path, QString &error)
{
    const qsizetype slash = path.indexOf('\\');
    const QByteArrayView root = slash < 0 ? path : path.first(slash);
    QByteArray canonical;
    // Compares the whole first part of the path, so an abbreviation such as HKLM matches no root
    // and is refused.
    for (const RootKey &rootKey : rootKeys) {
        if (root.compare(rootKey.name, Qt::CaseInsensitive) == 0)
            canonical = rootKey.name.toByteArray();
    }
    if (canonical.isEmpty()) {
        error = QStringLiteral("a key path begins with a root key such as HKEY_LOCAL_MACHINE");
        return std::nullopt;
    }
    if (slash >= 0) {
        const QByteArrayView rest = path.sliced(slash + 1);
        // Keeps one spelling per key: a doubled or trailing backslash would otherwise make addKey
        // store keys with empty names.
        if (rest.isEmpty() || rest.startsWith('\\') || rest.endsWith('\\') || rest.contains("\\\\")) {
            error = QStringLiteral("empty key name in the path");
            return std::nullopt;
        }
        canonical += '\\' + rest.toByteArray();
    }
    return canonical;
}

} // namespace

// The roots are added before any parsing, so key() finds them even when parse gives up at the
// header.
RegistryHive::RegistryHive()
{
    for (const RootKey &rootKey : rootKeys)
        addKey(fold(rootKey.name));
}

// Null when there is no such value. The pointer leads into values and is good only until that hash
// changes.
const RegistryValue *RegistryKey::value(QStringView name) const
{
    const auto it = values.constFind(name.toString().toCaseFolded());
    return it == values.cend() ? nullptr : &*it;
}

// path must already be folded. A key that exists keeps its values, so a section that appears twice
// adds to the same key. For "a\b\c" the loop creates "a" and "a\b" if they are missing. The
// reference is good only until m_keys changes again.
RegistryKey &RegistryHive::addKey(const QString &path)
{
    // A key implies its parents, as importing it would create them.
    for (qsizetype slash = path.indexOf(u'\\'); slash >= 0; slash = path.indexOf(u'\\', slash + 1))
        m_keys[path.first(slash)];
    return m_keys[path];
}

void RegistryHive::removeKey(const QString &path)
{
    // The added backslash limits the match to real subkeys: removing "a\b" takes "a\b\c" along but
    // leaves "a\bc".
    const QString below = path + u'\\';
    m_keys.removeIf([&](const auto &entry) { return entry.key() == path || entry.key().startsWith(below); });
}

const RegistryKey *RegistryHive::key(QStringView path) const
{
    const auto it = m_keys.constFind(path.toString().toCaseFolded());
    return it == m_keys.cend() ? nullptr : &*it;
}

RegistryHive RegistryHive::parse(QByteArrayView input, QList<Warning> *warnings)
{
    RegistryHive hive;
    const auto warn = [&](int line, const QString &message) {
        if (warnings)
            warnings->append({ line, message });
    };

    const QByteArray text = toEightBit(input);
    bool headerSeen = false;
    bool utf16Strings = false;
    // Points into the hive's hash, where adding or removing keys may move entries. It is therefore
    // cleared at each section line before the hive is changed.
    RegistryKey *current = nullptr;
    // True after a section line that gave no key to fill, be it malformed or a deletion. Values
    // below it are then dropped without the "before the first section" warning.
    bool inBadSection = false;

    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        // One entry: a physical line and, after a trailing backslash, the lines that
        // continue it.
        const int firstLine = lineNumber + 1;
        QByteArray entry;
        for (;;) {
            qsizetype end = text.indexOf('\n', pos);
            if (end < 0)
                end = text.size();
            const QByteArrayView physical = trimmed(QByteArrayView(text).sliced(pos, end - pos));
            pos = end + 1;
            ++lineNumber;
            // A comment ending in a backslash does not swallow the next line, and a backslash on
            // the last line stays in the entry. Since each line is trimmed first, "hex:01,\"
            // followed by an indented "02" joins to "hex:01,02".
            const bool continues = physical.endsWith('\\') && !physical.startsWith(';') && pos < text.size();
            entry += continues ? physical.chopped(1) : physical;
            if (!continues)
                break;
        }

        if (entry.isEmpty() || entry.startsWith(';'))
            continue;
        // Blank lines and comments may precede the header, but the first other entry must match it
        // exactly, case included.
        if (!headerSeen) {
            if (entry == "REGEDIT4" || entry == "Windows Registry Editor Version 5.00") {
                headerSeen = true;
                utf16Strings = entry != "REGEDIT4";
                continue;
            }
            warn(firstLine,
                QStringLiteral("not a registry file: the first line must be REGEDIT4 or "
                               "\"Windows Registry Editor Version 5.00\""));
            return hive;
        }

        QString error;
        if (entry.startsWith('[')) {
            // Assume a bad section until addKey succeeds, so that each early continue below leaves
            // the right state.
            current = nullptr;
            inBadSection = true;
            if (!entry.endsWith(']')) {
                warn(firstLine, QStringLiteral("a section line ends with ]"));
                continue;
            }
            // The entry starts with [ and ends with ], so it has at least two characters and the
            // length cannot be negative.
            QByteArrayView path = QByteArrayView(entry).sliced(1, entry.size() - 2);
            const bool remove = path.startsWith('-');
            if (remove)
                path = path.sliced(1);
            const auto canonical = canonicalKeyPath(path, error);
            if (!canonical) {
                warn(firstLine, error);
                continue;
            }
            if (remove) {
                if (!canonical->contains('\\'))
                    warn(firstLine, QStringLiteral("a root key cannot be deleted"));
                else
                    hive.removeKey(fold(*canonical));
                continue;
            }
            current = &hive.addKey(fold(*canonical));
            inBadSection = false;
            continue;
        }

        // Parsed before the section is checked, so a malformed line is reported even under a bad
        // section.
        const auto parsed = parseValueLine(entry, utf16Strings, error);
        if (!parsed) {
            warn(firstLine, error);
            continue;
        }
        if (!current) {
            if (!inBadSection)
                warn(firstLine, QStringLiteral("a value before the first [key] section"));
            continue;
        }
        // insert replaces an earlier value of the same folded name; removing a name that is absent
        // does nothing.
        if (parsed->value)
            current->values.insert(fold(parsed->name), *parsed->value);
        else
            current->values.remove(fold(parsed->name));
    }
    // Reached without a header only when the text held nothing but blank lines and comments.
    if (!headerSeen)
        warn(1, QStringLiteral("not a registry file: it is empty"));
    return hive;
}

} // namespace scribix::platform
