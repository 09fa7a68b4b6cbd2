// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/block_decoder.h"
#include "document/text_codec.h"

#include "platform/text_loader.h"

#include <QRandomGenerator>
#include <QTest>

#include <map>
#include <mutex>

using scribix::document::BlockDecoder;
using scribix::document::TextCodec;

// Checks that TextCodec turns bytes into characters and back without loss, and that cutting the
// input into blocks or pieces changes nothing. A byte that cannot be decoded becomes the character
// U+DC00 plus the byte, which encode() turns back into that byte; a character the codeset lacks
// becomes '?'. The first tests use fixed rows and random bytes on whole texts. The later ones take
// the whole-text result of decode() or encode() as the reference and compare BlockDecoder,
// collected through JoiningLoad, and PieceEncoder against it.
class TestTextCodec : public QObject
{
    Q_OBJECT
private slots:
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void randomBytesRoundTrip_data();
    void randomBytesRoundTrip();
    void decodesToCharacters_data();
    void decodesToCharacters();
    void encodesCharacters_data();
    void encodesCharacters();
    void decodesInBlocksAsWhole_data();
    void decodesInBlocksAsWhole();
    void encodesInPiecesAsWhole_data();
    void encodesInPiecesAsWhole();
};

namespace {

// Takes the size explicitly because a QByteArray made from a plain literal ends at its first NUL:
// "a\0b\0\0" would shrink from 5 bytes to 1.
QByteArray bytes(const char *data, qsizetype size)
{
    return QByteArray(data, size);
}

// The 256 byte values in ascending order, NUL first. The counter is an int because a byte-sized
// one would wrap around before reaching 256.
QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    return all;
}

// The parts of a load, joined in order once it is complete.
class JoiningLoad final : public scribix::platform::TextLoad
{
public:
    // Parts may come in any order and from several threads: the lock guards the map, and the map
    // sorts them by index. emplace() refuses an index that is already there, so a part delivered
    // twice fails the test instead of replacing the first.
    void setPart(qsizetype index, QList<QString> pieces) override
    {
        const std::lock_guard lock(m_mutex);
        QVERIFY(m_parts.emplace(index, std::move(pieces)).second);
    }
    // Reads the parts without the lock, so the setPart() calls must be over by now.
    void complete(qsizetype count) override
    {
        // Indexes in the map are unique, so an equal count means that no part was lost. On a
        // mismatch QCOMPARE returns here, completed stays false, and the test that owns the load
        // fails on that as well.
        QCOMPARE(qsizetype(m_parts.size()), count);
        for (const auto &[index, pieces] : m_parts) {
            for (const QString &piece : pieces) {
                longestPiece = std::max(longestPiece, piece.size());
                text += piece;
            }
        }
        completed = true;
    }
    // Fixed answers: the test reads the joined text directly and has nothing to step through.
    bool step() override { return true; }
    double progress() const override { return 1; }

    QString text;
    qsizetype longestPiece = 0;
    bool completed = false;

private:
    std::mutex m_mutex;
    std::map<qsizetype, QList<QString>> m_parts;
};

} // namespace

void TestTextCodec::bytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("input");
    const QByteArray utf8 = "UTF-8";
    QTest::newRow("empty") << utf8 << QByteArray();
    QTest::newRow("mixed line breaks") << utf8 << QByteArray("a\r\nb\nc\rd\r\r\n");
    QTest::newRow("NUL bytes") << utf8 << bytes("a\0b\0\0", 5);
    // The mark must come through decoding as a character, or encode() could not know to write it
    // again.
    QTest::newRow("byte-order mark") << utf8 << QByteArray("\xEF\xBB\xBFtext");
    QTest::newRow("two byte-order marks") << utf8 << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF");
    QTest::newRow("byte-order mark after a bad byte") << utf8 << QByteArray("\xFF\xEF\xBB\xBFx");
    QTest::newRow("Latin-1 bytes") << utf8 << QByteArray("caf\xE9 na\xEFve \xA0\xFF");
    QTest::newRow("stray continuation") << utf8 << QByteArray("\x80\xBF");
    QTest::newRow("sequence cut at the end") << utf8 << QByteArray("ok\xE2\x82");
    // Three bytes of a four-byte character, then an ASCII letter. The x must survive as itself and
    // not be swallowed as the missing fourth byte.
    QTest::newRow("sequence cut by ASCII") << utf8 << QByteArray("\xF0\x9F\x98x");
    // A two-byte spelling of NUL. Decoded as U+0000 it would come back as the single byte 00.
    QTest::newRow("overlong NUL") << utf8 << QByteArray("\xC0\x80");
    QTest::newRow("encoded surrogate") << utf8 << QByteArray("\xED\xA0\x80\xED\xB2\x80");
    // The first four bytes would give U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << utf8 << QByteArray("\xF4\x90\x80\x80\xF5\x80");
    QTest::newRow("emoji then bad byte") << utf8 << QByteArray("\xF0\x9F\x98\x80\xDC");
    // U+FFFE, U+FDD0 and U+10FFFF are valid UTF-8 although they are noncharacters, so they must
    // not be replaced.
    QTest::newRow("noncharacters") << utf8 << QByteArray("\xEF\xBF\xBE\xEF\xB7\x90\xF4\x8F\xBF\xBF");
    QTest::newRow("UTF-8 looking like a stand-in") << utf8 << QByteArray("\xED\xB3\x80");
    QTest::newRow("every byte, UTF-8") << utf8 << everyByte();
    QTest::newRow("every byte, ISO-8859-1") << QByteArray("ISO-8859-1") << everyByte();
    QTest::newRow("CP1252 undefined bytes") << QByteArray("CP1252") << QByteArray("\x80\x81\x8D\x8F\x90\x9D");
    QTest::newRow("EUC-JP with a cut character") << QByteArray("EUC-JP") << QByteArray("\xC6\xFC\xCB\xDC\xB8\xEC\xA4");
    QTest::newRow("Shift_JIS duplicates") << QByteArray("SHIFT_JIS") << QByteArray("\x81\x60\x81\x5F\x5C\x7E");
    // Byte E1 and the pair a, EC both mean an a with an acute accent. If decoding joined the pair,
    // encode() could not tell which spelling the input had.
    QTest::newRow("CP1258 letters and marks, joined or not")
        << QByteArray("CP1258") << QByteArray("a\xEC\xE1 \xEA\xF2\xEC\xF2\xD2\xEC");
    QTest::newRow("CP1255 points in any order")
        << QByteArray("CP1255") << QByteArray("\xF9\xD1\xCC \xF9\xCC\xD1\xD1 \xD1");
    QTest::newRow("BIG5-HKSCS letter, then the same with its mark")
        << QByteArray("BIG5-HKSCS") << QByteArray("\x88\x66\x88\x62\x88\x66");
}

// Any bytes, decoded and encoded again, come back unchanged.
void TestTextCodec::bytesRoundTrip()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, input);
    const TextCodec codec(codeset);
    // Compared as hex so that a failure shows the bytes themselves, including those that do not
    // print.
    QCOMPARE(codec.encode(codec.decode(input)).toHex(' '), input.toHex(' '));
}

void TestTextCodec::randomBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("codeset");
    // Single-byte sets, multi-byte sets, and sets where a letter and its mark may combine.
    for (const char *codeset : { "UTF-8", "ISO-8859-1", "KOI8-R", "CP1252", "EUC-JP", "GB18030", "SHIFT_JIS", "BIG5",
             "CP1255", "CP1258", "TCVN5712-1", "BIG5-HKSCS" })
        QTest::newRow(codeset) << QByteArray(codeset);
}

// Random bytes, weighted towards the lead and continuation bytes of multi-byte
// characters so that valid and broken sequences mix.
void TestTextCodec::randomBytesRoundTrip()
{
    QFETCH(QByteArray, codeset);
    const TextCodec codec(codeset);
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    const uchar interesting[] = { 0x00, 0x0A, 0x0D, 0x5C, 0x7E, 0x80, 0x81, 0x8E, 0x8F, 0xA1, 0xBF, 0xC2, 0xE0, 0xED,
        0xEF, 0xF0, 0xF4, 0xF8, 0xFE, 0xFF };
    for (int run = 0; run < 2000; ++run) {
        QByteArray input;
        // Gives 0 to 47, so empty inputs occur as well.
        const int length = random.bounded(48);
        // About one byte in three comes from the list, the others from the full range of 0 to 255.
        // sizeof equals the number of entries because each is one byte wide.
        for (int i = 0; i < length; ++i)
            input += char(
                random.bounded(3) == 0 ? interesting[random.bounded(int(sizeof interesting))] : random.bounded(256));
        const QByteArray output = codec.encode(codec.decode(input));
        if (output != input)
            QFAIL(qPrintable(QStringLiteral("%1 came back as %2").arg(input.toHex(' '), output.toHex(' '))));
    }
}

void TestTextCodec::decodesToCharacters_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 characters") << QByteArray("UTF-8") << QByteArray("h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")
                                      << QStringLiteral("h\u00E9\u20AC\U0001F600");
    QTest::newRow("byte-order mark stays a character")
        << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
    QTest::newRow("bad byte stands in as U+DC00 + byte")
        << QByteArray("UTF-8") << QByteArray("a\xE9z") << (QStringLiteral("a") + QChar(0xDCE9) + QStringLiteral("z"));
    QTest::newRow("cut sequence: one stand-in per byte")
        << QByteArray("UTF-8") << QByteArray("\xE2\x82") << (QString(QChar(0xDCE2)) + QChar(0xDC82));
    QTest::newRow("C locale reads UTF-8")
        << QByteArray("ANSI_X3.4-1968") << QByteArray("\xC3\xA9") << QStringLiteral("\u00E9");
    QTest::newRow("ISO-8859-1: one character per byte")
        << QByteArray("ISO-8859-1") << QByteArray("\xE9\xC3\xA9\r\n") << QStringLiteral("\u00E9\u00C3\u00A9\r\n");
    QTest::newRow("CP1252: euro, undefined byte stands in")
        << QByteArray("CP1252") << QByteArray("\x80\x81") << (QStringLiteral("\u20AC") + QChar(0xDC81));
    QTest::newRow("EUC-JP characters") << QByteArray("EUC-JP") << QByteArray("\xC6\xFC\xCB\xDC")
                                       << QStringLiteral("\u65E5\u672C");
    // These converters hold a letter back until they see whether a mark joins it.
    QTest::newRow("CP1255: letters, and a letter with its point as one")
        << QByteArray("CP1255") << QByteArray("\xF9\xE5\xF9\xD1") << QStringLiteral("\u05E9\u05D5\uFB2A");
    QTest::newRow("CP1258: a letter with its tone mark as one")
        << QByteArray("CP1258") << QByteArray("Vi\xEA\xF2t") << QStringLiteral("Vi\u1EC7t");
    // a and EC stay U+0061 U+0301 because U+00E1 already belongs to byte E1. In the row above, EA
    // and F2 may join as U+1EC7, since that row expects one character for the two bytes.
    QTest::newRow("CP1258: a letter and a mark it also has as one character stay two")
        << QByteArray("CP1258") << QByteArray("a\xEC\xE1") << QStringLiteral("a\u0301\u00E1");
    QTest::newRow("TCVN5712-1: plain and accented letters")
        << QByteArray("TCVN5712-1") << QByteArray("H\xB5 N\xE9i") << QStringLiteral("H\u00E0 N\u1ED9i");
    // The reverse of joining: the single code 88 62 yields two characters, U+00CA and U+0304,
    // while 88 66 yields U+00CA alone.
    QTest::newRow("BIG5-HKSCS: one code for a letter and its mark")
        << QByteArray("BIG5-HKSCS") << QByteArray("\x88\x62\x88\x66") << QStringLiteral("\u00CA\u0304\u00CA");
}

void TestTextCodec::decodesToCharacters()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QCOMPARE(TextCodec(codeset).decode(input), text);
}

void TestTextCodec::encodesCharacters_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("output");
    // The expected bytes are split into two literals because a hex escape takes in all hex digits
    // that follow; the e after \x9F would otherwise become part of it.
    QTest::newRow("UTF-8 typed text") << QByteArray("UTF-8") << QStringLiteral("gr\u00FC\u00DFe \U0001F600\r\n")
                                      << QByteArray("gr\xC3\xBC\xC3\x9F"
                                                    "e \xF0\x9F\x98\x80\r\n");
    QTest::newRow("UTF-8: a lone high surrogate is '?'")
        << QByteArray("UTF-8") << (QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")) << QByteArray("a?b");
    QTest::newRow("UTF-8: a lone low surrogate past the stand-ins is '?'")
        << QByteArray("UTF-8") << QString(QChar(0xDE00)) << QByteArray("?");
    // The emoji is two UTF-16 units but one character, so it gives one '?' and not two.
    QTest::newRow("ISO-8859-1: unrepresentable is '?'")
        << QByteArray("ISO-8859-1") << QStringLiteral("\u20AC5 \U0001F600 \u00E9") << QByteArray("?5 ? \xE9");
    QTest::newRow("ISO-8859-1: stand-in is its byte")
        << QByteArray("ISO-8859-1") << QString(QChar(0xDC80)) << QByteArray("\x80");
    QTest::newRow("EUC-JP characters") << QByteArray("EUC-JP") << QStringLiteral("\u65E5\u672C\u20AC")
                                       << QByteArray("\xC6\xFC\xCB\xDC?");
    // With its letter the mark becomes 88 62. After a space it has no letter to join and no code
    // of its own, so it becomes '?'.
    QTest::newRow("BIG5-HKSCS: a letter and its mark in one code")
        << QByteArray("BIG5-HKSCS") << QStringLiteral("\u00CA\u0304 \u0304") << QByteArray("\x88\x62 ?");
}

void TestTextCodec::encodesCharacters()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QString, text);
    QFETCH(QByteArray, output);
    QCOMPARE(TextCodec(codeset).encode(text).toHex(' '), output.toHex(' '));
}

// Needs no widgets, so the test runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestTextCodec)
void TestTextCodec::decodesInBlocksAsWhole_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("material");
    const QByteArray utf8 = "UTF-8";
    QTest::newRow("UTF-8 characters of every length") << utf8 << QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    QTest::newRow("UTF-8 sequences cut short") << utf8 << QByteArray("\xE2\x82x\xF0\x9F\x98\xC3");
    QTest::newRow("UTF-8 stray continuations") << utf8 << QByteArray("\x80\xBF\x80\x80\x80\xBFz");
    QTest::newRow("UTF-8 overlong, surrogate, beyond U+10FFFF")
        << utf8 << QByteArray("\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xF5");
    // The length counts the NUL: two marks of 3 bytes, CRLF, NUL, CR and LF make 11.
    QTest::newRow("byte-order marks, NUL, CRLF") << utf8 << bytes("\xEF\xBB\xBF\r\n\0\r\xEF\xBB\xBF\n", 11);
    QTest::newRow("ISO-8859-1, every byte") << QByteArray("ISO-8859-1") << everyByte();
    QTest::newRow("EUC-JP, whole and cut characters")
        << QByteArray("EUC-JP") << QByteArray("\xC6\xFC\xCB\xDC\xB8\xEC\xA4");
    // The trail bytes 60 and 5F are also ASCII codes. A block that starts with one must still
    // treat it as the second half of the character begun by 81. The last 82 is a lead byte with
    // nothing of its own after it.
    QTest::newRow("Shift_JIS, trail bytes in ASCII")
        << QByteArray("SHIFT_JIS") << QByteArray("\x81\x60\x81\x5F\x5C\x7E\x82");
    QTest::newRow("GB18030, four-byte characters")
        << QByteArray("GB18030") << QByteArray("\x81\x30\x81\x30\xB0\xA1\x81");
    // With a block edge between EA and F2, the letter must be held until the next block shows the
    // mark.
    QTest::newRow("CP1258, letters and marks")
        << QByteArray("CP1258") << QByteArray("a\xEC\xE1 \xEA\xF2\xEC\xF2\xD2\xEC");
    // Split after \xB3 because the e that follows is a hex digit and would be read as part of the
    // escape.
    QTest::newRow("TCVN5712-1, held-back letters") << QByteArray("TCVN5712-1")
                                                   << QByteArray("a\xB3"
                                                                 "e\xB4 A\xB3\xB5");
}

// A text given in blocks of any size decodes exactly as it does whole, whichever
// character or broken sequence a block's edge, or a piece's, falls in.
void TestTextCodec::decodesInBlocksAsWhole()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, material);
    const TextCodec codec(codeset);
    QRandomGenerator random(20261225);
    for (int run = 0; run < 8; ++run) {
        // Some 24 KB of the material's bytes, pieces of it and ASCII, in random order.
        QByteArray input;
        while (input.size() < 24000) {
            // Starts at any byte of the material, so the added part often begins in the middle of
            // a character. It is never empty, as the offset stays below the size.
            const qsizetype from = random.bounded(int(material.size()));
            // One time in four a run of 1 to 299 ASCII letters goes in, which shifts the later
            // characters against the block edges.
            input += random.bounded(4) == 0 ? QByteArray(random.bounded(1, 300), 'x') : material.mid(from);
        }
        const QString whole = codec.decode(input);
        // Size 1 puts an edge at each place inside a multi-byte character. At 30000, more than the
        // whole input, everything after the short first block arrives in one go.
        for (const qsizetype blockSize : { 1, 3, 64, 65, 1000, 8193, 16384, 30000 }) {
            JoiningLoad load;
            {
                // The inner scope ends the decoder before the checks read the load it fills.
                BlockDecoder decoder(codec, load);
                // The first block shorter, so that the edges fall elsewhere in each run.
                qsizetype length = 1 + qsizetype(run) * 7 % blockSize;
                // The step advances by the block just added and then switches to the full size, so
                // the order of the two matters. mid() shortens the last block to what is left.
                for (qsizetype at = 0; at < input.size(); at += length, length = blockSize)
                    decoder.add(input.mid(at, length));
                // Until the decoder is told that no block follows, a sequence cut at the end
                // cannot be told from one that the next block completes.
                decoder.finish();
            }
            QVERIFY(load.completed);
            if (load.text != whole)
                QFAIL(qPrintable(QStringLiteral("blocks of %1 bytes decode differently").arg(blockSize)));
            if (codeset == "UTF-8")
                QVERIFY(load.longestPiece <= BlockDecoder::pieceBytes);
        }
    }
}

void TestTextCodec::encodesInPiecesAsWhole_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QString>("text");
    // U+DCFF must become byte FF even right at a cut. U+D800 at the end of a piece looks like the
    // first half of a pair until the c after it proves it alone.
    QTest::newRow("UTF-8: surrogate pairs, stand-ins, lone surrogates")
        << QByteArray("UTF-8") << (QStringLiteral("a\U0001F600\U0001F600b") + QChar(0xDCFF) + QChar(0xD800) + u'c');
    QTest::newRow("CP1258: letters with marks it has as one")
        << QByteArray("CP1258") << QStringLiteral("Vie\u0302\u0323t a\u0301\u0301 e\u0300");
    // Each U+00CA has to wait for what follows: twice a mark joins it, the extra third mark has no
    // letter left, and the last letter is settled only by finish().
    QTest::newRow("BIG5-HKSCS: a letter and its mark in one code")
        << QByteArray("BIG5-HKSCS") << QStringLiteral("\u00CA\u0304\u00CA\u0304\u0304x\u00CA");
    QTest::newRow("ISO-8859-1: marks it lacks, stand-ins")
        << QByteArray("ISO-8859-1") << (QStringLiteral("e\u0301\u0301\r\n") + QChar(0xDC80) + u'\u00E9');
}

// A text given in pieces, cut anywhere (inside a surrogate pair, between a letter and
// its marks), encodes exactly as it does whole.
void TestTextCodec::encodesInPiecesAsWhole()
{
    QFETCH(QByteArray, codeset);
    QFETCH(QString, text);
    const TextCodec codec(codeset);
    const QByteArray whole = codec.encode(text);
    // Makes a new encoder for each call, so nothing held back carries over between attempts.
    // Within one call the same encoder sees all pieces in order, and finish() writes what it still
    // holds.
    const auto inPieces = [&codec](const QList<QStringView> &pieces) {
        TextCodec::PieceEncoder encoder(codec);
        QByteArray bytes;
        for (const QStringView piece : pieces)
            encoder.add(piece, bytes);
        encoder.finish(bytes);
        return bytes;
    };
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        // Starts at cut, so equal cuts and cuts at either end give empty pieces too. A text of 4
        // units is tried in 15 ways.
        for (qsizetype second = cut; second <= text.size(); ++second) {
            const QStringView all(text);
            // The added empty piece must change nothing: a letter or half pair waiting at the
            // second cut has to keep waiting for the piece after it.
            const QByteArray bytes
                = inPieces({ all.first(cut), all.sliced(cut, second - cut), {}, all.sliced(second) });
            if (bytes != whole)
                QFAIL(
                    qPrintable(QStringLiteral("cut at %1 and %2: %3, whole %4")
                                   .arg(cut)
                                   .arg(second)
                                   .arg(QString::fromLatin1(bytes.toHex(' ')), QString::fromLatin1(whole.toHex(' ')))));
        }
    }
    // Two cuts still leave longer stretches whole. One unit per piece cuts everywhere at once, so
    // a letter and two marks arrive in three separate calls.
    QList<QStringView> units;
    for (qsizetype i = 0; i < text.size(); ++i)
        units.append(QStringView(text).sliced(i, 1));
    QCOMPARE(inPieces(units).toHex(' '), whole.toHex(' '));
}

#include "tst_text_codec.moc"
