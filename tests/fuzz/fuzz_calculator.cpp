// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: bytes as key presses on the calculator engine, in a locale with a
// decimal point and in one with a decimal comma. After every key the display is not
// empty, OperandCount is never negative, only an operator key reports a division by
// zero, and the display's number, written back as text, reads as the same number.
#include "calculator/calculator_engine.h"
#include "calculator/number_text.h"

#include "calculator_keys.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using scribix::calculator::CalculatorEngine;
using scribix::calculator::numberToText;
using scribix::calculator::textToNumber;

namespace {

[[noreturn]] void fail(const char *what, const CalculatorEngine &engine, int key)
{
    qFatal("after key %d: %s; display \"%s\", OperandCount %d", key, what, qPrintable(engine.display()),
        int(engine.state().OperandCount));
}

// The same number to the 15 significant digits that the display keeps.
bool sameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::abs(a - b) <= 1e-14 * std::max(std::abs(a), std::abs(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QLocale locales[] = { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) };
    const QLocale &locale = locales[data[0] & 1];
    CalculatorEngine engine(locale);
    engine.Form_Load();
    for (size_t i = 1; i < size; ++i) {
        // The nineteen keys, and now and then the window closed and opened again.
        const int key = data[i] % (calculatorKeyCount + 1);
        CalculatorEngine::Outcome outcome = CalculatorEngine::Outcome::Done;
        if (key < calculatorKeyCount)
            outcome = pressKey(engine, key);
        else
            engine.Form_Load();

        if (engine.display().isEmpty())
            fail("the display is empty", engine, key);
        if (engine.state().OperandCount < 0)
            fail("OperandCount is negative", engine, key);
        if (outcome == CalculatorEngine::Outcome::DivideByZero && (key < 10 || key > 14))
            fail("a division by zero from a key that divides nothing", engine, key);
        const double shown = textToNumber(engine.display(), locale);
        const QString written = numberToText(shown, locale);
        if (!sameNumber(textToNumber(written, locale), shown))
            fail("the display's number does not read back", engine, key);
    }
    return 0;
}
