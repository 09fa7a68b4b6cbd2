// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "calculator/calculator_engine.h"

// The calculator's nineteen keys by one number, for tests that press them at random:
// 0 to 9 the digits, 10 to 14 the operators "/", "+", "X", "-", "=", then the point,
// percent, C and CE. Returns what the key did.
constexpr int calculatorKeyCount = 19;

inline scribix::calculator::CalculatorEngine::Outcome pressKey(scribix::calculator::CalculatorEngine &engine, int key)
{
    if (key < 10)
        engine.Number_Click(key);
    else if (key < 15)
        return engine.Operator_Click(key - 10);
    else if (key == 15)
        engine.Decimal_Click();
    else if (key == 16)
        engine.Percent_Click();
    else if (key == 17)
        engine.Cancel_Click();
    else
        engine.CancelEntry_Click();
    return scribix::calculator::CalculatorEngine::Outcome::Done;
}
