// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator/calculator_engine.h"
#include "calculator/number_text.h"

#include "calculator_keys.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using scribix::calculator::CalculatorEngine;
using scribix::calculator::numberToText;
using scribix::calculator::textToNumber;
using KeyKind = CalculatorEngine::KeyKind;
using Outcome = CalculatorEngine::Outcome;

namespace {

// Presses one key named as on the keypad: a digit, ".", "+", "-", "X", "/", "=",
// "%", "C" or "CE". Returns what the key did.
Outcome press(CalculatorEngine &engine, const QString &key)
{
    // A key's position here is the operator number handed to Operator_Click: "/" is 0, "+" 1, "X"
    // 2, "-" 3 and "=" 4. Changing the order would press other operators.
    static const QString operators = QStringLiteral("/+X-=");
    if (key == QLatin1String("."))
        engine.Decimal_Click();
    else if (key == QLatin1String("%"))
        engine.Percent_Click();
    else if (key == QLatin1String("C"))
        engine.Cancel_Click();
    else if (key == QLatin1String("CE"))
        engine.CancelEntry_Click();
    else if (key.size() == 1 && key[0].isDigit())
        engine.Number_Click(key[0].digitValue());
    else if (key.size() == 1 && operators.contains(key[0]))
        return engine.Operator_Click(int(operators.indexOf(key[0])));
    else
        qFatal("unknown key %s", qPrintable(key));
    // Operator keys return their own outcome above; any other key counts as done, so a division by
    // zero can be reported by an operator key alone.
    return Outcome::Done;
}

// Presses the keys in turn and counts the divisions by zero.
int pressAll(CalculatorEngine &engine, const QString &keys)
{
    // Each comparison adds 0 or 1. Empty parts are skipped so that callers can join key strings
    // that end in a space, as the repeated "9 " in beyondTheDoubleRange_data does.
    int divisionsByZero = 0;
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        divisionsByZero += press(engine, key) == Outcome::DivideByZero;
    return divisionsByZero;
}

// One row of the table below. The keys are separated by single spaces and need exactly one display
// each: "2 + 3 = =" has five keys and "2.|2.|3.|5|5" five displays. A trailing "." marks text as
// typed or captured, while a computed result has none, so "5." and "5" are different expectations.
struct KeyRow {
    const char *name;
    const char *keys;
    const char *displays; // after each key, "|" between; "." is the locale's separator
    int divisionsByZero; // keys that report one
};

// Key sequences and the display after every key.
const KeyRow keyRows[] = {
    { "typed numbers keep a trailing separator, results do not", "1 2 + 3 =", "1.|12.|12.|3.|15", 0 },
    { "leading zeros remain", "0 5", "0.|05.", 0 },
    { "decimal entry", "2 . 5 X 4 =", "2.|2.|2.5|2.5|4.|10", 0 },
    { "a second point is ignored", "5 . 5 . 5", "5.|5.|5.5|5.5|5.55", 0 },
    { "a minus key first signs the number", "- 5 + 2 =", "-0.|-5.|-5.|2.|-3", 0 },
    { "minus after an operator signs the next number", "5 X - 3 =", "5.|5.|-|-3.|-15", 0 },
    { "minus after addition signs the next number", "5 + - 3 =", "5.|5.|-|-3.|2", 0 },
    { "point after the lone minus sign", "5 X - . 5 =", "5.|5.|-|-0.|-0.5|-2.5", 0 },
    { "chaining computes at each operator", "2 + 3 + 4 =", "2.|2.|3.|5|4.|9", 0 },
    { "equals does not repeat", "2 + 3 = =", "2.|2.|3.|5|5", 0 },
    { "minus after equals subtracts", "2 + 3 = - 1 =", "2.|2.|3.|5|5|1.|4", 0 },
    { "equals with one operand only captures it", "9 = + 1 =", "9.|9.|9.|1.|10", 0 },
    { "percent of the first operand", "2 0 0 + 1 0 % =", "2.|20.|200.|200.|1.|10.|0.1|20", 0 },
    { "percent alone, then addition", "5 % + 2 =", "5.|0.05|0.05|2.|2.05", 0 },
    { "percent after C multiplies by the zeroed first operand", "C 5 % 2 +", "0.|5.|0.05|2.|0", 0 },
    { "divide by zero keeps the first operand as typed", "5 / 0 =", "5.|5.|0.|5.", 1 },
    { "the calculation goes on after divide by zero", "5 / 0 + 2 =", "5.|5.|0.|5.|2.|7", 1 },
    { "CE clears only the entry", "5 + 3 CE 4 =", "5.|5.|3.|0.|4.|9", 0 },
    { "an operator right after CE drops the addition", "5 + 3 CE =", "5.|5.|3.|0.|0.", 0 },
    { "15 significant digits", "1 / 3 =", "1.|1.|3.|0.333333333333333", 0 },
    { "after equals the next operation starts from the shown value",
        "1 / 3 = X 3 =", "1.|1.|3.|0.333333333333333|0.333333333333333|3.|0.999999999999999", 0 },
    { "chained operators keep the full double", "1 / 3 X 3 =", "1.|1.|3.|0.333333333333333|3.|1", 0 },
    { "after three percent presses operators compute nothing until C",
        "5 0 0 % % % + 2 =", "5.|50.|500.|5|0.05|0.0005|0.0005|2.|2.", 0 },
    { "a second minus before the number changes nothing", "- - 5 =", "-0.|-0.|-5.|-5.", 0 },
    { "an operator before any number only records itself", "+ 5 =", "0.|5.|5.", 0 },
    // Further edges.
    { "a digit right after a result starts a new number", "1 2 + 3 = 7", "1.|12.|12.|3.|15|7.", 0 },
    { "C mid-operation clears the pending addition and the first operand", "5 + 3 C 4 =", "5.|5.|3.|0.|4.|4.", 0 },
    { "a point right after a result starts a new number", "2 X 3 = . 5", "2.|2.|3.|6|0.|0.5", 0 },
    { "dividing by a signed zero is caught", "5 / - 0 =", "5.|5.|-|-0.|5.", 1 },
    { "dividing by a run of zeros is caught", "5 / 0 0 0 . 0 =", "5.|5.|0.|00.|000.|000.|000.0|5.", 1 },
    { "a computed first operand survives divide by zero", "1 / 4 / 0 =", "1.|1.|4.|0.25|0.|0.25", 1 },
    { "divide by zero after equals shows the captured text", "8 = / 0 =", "8.|8.|8.|0.|8.", 1 },
    { "the lone minus sign as first operand counts as zero", "5 + - = 3 =", "5.|5.|-|-|-3.|-3", 0 },
    { "percent of the lone minus sign is zero", "5 + - %", "5.|5.|-|0", 0 },
    { "a negative result has a leading minus", "2 - 5 =", "2.|2.|5.|-3", 0 },
    { "a result that rounds to zero shows 0", "1 - 1 =", "1.|1.|1.|0", 0 },
    { "negative zero shows 0", "- 0 X 5 =", "-0.|-0.|-0.|5.|0", 0 },
    { "a large result switches to the exponent form", "9 9 9 9 9 9 9 9 X 9 9 9 9 9 9 9 9 =",
        "9.|99.|999.|9999.|99999.|999999.|9999999.|99999999.|99999999.|9.|99.|999.|9999.|99999.|999999.|9999999.|"
        "99999999.|9.9999998E+15",
        0 },
    { "a tiny result switches to the exponent form", "1 % % % % % % % %",
        "1.|0.01|0.0001|0.000001|0.00000001|0.0000000001|0.000000000001|0.00000000000001|1E-16", 0 },
};

} // namespace

// Drives the calculator engine without a window, by key presses, and compares its display, its
// state and the outcome each key returns. Table rows give exact displays for short key sequences,
// other tests look into the state after a division by zero, a reload or very many keys, and the
// conversions between numbers and text are tested on their own. Two tests use random input with
// fixed seeds, so that a failure can be repeated. Each test that presses keys makes its own engine
// and calls Form_Load before the first key.
class TestCalculatorEngine : public QObject
{
    Q_OBJECT
private slots:
    void keySequences_data();
    void keySequences();
    void divideByZeroIsAnOutcome();
    void loadKeepsOnlyTheFirstOperand();
    void operandCountStopsAtItsLimit();
    void beyondTheDoubleRange_data();
    void beyondTheDoubleRange();
    void numberToText_data();
    void numberToText();
    void textToNumber_data();
    void textToNumber();
    void writtenNumbersReadBack_data();
    void writtenNumbersReadBack();
    void millionRandomKeys();
};

void TestCalculatorEngine::keySequences_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("displays");
    QTest::addColumn<int>("divisionsByZero");
    // Every row runs under both locales. The second has a comma as its decimal separator, which
    // shows that no part of the engine depends on a point.
    for (const char *locale : { "C", "de_DE" }) {
        const QString separator = QLocale(QString::fromLatin1(locale)).decimalPoint();
        for (const KeyRow &row : keyRows) {
            // The table writes "." in displays, and it is replaced by the locale's separator:
            // "2.5" becomes "2,5" for de_DE. The keys are left alone, since "." there names the
            // key and not a character on the display.
            QStringList displays = QString::fromLatin1(row.displays).split(QLatin1Char('|'));
            for (QString &display : displays)
                display.replace(QLatin1Char('.'), separator);
            QTest::addRow("%s: %s", locale, row.name)
                << QString::fromLatin1(locale) << QString::fromLatin1(row.keys) << displays << row.divisionsByZero;
        }
    }
}

// Records the display after every key, not just the last one, so a wrong intermediate state shows
// even where the result is right. The row for 200 + 10 % is an example: the percent key shows 0.1,
// and "=" then gives 20, which is 200 times 0.1.
void TestCalculatorEngine::keySequences()
{
    QFETCH(QString, locale);
    QFETCH(QString, keys);
    QFETCH(QStringList, displays);
    QFETCH(int, divisionsByZero);
    CalculatorEngine engine { QLocale(locale) };
    engine.Form_Load();
    // Empty parts are kept here, unlike in pressAll, so a doubled space in a row makes the two
    // lists differ in length and fails the next check before any key is pressed.
    const QStringList pressed = keys.split(QLatin1Char(' '));
    QCOMPARE(pressed.size(), displays.size());
    QStringList seen;
    int reported = 0;
    for (const QString &key : pressed) {
        reported += press(engine, key) == Outcome::DivideByZero;
        seen << engine.display();
    }
    // The lists are compared as a whole once all keys are pressed, so the failure message gives
    // the index of the first key whose display differs.
    QCOMPARE(seen, displays);
    QCOMPARE(reported, divisionsByZero);
}

// The engine tells of a division by zero through its return value and stays usable. The four keys
// up to the divisor must report nothing; it is "=" that divides.
void TestCalculatorEngine::divideByZeroIsAnOutcome()
{
    CalculatorEngine engine;
    engine.Form_Load();
    QCOMPARE(pressAll(engine, QStringLiteral("7 . / 0")), 0);
    QCOMPARE(press(engine, QStringLiteral("=")), Outcome::DivideByZero);
    QCOMPARE(engine.display(), QStringLiteral("7."));
    // The operand typed first still counts as captured and the key that failed is now the pending
    // operator, so the calculation can go on: in the table, 5 / 0 + 2 = ends at 7.
    QCOMPARE(engine.state().OperandCount, qint16(1));
    QCOMPARE(engine.state().PendingOperator, QLatin1Char('='));
    // std::get throws if the variant holds the other type, so this also checks that the operand is
    // still the typed text, with its separator, and not a converted double.
    QCOMPARE(std::get<QString>(engine.state().FirstOperand), QStringLiteral("7."));
}

// Form_Load resets the entry, the pending operator and the count but leaves the first operand in
// place; the C key resets the operand too. The test first brings the engine into the middle of an
// addition, so that there is something to reset.
void TestCalculatorEngine::loadKeepsOnlyTheFirstOperand()
{
    CalculatorEngine engine;
    engine.Form_Load();
    pressAll(engine, QStringLiteral("6 X 7 = + 5 ."));
    // The product was shown as text by "=" and captured from there by "+", which is why the
    // variant holds the string "42" and not a double.
    QCOMPARE(std::get<QString>(engine.state().FirstOperand), QStringLiteral("42"));
    engine.Form_Load();
    const CalculatorEngine::State &state = engine.state();
    QCOMPARE(state.display, QStringLiteral("0."));
    QCOMPARE(state.PendingOperator, QLatin1Char(' '));
    QCOMPARE(state.OperandCount, qint16(0));
    QCOMPARE(state.LastKeyKind, KeyKind::NONE);
    QVERIFY(!state.PointEntered);
    QCOMPARE(std::get<QString>(state.FirstOperand), QStringLiteral("42"));
    // The pending addition is gone: the next operator only captures the new number.
    pressAll(engine, QStringLiteral("3 ="));
    // The trailing separator tells that this is the typed text. Had the addition survived the
    // reload, 42 + 3 would show 45.
    QCOMPARE(engine.display(), QStringLiteral("3."));

    pressAll(engine, QStringLiteral("C"));
    // After C the operand is a number, not text: std::get<double> would throw if the captured "42"
    // were still there.
    QCOMPARE(std::get<double>(engine.state().FirstOperand), 0.0);
    QCOMPARE(engine.state().LastKeyKind, KeyKind::NONE);
}

// The operand count is a 16-bit integer that must stop at 32767. The first loop, with 40000
// presses, goes beyond that limit; the second checks that the count stays there under further
// operators.
void TestCalculatorEngine::operandCountStopsAtItsLimit()
{
    CalculatorEngine engine;
    engine.Form_Load();
    for (int i = 0; i < 40000; ++i)
        engine.Percent_Click();
    // Each percent press raises the count, and it must stay at the maximum for the thousands of
    // presses after reaching it.
    QCOMPARE(engine.state().OperandCount, std::numeric_limits<qint16>::max());
    // A wrapped count would come round to 1 and 2 and start computing again.
    for (int i = 0; i < 70000; ++i)
        pressAll(engine, QStringLiteral("4 +"));
    QCOMPARE(engine.state().OperandCount, std::numeric_limits<qint16>::max());
    // With the count at its limit operators compute nothing, so the last 4 typed still stands as
    // text. An addition would have shown a sum without the separator.
    QCOMPARE(engine.display(), QStringLiteral("4."));
    // C brings the count back to zero, after which the engine computes again: the display is "4"
    // without a separator, a result and not an entry.
    pressAll(engine, QStringLiteral("C 2 + 2 ="));
    QCOMPARE(engine.display(), QStringLiteral("4"));
}

void TestCalculatorEngine::beyondTheDoubleRange_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    // 200 nines are close to 1e200, which a double can hold, but their product is near 1e400,
    // beyond the limit of about 1.8e308. 400 nines are too large already as a single number. The
    // space at the end of each repetition lets the strings be joined directly.
    const QString nines = QStringLiteral("9 ").repeated(200);
    const QString huge = QStringLiteral("9 ").repeated(400);
    QTest::newRow("an overflowing product shows inf") << nines + "X " + nines + "="
                                                      << "inf";
    QTest::newRow("inf goes on as a number") << nines + "X " + nines + "= + 1 ="
                                             << "inf";
    QTest::newRow("a negative overflow shows -inf") << "- " + nines + "X " + nines + "="
                                                    << "-inf";
    // The first operand is inf from the product, and the 400 nines are read as inf when the
    // subtraction needs them, so the result is inf - inf, which is nan.
    QTest::newRow("inf minus inf is no number") << nines + "X " + nines + "= - " + huge + "="
                                                << "nan";
    QTest::newRow("a digit after inf starts afresh") << nines + "X " + nines + "= 7"
                                                     << "7.";
    QTest::newRow("C after inf clears") << nines + "X " + nines + "= C"
                                        << "0.";
    QTest::newRow("a typed number too long for a double saturates") << huge + "+ 1 ="
                                                                    << "inf";
    // With one operand "=" just captures it, so nothing is converted and all 400 digits stay on
    // the display.
    QTest::newRow("a too long number keeps its text until computed") << huge + "=" << QString(400, '9') + '.';
    QTest::newRow("percent of a too long number") << "- " + huge + "%"
                                                  << "-inf";
    // Each percent press divides by 100, so 170 of them lead to 1e-340. The smallest positive
    // double is about 4.9e-324, and the value reaches zero on the way.
    QTest::newRow("an underflowing quotient becomes zero") << "1 " + QStringLiteral("% ").repeated(170) << "0";
}

void TestCalculatorEngine::beyondTheDoubleRange()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    CalculatorEngine engine;
    engine.Form_Load();
    // Overflow, nan and underflow are ordinary results, so none of these sequences may report a
    // division by zero.
    QCOMPARE(pressAll(engine, keys), 0);
    QCOMPARE(engine.display(), display);
}

// The rows sit on both sides of the limits between plain and exponent form. Values from 1e-15 up
// to 15 whole digits are written plainly, those outside with an exponent, and always with at most
// 15 significant digits and no group separators.
void TestCalculatorEngine::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 5.0 << "C"
                             << "5";
    QTest::newRow("no trailing zeros") << 0.1 << "C"
                                       << "0.1";
    QTest::newRow("15 significant digits") << 2.0 / 3.0 << "C"
                                           << "0.666666666666667";
    // The sum is 0.30000000000000004 as a double; the digit that differs lies beyond the 15th and
    // is rounded away.
    QTest::newRow("rounding error hidden") << 0.1 + 0.2 << "C"
                                           << "0.3";
    QTest::newRow("negative") << -2.5 << "C"
                              << "-2.5";
    QTest::newRow("negative zero") << -0.0 << "C"
                                   << "0";
    QTest::newRow("no group separator") << 12345.5 << "de_DE"
                                        << "12345,5";
    QTest::newRow("largest plain number") << 999999999999999.0 << "C"
                                          << "999999999999999";
    // The form must be chosen after rounding: this value is below 1e15, but rounded to 15 digits
    // it becomes 1e15 and would need 16 digits in plain form.
    QTest::newRow("rounding up reaches the exponent form") << 999999999999999.5 << "C"
                                                           << "1E+15";
    QTest::newRow("1e15") << 1e15 << "C"
                          << "1E+15";
    QTest::newRow("large, rounded") << 123456789012345678.0 << "C"
                                    << "1.23456789012346E+17";
    QTest::newRow("three-digit exponent") << -1e300 << "C"
                                          << "-1E+300";
    QTest::newRow("small numbers stay plain") << 5e-5 << "C"
                                              << "0.00005";
    QTest::newRow("smallest plain number") << 1e-15 << "C"
                                           << "0.000000000000001";
    QTest::newRow("small with digits") << 1.25e-15 << "de_DE"
                                       << "0,00000000000000125";
    QTest::newRow("below 1e-15") << 1.5e-16 << "C"
                                 << "1.5E-16";
    QTest::newRow("below 1e-15 in de_DE") << 1.5e-16 << "de_DE"
                                          << "1,5E-16";
    // The literal stands for the smallest positive double, whose exact value begins
    // 4.94065645841247, so the text differs from the source.
    QTest::newRow("denormal") << 5e-324 << "C"
                              << "4.94065645841247E-324";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "C"
                              << "inf";
    QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << "de_DE"
                                       << "-inf";
    QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << "C"
                               << "nan";
}

void TestCalculatorEngine::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // The name is written in full because inside this class the test slot of the same name hides
    // the function.
    QCOMPARE(scribix::calculator::numberToText(value, QLocale(locale)), text);
}

void TestCalculatorEngine::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("trailing separator") << "12."
                                        << "C" << 12.0;
    QTest::newRow("trailing separator in de_DE") << "12,"
                                                 << "de_DE" << 12.0;
    QTest::newRow("leading zeros") << "05."
                                   << "C" << 5.0;
    QTest::newRow("negative") << "-3.25"
                              << "C" << -3.25;
    // Zero and negative zero compare as equal, so this row checks the value and not the sign.
    QTest::newRow("negative zero") << "-0,"
                                   << "de_DE" << 0.0;
    // With a comma as the separator this text is no number, and it must read as zero instead of
    // 1.5 or 15.
    QTest::newRow("point is no separator in de_DE") << "1.5"
                                                    << "de_DE" << 0.0;
    QTest::newRow("the lone minus sign reads as zero") << "-"
                                                       << "C" << 0.0;
    QTest::newRow("exponent form") << "1.5E-16"
                                   << "C" << 1.5e-16;
    QTest::newRow("exponent form in de_DE") << "1,5E+20"
                                            << "de_DE" << 1.5e20;
    QTest::newRow("infinity") << "inf"
                              << "C" << inf;
    QTest::newRow("negative infinity") << "-inf"
                                       << "de_DE" << -inf;
    // A number too large for a double must become infinity with its sign, and must not fall back
    // to zero as text that is no number does.
    QTest::newRow("overflow saturates") << QString(400, QLatin1Char('9')) + '.' << "C" << inf;
    QTest::newRow("negative overflow saturates") << '-' + QString(400, QLatin1Char('9')) + ',' << "de_DE" << -inf;
    QTest::newRow("underflow becomes zero") << "0." + QString(400, QLatin1Char('0')) + '1' << "C" << 0.0;
}

void TestCalculatorEngine::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(double, value);
    QCOMPARE(scribix::calculator::textToNumber(text, QLocale(locale)), value);
}

void TestCalculatorEngine::writtenNumbersReadBack_data()
{
    QTest::addColumn<QString>("locale");
    // The text is written and read with the same locale, so the separator, the minus sign and the
    // digits that numberToText puts out must be ones textToNumber understands.
    for (const char *locale : { "C", "de_DE", "fr_FR", "sv_SE", "ar_EG" })
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// Turns random doubles into text and back. The seed is fixed, so a failing value comes up again in
// the next run.
void TestCalculatorEngine::writtenNumbersReadBack()
{
    QFETCH(QString, locale);
    const QLocale l(locale);
    QRandomGenerator random(20240501);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes across the whole double range, both signs.
        const double mantissa = random.generateDouble() * 2 - 1;
        // The upper bound is excluded, so the exponent is at most 1023 and the value stays finite.
        // At the low end the result may be a denormal or round to zero.
        const double value = std::ldexp(mantissa, random.bounded(-1070, 1024));
        const QString text = scribix::calculator::numberToText(value, l);
        const double back = scribix::calculator::textToNumber(text, l);
        // The text holds 15 significant digits: it reads back to the same text.
        QCOMPARE(scribix::calculator::numberToText(back, l), text);
        // Rounding to 15 digits moves a value by at most about 5e-15 of its size, which is within
        // the 1e-14 allowed. For the very smallest denormals the allowance itself underflows to
        // zero, so those must read back exactly.
        if (value != 0)
            QVERIFY2(std::fabs(back - value) <= std::fabs(value) * 1e-14, qPrintable(text));
    }
}

// Checks rules that must hold after any key in any order, instead of particular results. The
// engine uses a comma as its separator, which the patterns below expect.
void TestCalculatorEngine::millionRandomKeys()
{
    CalculatorEngine engine { QLocale(QStringLiteral("de_DE")) };
    engine.Form_Load();
    // What the keys can build while a number is being typed.
    const QRegularExpression typedNumber(QStringLiteral("^-?[0-9]+,[0-9]*$"));
    QRandomGenerator random(7031);
    for (int i = 0; i < 1000000; ++i) {
        const int key = int(random.bounded(calculatorKeyCount));
        const Outcome outcome = pressKey(engine, key);

        const CalculatorEngine::State &state = engine.state();
        // A count that ran past the 16-bit limit would turn negative and show up here.
        QVERIFY(state.OperandCount >= 0);
        // While digits are being typed the display has at least one digit before the comma, and
        // the comma is there from the first digit on: "5," and "-0,5" fit, "5" and ",5" do not.
        if (state.LastKeyKind == KeyKind::NUMS && !typedNumber.match(state.display).hasMatch())
            QFAIL(qPrintable(QStringLiteral("key %1: typed number %2").arg(i).arg(state.display)));
        // A minus key that signs the next number leaves one of two texts: the lone "-" after an
        // operator, or "-0," before any number, as the rows "5 X - 3 =" and "- 5 + 2 =" show.
        if (state.LastKeyKind == KeyKind::NEG && state.display != QLatin1String("-")
            && state.display != QLatin1String("-0,"))
            QFAIL(qPrintable(QStringLiteral("key %1: sign %2").arg(i).arg(state.display)));
        // Keys 10 to 14 are the operators, "=" among them, and no digit, point, percent or
        // clearing key may report a division.
        if (outcome == Outcome::DivideByZero && (key < 10 || key > 14))
            QFAIL(qPrintable(QStringLiteral("key %1: %2 reports a division by zero").arg(i).arg(key)));
    }
}

// The engine needs no window, so the test runs with a plain QCoreApplication and without a
// display.
QTEST_GUILESS_MAIN(TestCalculatorEngine)
#include "tst_calculator_engine.moc"
