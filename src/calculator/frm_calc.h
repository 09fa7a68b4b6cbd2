// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "calculator/calculator_engine.h"
#include "desktop/form.h"
#include "platform/desktop.h"

#include <QIcon>

#include <array>

class QLabel;
class QPushButton;

namespace scribix::calculator {

struct KeyDesign;

// The calculator window "Tallymax": the display Readout and nineteen keys. One instance
// lives for the whole run; closing the window only unloads it, and the arithmetic's
// first operand survives until the instance goes.
class frmcalc final : public platform::Form
{
    Q_OBJECT
public:
    frmcalc(const platform::Desktop &desktop, const QIcon &icon);
    ~frmcalc() override;

    // Like any reference to one of its controls, this loads the window (hidden) when it
    // is not loaded.
    QLabel &Readout();

    // Shows the window modeless without an owner; one already on screen comes to the
    // front with its state unchanged.
    void showModeless();

    // Controls; valid while the window is loaded.
    QPushButton *Number(int index) const { return m_Number.at(std::size_t(index)); }
    QPushButton *Operator(int index) const { return m_Operator.at(std::size_t(index)); }
    QPushButton *Decimal() const { return m_Decimal; }
    QPushButton *Percent() const { return m_Percent; }
    QPushButton *Cancel() const { return m_Cancel; }
    QPushButton *CancelEntry() const { return m_CancelEntry; }

    const CalculatorEngine &engine() const { return m_engine; }

signals:
    // The calculator has unloaded or its instance is going: the main window's
    // Calculator item must not show a check mark.
    void uncheckViewCalc();

protected:
    QWidget *createWindow() override;
    void releaseControls() override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    void Number_Click(int index);
    void Operator_Click(int index);
    void Decimal_Click();
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void Form_Terminate();
    void showDisplay();
    QPushButton *addKey(QWidget *window, const KeyDesign &design);

    platform::MessageBox &m_messageBox;
    CalculatorEngine m_engine;
    const QIcon m_icon;
    QLabel *m_Readout = nullptr;
    std::array<QPushButton *, 10> m_Number {};
    std::array<QPushButton *, 5> m_Operator {};
    QPushButton *m_Decimal = nullptr;
    QPushButton *m_Percent = nullptr;
    QPushButton *m_Cancel = nullptr;
    QPushButton *m_CancelEntry = nullptr;
};

} // namespace scribix::calculator
