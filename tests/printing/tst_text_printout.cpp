// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing/text_printout.h"

#include "pdf_reader.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using scribix::platform::TextPrintout;

namespace {

// Half an inch all round on A4.
constexpr qreal margin = 36;

QString numberedLines(int count, const QString &lineBreak)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0')));
    return lines.join(lineBreak);
}

} // namespace

// The layout as it lands in a real PDF from QPrinter, read back with pdftotext.
class TestTextPrintout : public QObject
{
    Q_OBJECT
private slots:
    void longLinesWrapLosingNothing_data();
    void longLinesWrapLosingNothing();
    void textRunsOnOverPages_data();
    void textRunsOnOverPages();
    void lineBreaks_data();
    void lineBreaks();
    void tabsStopEveryEightColumns();
    void unicodeTextSurvives();
    void startsAtTheTopLeftOfThePrintableArea();
    void emptyTextIsOneEmptyPage();
    void blackOnWhiteWhateverThePalette();

private:
    // Prints each item in turn into a fresh PDF and reads it back.
    PdfReader::Content render(const QStringList &items);

    QTemporaryDir m_dir;
    // Path of the newest PDF, for blackOnWhiteWhateverThePalette(), which needs the file itself
    // and not only its extracted text.
    QString m_lastPdf;
    // Counts up over all tests and data rows, so each render() writes a file of its own.
    int m_files = 0;
};

// Failures come back in the error field instead of failing here, which is why the tests check
// pdf.error before they look at anything else.
PdfReader::Content TestTextPrintout::render(const QStringList &items)
{
    m_lastPdf = m_dir.filePath(QStringLiteral("printout%1.pdf").arg(++m_files));
    QPrinter printer(QPrinterInfo(), QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_lastPdf);
    // Output file and layout must be set before the TextPrintout is made, because printing starts
    // with its construction: isActive() is asked directly afterwards.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    TextPrintout printout(printer);
    if (!printout.isActive())
        return { .error = QStringLiteral("the printout did not start") };
    for (const QString &item : items)
        printout.print(item);
    // The PDF is complete only after finish(), so it must not be read earlier.
    if (!printout.finish())
        return { .error = QStringLiteral("the printout did not finish") };
    return PdfReader::read(m_lastPdf);
}

void TestTextPrintout::longLinesWrapLosingNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordsStayWhole");
    QString noSpaces;
    // The letters run from A to Z and start again at index 26, so a piece that is lost or moved at
    // a wrap changes the sequence.
    for (int i = 0; i < 1000; ++i)
        noSpaces.append(QChar(u'A' + i % 26));
    QStringList words;
    for (int i = 0; i < 150; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    QTest::newRow("no spaces: wraps anywhere") << noSpaces << false;
    QTest::newRow("words: wraps between them") << words.join(QLatin1Char(' ')) << true;
    // The 300 letters do not fit on one line and are broken inside, so joining the lines with
    // blanks would not give the text back: wordsStayWhole is false.
    QTest::newRow("one overlong word among short ones")
        << QStringLiteral("short words first ") + noSpaces.left(300) + QStringLiteral(" and after") << false;
}

void TestTextPrintout::longLinesWrapLosingNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, wordsStayWhole);
    const PdfReader::Content pdf = render({ text });
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pageCount, 1);
    const QStringList lines = pdf.pages.value(0);
    // More than two lines prove that the text did wrap; otherwise the checks below would pass
    // without testing anything.
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(QLatin1Char('\n'))));

    const auto withoutSpaces = [](QString s) { return s.remove(QLatin1Char(' ')); };
    // A blank at a wrap may be missing from the extracted lines, so both sides are compared
    // without blanks. Every other character must be there, in order.
    QCOMPARE(withoutSpaces(lines.join(QString())), withoutSpaces(text));
    if (wordsStayWhole)
        QCOMPARE(lines.join(QLatin1Char(' ')), text);
    // Nothing runs into the right margin.
    for (const PdfReader::Word &word : pdf.words)
        QVERIFY2(word.box.right() <= pdf.pageSize.width() - margin + 0.5, qPrintable(word.text));
}

// Three ways of cutting the same 200 lines into items. All must give the same pages, so the end of
// an item has to act as a line break and must not start a new page.
void TestTextPrintout::textRunsOnOverPages_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::newRow("one item of 200 lines") << QStringList { numberedLines(200, QStringLiteral("\r\n")) };
    QStringList oneLineEach = numberedLines(200, QStringLiteral("\n")).split(QLatin1Char('\n'));
    QTest::newRow("200 items of one line") << oneLineEach;
    QStringList twoLinesEach;
    for (int i = 0; i < 200; i += 2)
        twoLinesEach.append(oneLineEach[i] + QStringLiteral("\r\n") + oneLineEach[i + 1]);
    QTest::newRow("100 items of two lines") << twoLinesEach;
}

void TestTextPrintout::textRunsOnOverPages()
{
    QFETCH(QStringList, items);
    const PdfReader::Content pdf = render(items);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));

    // A 10 pt font spaces its lines 10 to 14 pt apart: 55 to 77 of them fill the
    // 770 pt between the margins.
    const qsizetype perPage = pdf.pages.value(0).size();
    QVERIFY2(perPage >= 55 && perPage <= 77, qPrintable(QString::number(perPage)));
    // The 200.0 forces a division with fractions. With 60 lines on a page, 200.0 / 60 rounds up to
    // 4 pages, where whole numbers would give 3.
    QCOMPARE(pdf.pageCount, int(std::ceil(200.0 / perPage)));
    QStringList all;
    for (int page = 0; page < pdf.pages.size(); ++page) {
        // The last page is left out because it may be short: at 60 lines a page the pages hold 60,
        // 60, 60 and 20.
        if (page + 1 < pdf.pages.size())
            QCOMPARE(pdf.pages[page].size(), perPage);
        all += pdf.pages[page];
    }
    QCOMPARE(all, numberedLines(200, QStringLiteral("\n")).split(QLatin1Char('\n')));
}

void TestTextPrintout::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QStringList three { "one", "two", "three" };
    QTest::newRow("CRLF") << "one\r\ntwo\r\nthree" << three;
    QTest::newRow("LF") << "one\ntwo\nthree" << three;
    QTest::newRow("CR") << "one\rtwo\rthree" << three;
    QTest::newRow("mixed") << "one\rtwo\nthree" << three;
    // The first CR stands alone and the CR LF after it counts as one break, so one empty line lies
    // between the words.
    QTest::newRow("CR then CRLF is two breaks") << "one\r\r\ntwo" << QStringList { "one", "", "two" };
    QTest::newRow("LF then CR is two breaks") << "one\n\rtwo" << QStringList { "one", "", "two" };
    QTest::newRow("empty lines keep their place") << "one\r\n\r\n\r\ntwo" << QStringList { "one", "", "", "two" };
}

void TestTextPrintout::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // A second item shows where the first one left the print position.
    const PdfReader::Content pdf = render({ text, QStringLiteral("next") });
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));

    // pdftotext guesses at runs of empty lines: place each word by its position, one
    // line spacing being the gap between the two last lines, which are never empty.
    QCOMPARE(pdf.words.size(), lines.size() - lines.count(QString()) + 1);
    const qreal top = pdf.words.first().box.top();
    // The last word is "next" from the second item, and the one before it ends the first item, so
    // they are one line apart.
    const qreal spacing = pdf.words.last().box.top() - pdf.words[pdf.words.size() - 2].box.top();
    QStringList placed;
    for (const PdfReader::Word &word : pdf.words) {
        const auto line = qsizetype(std::lround((word.box.top() - top) / spacing));
        // Fills the lines skipped since the last word with empty strings, which is how empty lines
        // show up in the comparison.
        while (placed.size() <= line)
            placed.append(QString());
        placed[line] = word.text;
    }
    QCOMPARE(placed, lines + QStringList { "next" });
}

void TestTextPrintout::tabsStopEveryEightColumns()
{
    // Each string is an item of its own and so starts at column 0. C and E follow 8 and 16 digits
    // without a tab and mark where columns 8 and 16 lie.
    const PdfReader::Content pdf = render({ "\tA", "1234567\tB", "12345678C", "12345678\tD", "1234567890123456E" });
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    // Where each marker letter ends, found by the word that ends in it.
    QHash<QChar, qreal> end;
    for (const PdfReader::Word &word : pdf.words) {
        // Digits in front of a tab can come out as a separate word; those end in no letter and are
        // passed over.
        if (word.text.back().isLetter())
            end[word.text.back()] = word.box.right();
    }
    // Must come before the comparisons: looking up a missing letter would yield 0, and two missing
    // letters would then count as aligned.
    QCOMPARE(end.size(), 5);
    QVERIFY2(std::abs(end['A'] - end['C']) < 0.5, "a tab at the line's start goes to column 8");
    QVERIFY2(std::abs(end['B'] - end['C']) < 0.5, "a tab after seven characters goes to column 8");
    QVERIFY2(std::abs(end['D'] - end['E']) < 0.5, "a tab at column 8 goes on to column 16");
}

void TestTextPrintout::unicodeTextSurvives()
{
    const QString text = QStringLiteral("Grüße äöü €");
    const PdfReader::Content pdf = render({ text });
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.value(0), QStringList { text });
}

void TestTextPrintout::startsAtTheTopLeftOfThePrintableArea()
{
    const PdfReader::Content pdf = render({ QStringLiteral("First") });
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pageSize.toSize(), QSize(595, 842));
    QCOMPARE(pdf.words.size(), 1);
    const QRectF box = pdf.words[0].box;
    QVERIFY2(std::abs(box.left() - margin) < 1, qPrintable(QString::number(box.left())));
    // The top of the box may lie a little below the margin, so 35 to 41 points are accepted.
    QVERIFY2(box.top() >= margin - 1 && box.top() < margin + 5, qPrintable(QString::number(box.top())));
}

void TestTextPrintout::emptyTextIsOneEmptyPage()
{
    const PdfReader::Content pdf = render({ QString() });
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    // An empty item still takes the document through start and finish, so a page comes out even
    // though nothing is drawn on it.
    QCOMPARE(pdf.pageCount, 1);
    QVERIFY(pdf.words.isEmpty());
}

void TestTextPrintout::blackOnWhiteWhateverThePalette()
{
    // Yellow on purple, as a colour scheme would set the window's palette.
    QPalette purple = QApplication::palette();
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        purple.setColor(role, Qt::yellow);
    for (QPalette::ColorRole role : { QPalette::Base, QPalette::Window })
        purple.setColor(role, QColor(128, 0, 128));
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(purple);
    // Full blocks give solid areas, so even a coarse image has pixels of the pure text colour.
    const PdfReader::Content pdf = render({ QString(40, QChar(u'█')) });
    // Put back before the first check, because a failing check leaves the function and would keep
    // the purple palette for later tests.
    QApplication::setPalette(saved);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));

    const QString png = m_dir.filePath(QStringLiteral("colours"));
    // At 36 dpi a point is half a pixel, so the A4 page is only about 298 by 421 pixels. With
    // -singlefile no page number is added to the name, and the image is found as colours.png.
    QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"), { "-r", "36", "-png", "-singlefile", m_lastPdf, png }), 0);
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QHash<QRgb, int> colours;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ++colours[page.pixel(x, y)];
    QVERIFY2(colours.value(qRgb(255, 255, 255)) > page.width() * page.height() / 2, "the page is white");
    QVERIFY2(colours.value(qRgb(0, 0, 0)) > 50, "the text is black");
    // Smoothed edges may be any grey, where red, green and blue are equal. Yellow or purple from
    // the palette has unequal parts and fails.
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        QVERIFY2(qRed(it.key()) == qGreen(it.key()) && qGreen(it.key()) == qBlue(it.key()),
            qPrintable(QColor(it.key()).name()));
}

QTEST_MAIN(TestTextPrintout)
#include "tst_text_printout.moc"
