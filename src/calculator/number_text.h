// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>

namespace scribix::calculator {

// The calculator keeps its numbers as display text. These two conversions connect that
// text to arithmetic, in the decimal separator of the given locale.

// Every text the keys can build reads back: a leading minus sign, leading zeros, a
// trailing separator, and whatever numberToText writes, exponent forms and the
// infinities included. A number beyond the double range saturates to an infinity, one
// below it becomes the nearest double (possibly zero), and a text that is no number at
// all (the lone minus sign the keys can leave) reads as zero.
double textToNumber(const QString &text, const QLocale &locale);

// At most 15 significant digits, no trailing zeros or separator, no group separators,
// "0" for negative zero. Magnitudes from 1e-15 up to below 1e15 are written as plain
// decimals, others as "1E+15" or "1.5E-16"; the infinities as "inf" and "-inf", and a
// result that is no number as "nan". Digits and signs are ASCII, as on the keys; only
// the separator follows the locale.
QString numberToText(double value, const QLocale &locale);

} // namespace scribix::calculator
