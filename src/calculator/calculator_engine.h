// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <array>
#include <variant>

namespace scribix::calculator {

// The key captions, by index in the key arrays Number and Operator. The engine works
// with the caption of the pressed key: the digit it appends, the operator it records.
inline constexpr std::array<char16_t, 10> numberCaptions
    = { u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9' };
inline constexpr std::array<char16_t, 5> operatorCaptions = { u'/', u'+', u'X', u'-', u'=' };

// The four-function calculator's entry and arithmetic, one operation per key. There is
// no number register for the typed number: the display text is the number, read back
// and converted whenever an operator needs its value.
class CalculatorEngine
{
public:
    enum class KeyKind { NUMS, OPS, NEG, NONE, CE };
    // A text when captured from the display (kept as shown, trailing separator and
    // all), a double when computed.
    using Operand = std::variant<QString, double>;

    struct State {
        QString display;
        Operand FirstOperand = 0.0;
        bool PointEntered = false;
        qint16 OperandCount = 0;
        KeyKind LastKeyKind = KeyKind::NONE;
        QChar PendingOperator = QLatin1Char(' ');
    };

    // What a key did, for the window to tell the user. A division by zero leaves the
    // first operand as it was.
    enum class Outcome { Done, DivideByZero };

    // Numbers are read and written in locale's decimal separator.
    explicit CalculatorEngine(const QLocale &locale = QLocale());

    // Resets the entry state and shows zero; FirstOperand keeps its value.
    void Form_Load();
    void Number_Click(int index);
    void Decimal_Click();
    [[nodiscard]] Outcome Operator_Click(int index);
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();

    const QString &display() const { return m_state.display; }
    const State &state() const { return m_state; }

private:
    double toNumber(const Operand &operand) const;
    QString toText(const Operand &operand) const;
    void countOperand();

    const QLocale m_locale;
    // "0.", "-0." and "." in the locale's separator.
    const QString m_zeroText;
    const QString m_negativeZeroText;
    const QString m_separatorText;
    State m_state;
};

} // namespace scribix::calculator
