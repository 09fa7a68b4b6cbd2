// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_text.h"

#include <cmath>

namespace scribix::calculator {

namespace {

constexpr int significantDigits = 15;
// Plain decimals are written for decimal exponents in [minPlainExponent, maxPlainExponent].
constexpr int minPlainExponent = -15;
constexpr int maxPlainExponent = 14;

} // namespace

double textToNumber(const QString &text, const QLocale &locale)
{
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    // Qt gives an infinity of the right sign for an overflow, and zero for an underflow
    // and for a text that is no number: all three are what the calculator wants.
    return strict.toDouble(text);
}

QString numberToText(double value, const QLocale &locale)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Round once to 15 significant digits and take the exponent of the rounded value,
    // so that 999999999999999.5 becomes 1E+15 rather than a sixteen-digit integer.
    // QString::number ignores the locale: "d.dddddddddddddde+XX".
    const QString scientific = QString::number(std::fabs(value), 'e', significantDigits - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString integerPart;
    QString fraction;
    QString exponentPart;
    if (exponent >= 0 && exponent <= maxPlainExponent) {
        digits = digits.leftJustified(exponent + 1, QLatin1Char('0'));
        integerPart = digits.left(exponent + 1);
        fraction = digits.mid(exponent + 1);
    } else if (exponent < 0 && exponent >= minPlainExponent) {
        integerPart = QStringLiteral("0");
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        integerPart = digits.left(1);
        fraction = digits.mid(1);
        exponentPart = QStringLiteral("E%1%2")
                           .arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }

    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += integerPart;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text + exponentPart;
}

} // namespace scribix::calculator
