// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_calc.h"

#include "desktop/colors.h"
#include "platform/message_box.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace scribix::calculator {

using platform::twips;
using platform::twipsRect;

enum class Key { Number, Operator, Decimal, Percent, Cancel, CancelEntry };

struct KeyDesign {
    Key key;
    int index; // in the Number or Operator array
    int left; // twips
    int top;
};

namespace {

constexpr int clientLeft = 2580;
constexpr int clientTop = 1410;
constexpr int clientWidth = 3270;
constexpr int clientHeight = 2970;
constexpr QRect readoutRect = twipsRect(120, 105, 3000, 375);
constexpr int keySize = 480;
constexpr int zeroKeyWidth = 1080;
// By index in the Operator array, as operatorCaptions.
const std::array<QString, 5> operatorNames = { QStringLiteral("divide"), QStringLiteral("plus"),
    QStringLiteral("multiply"), QStringLiteral("minus"), QStringLiteral("equals") };

// The keypad in tab order; the "0" key, first, holds the focus when the window opens.
// clang-format off
constexpr KeyDesign keypad[] = {
    {Key::Number, 0, 120, 2400},   {Key::Number, 1, 120, 1800},   {Key::Number, 2, 720, 1800},
    {Key::Number, 3, 1320, 1800},  {Key::Number, 4, 120, 1200},   {Key::Number, 5, 720, 1200},
    {Key::Number, 6, 1320, 1200},  {Key::Number, 7, 120, 600},    {Key::Number, 8, 720, 600},
    {Key::Number, 9, 1320, 600},   {Key::Cancel, 0, 2040, 600},   {Key::CancelEntry, 0, 2640, 600},
    {Key::Operator, 1, 2040, 1200}, {Key::Operator, 3, 2640, 1200}, {Key::Operator, 2, 2040, 1800},
    {Key::Operator, 0, 2640, 1800}, {Key::Operator, 4, 2040, 2400}, {Key::Percent, 0, 2640, 2400},
    {Key::Decimal, 0, 1320, 2400},
};
// clang-format on

// The display has no length limit. A number wider than the label shows its right end,
// where the newest digits are, behind an ellipsis; the label's text (and so its
// accessible description) stays the whole number.
class DisplayLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRectF area = contentsRect();
        const QFontMetricsF metrics(font());
        const QString shown = metrics.elidedText(text(), Qt::ElideLeft, area.width());
        // Right-aligned to the exact sub-pixel, so that a digit keeps its place however
        // many digits come to stand before it.
        const QPointF baseline(area.right() - metrics.horizontalAdvance(shown),
            area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(baseline, shown);
    }
};

QFont designFont(const QString &family, qreal pointSize)
{
    // Families the desktop lacks fall back to its ordinary sans-serif face.
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

} // namespace

frmcalc::frmcalc(const platform::Desktop &desktop, const QIcon &icon)
    : platform::Form(desktop.forms)
    , m_messageBox(desktop.messageBox)
    , m_icon(icon)
{
}

frmcalc::~frmcalc()
{
    Form_Terminate();
}

QLabel &frmcalc::Readout()
{
    load();
    return *m_Readout;
}

void frmcalc::showModeless()
{
    show();
    window()->raise();
    window()->activateWindow();
}

QPushButton *frmcalc::addKey(QWidget *window, const KeyDesign &design)
{
    const auto i = std::size_t(design.index);
    QString name;
    QString caption;
    // What a screen reader says: the signs alone would be read as letters and marks.
    QString spoken;
    QPushButton **control = nullptr;
    void (frmcalc::*handler)() = nullptr;
    switch (design.key) {
    case Key::Number:
        name = QStringLiteral("Number(%1)").arg(i);
        caption = QChar(numberCaptions.at(i));
        control = &m_Number.at(i);
        break;
    case Key::Operator:
        name = QStringLiteral("Operator(%1)").arg(i);
        caption = QChar(operatorCaptions.at(i));
        spoken = operatorNames.at(i);
        control = &m_Operator.at(i);
        break;
    case Key::Decimal:
        name = QStringLiteral("Decimal");
        caption = QStringLiteral(".");
        spoken = QStringLiteral("decimal point");
        control = &m_Decimal;
        handler = &frmcalc::Decimal_Click;
        break;
    case Key::Percent:
        name = QStringLiteral("Percent");
        caption = QStringLiteral("%");
        spoken = QStringLiteral("percent");
        control = &m_Percent;
        handler = &frmcalc::Percent_Click;
        break;
    case Key::Cancel:
        name = QStringLiteral("Cancel");
        caption = QStringLiteral("C");
        spoken = QStringLiteral("clear");
        control = &m_Cancel;
        handler = &frmcalc::Cancel_Click;
        break;
    case Key::CancelEntry:
        name = QStringLiteral("CancelEntry");
        caption = QStringLiteral("CE");
        spoken = QStringLiteral("clear entry");
        control = &m_CancelEntry;
        handler = &frmcalc::CancelEntry_Click;
        break;
    }
    auto *button = new QPushButton(caption, window);
    button->setObjectName(name);
    if (!spoken.isEmpty())
        button->setAccessibleName(spoken);
    const bool wide = design.key == Key::Number && design.index == 0;
    button->setGeometry(twipsRect(design.left, design.top, wide ? zeroKeyWidth : keySize, keySize));
    // Enter activates the focused key as Space does.
    button->setAutoDefault(true);
    if (design.key == Key::Number)
        connect(button, &QPushButton::clicked, this, [this, index = design.index] { Number_Click(index); });
    else if (design.key == Key::Operator)
        connect(button, &QPushButton::clicked, this, [this, index = design.index] { Operator_Click(index); });
    else
        connect(button, &QPushButton::clicked, this, handler);
    *control = button;
    return button;
}

QWidget *frmcalc::createWindow()
{
    auto *window
        = new QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("frmcalc"));
    window->setWindowTitle(QStringLiteral("Tallymax"));
    window->setWindowIcon(m_icon);
    window->setFont(designFont(QStringLiteral("System"), 9.75));
    window->setFixedSize(twips(clientWidth), twips(clientHeight));
    // The design places the client area, not the frame, on the screen.
    QPoint screenOrigin;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        screenOrigin = screen->geometry().topLeft();
    window->setGeometry(twipsRect(clientLeft, clientTop, clientWidth, clientHeight).translated(screenOrigin));

    m_Readout = new DisplayLabel(window);
    m_Readout->setObjectName(QStringLiteral("Readout"));
    // Named for what it is; the number it shows is its description.
    m_Readout->setAccessibleName(QStringLiteral("Display"));
    m_Readout->setGeometry(readoutRect);
    m_Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Readout->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    platform::setBackColor(*m_Readout, Qt::white);
    platform::setForeColor(*m_Readout, Qt::black);

    QPushButton *previous = nullptr;
    for (const KeyDesign &design : keypad) {
        QPushButton *key = addKey(window, design);
        if (previous)
            QWidget::setTabOrder(previous, key);
        previous = key;
    }
    m_Number[0]->setFocus();
    return window;
}

void frmcalc::releaseControls()
{
    m_Readout = nullptr;
    m_Number.fill(nullptr);
    m_Operator.fill(nullptr);
    m_Decimal = nullptr;
    m_Percent = nullptr;
    m_Cancel = nullptr;
    m_CancelEntry = nullptr;
}

void frmcalc::showDisplay()
{
    m_Readout->setText(m_engine.display());
    m_Readout->setAccessibleDescription(m_Readout->text());
}

void frmcalc::Form_Load()
{
    m_engine.Form_Load();
    showDisplay();
}

void frmcalc::Form_Unload(bool &cancel)
{
    Q_UNUSED(cancel)
    emit uncheckViewCalc();
}

void frmcalc::Form_Terminate()
{
    emit uncheckViewCalc();
}

void frmcalc::Number_Click(int index)
{
    m_engine.Number_Click(index);
    showDisplay();
}

void frmcalc::Operator_Click(int index)
{
    // The box comes up over the display as it was before the key.
    if (m_engine.Operator_Click(index) == CalculatorEngine::Outcome::DivideByZero)
        m_messageBox.show(QStringLiteral("Can't divide by zero"), platform::MessageBox::Buttons::Ok,
            platform::MessageBox::Icon::Exclamation, QStringLiteral("Calculator"));
    showDisplay();
}

void frmcalc::Decimal_Click()
{
    m_engine.Decimal_Click();
    showDisplay();
}

void frmcalc::Percent_Click()
{
    m_engine.Percent_Click();
    showDisplay();
}

void frmcalc::Cancel_Click()
{
    m_engine.Cancel_Click();
    showDisplay();
}

void frmcalc::CancelEntry_Click()
{
    m_engine.CancelEntry_Click();
    showDisplay();
}

} // namespace scribix::calculator
