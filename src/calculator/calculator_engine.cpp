// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator_engine.h"

#include "number_text.h"

#include <limits>

namespace scribix::calculator {

namespace {

// Equal to the default of State::PendingOperator; in Operator_Click it matches no arithmetic case,
// so nothing is computed.
constexpr QChar noOperator = QLatin1Char(' ');
constexpr QChar minusKey = u'-';
constexpr QChar equalsKey = u'=';
constexpr QChar percentSymbol = u'%';

} // namespace

CalculatorEngine::CalculatorEngine(const QLocale &locale)
    : m_locale(locale)
    , m_zeroText(QLatin1Char('0') + locale.decimalPoint())
    , m_negativeZeroText(QStringLiteral("-0") + locale.decimalPoint())
    , m_separatorText(locale.decimalPoint())
{
    // The other State defaults already equal what Form_Load sets, so only the display needs
    // filling here.
    m_state.display = m_zeroText;
}

double CalculatorEngine::toNumber(const Operand &operand) const
{
    if (const double *number = std::get_if<double>(&operand))
        return *number;
    return textToNumber(std::get<QString>(operand), m_locale);
}

// A captured text comes back unchanged, so after 8 / 0 the display shows "8." again rather than a
// reformatted number.
QString CalculatorEngine::toText(const Operand &operand) const
{
    if (const QString *text = std::get_if<QString>(&operand))
        return *text;
    return numberToText(std::get<double>(operand), m_locale);
}

// The count only matters as 0, 1, 2 or more; it stops at its limit instead of wrapping
// back to the values that compute.
void CalculatorEngine::countOperand()
{
    if (m_state.OperandCount < std::numeric_limits<qint16>::max())
        ++m_state.OperandCount;
}

void CalculatorEngine::Form_Load()
{
    m_state.PointEntered = false;
    m_state.OperandCount = 0;
    m_state.LastKeyKind = KeyKind::NONE;
    m_state.PendingOperator = noOperator;
    m_state.display = m_zeroText;
}

void CalculatorEngine::Cancel_Click()
{
    m_state.display = m_zeroText;
    // Form_Load leaves FirstOperand alone, so a full clear has to zero it separately.
    m_state.FirstOperand = 0.0;
    Form_Load();
}

void CalculatorEngine::CancelEntry_Click()
{
    m_state.display = m_zeroText;
    m_state.PointEntered = false;
    // The pending operator and operand count survive, so 7 + 3 CE 4 = gives 11. The next digit
    // starts a new number because the kind is no longer NUMS.
    m_state.LastKeyKind = KeyKind::CE;
}

void CalculatorEngine::Decimal_Click()
{
    if (m_state.LastKeyKind == KeyKind::NEG)
        m_state.display = m_negativeZeroText;
    else if (m_state.LastKeyKind != KeyKind::NUMS)
        m_state.display = m_zeroText;
    // A typed number already ends in the separator, so the display stays as it is and only the
    // insertion point moves: "12." then 5 becomes "12.5" instead of "125.".
    m_state.PointEntered = true;
    m_state.LastKeyKind = KeyKind::NUMS;
}

void CalculatorEngine::Number_Click(int index)
{
    const QChar digit = numberCaptions.at(std::size_t(index));
    if (m_state.LastKeyKind != KeyKind::NUMS) {
        m_state.display = m_separatorText;
        // A flag left over from the previous number would put the new digits behind the separator.
        m_state.PointEntered = false;
    }
    if (m_state.PointEntered) {
        m_state.display += digit;
    } else {
        // The typed digits stay in front of the trailing separator.
        const qsizetype separator = m_state.display.indexOf(m_separatorText);
        m_state.display = m_state.display.left(separator) + digit + m_separatorText;
    }
    // The fresh display dropped the sign, so it is put back with the first digit; the kind then
    // turns to NUMS, which keeps later digits from adding another.
    if (m_state.LastKeyKind == KeyKind::NEG)
        m_state.display.prepend(minusKey);
    m_state.LastKeyKind = KeyKind::NUMS;
}

CalculatorEngine::Outcome CalculatorEngine::Operator_Click(int index)
{
    Outcome outcome = Outcome::Done;
    const QChar symbol = operatorCaptions.at(std::size_t(index));
    const QString secondOperand = m_state.display;
    const KeyKind kindBefore = m_state.LastKeyKind;
    // Only a typed number counts as an operand, so a second operator in a row replaces the pending
    // one: 2 + X 3 = gives 6.
    if (kindBefore == KeyKind::NUMS)
        countOperand();

    switch (m_state.OperandCount) {
    case 0:
        if (symbol == minusKey && kindBefore != KeyKind::NEG) {
            m_state.display.prepend(minusKey);
            m_state.LastKeyKind = KeyKind::NEG;
        }
        break;
    case 1:
        m_state.FirstOperand = m_state.display;
        // Right after an operator, minus signs the next number instead of subtracting.
        if (symbol == minusKey && kindBefore != KeyKind::NUMS && m_state.PendingOperator != equalsKey) {
            // FirstOperand was captured above, before the display is overwritten. The pending
            // operator stays too, so 5 X - 3 = gives -15.
            m_state.display = QString(minusKey);
            m_state.LastKeyKind = KeyKind::NEG;
        }
        break;
    case 2: {
        const double first = toNumber(m_state.FirstOperand);
        const double second = textToNumber(secondOperand, m_locale);
        switch (m_state.PendingOperator.unicode()) {
        case u'+':
            m_state.FirstOperand = first + second;
            break;
        case u'-':
            m_state.FirstOperand = first - second;
            break;
        case u'X':
        case u'%':
            m_state.FirstOperand = first * second;
            break;
        case u'/':
            if (second == 0.0)
                outcome = Outcome::DivideByZero;
            else
                m_state.FirstOperand = first / second;
            break;
        case u'=':
            // A number typed after = replaces the old result: 2 + 3 = 4 + carries on from 4, not
            // 5.
            m_state.FirstOperand = second;
            break;
        default:
            break; // no operation pending
        }
        m_state.display = toText(m_state.FirstOperand);
        // The result stands as the first operand of the next step, so chains run left to right: 2
        // + 3 X 4 = gives 20.
        m_state.OperandCount = 1;
        break;
    }
    default:
        break; // past two operands only the symbol is recorded
    }

    // While a sign awaits its digits, the minus must not be recorded as the operator.
    if (m_state.LastKeyKind != KeyKind::NEG) {
        m_state.LastKeyKind = KeyKind::OPS;
        m_state.PendingOperator = symbol;
    }
    return outcome;
}

void CalculatorEngine::Percent_Click()
{
    m_state.display = numberToText(textToNumber(m_state.display, m_locale) / 100.0, m_locale);
    m_state.LastKeyKind = KeyKind::OPS;
    // Replaces the pending operator, and Operator_Click multiplies for it: 200 X 10 % turns the
    // display into 0.1, and = then gives 20.
    m_state.PendingOperator = percentSymbol;
    // Counted here because the kind is now OPS, which Operator_Click would not count.
    countOperand();
}

} // namespace scribix::calculator
