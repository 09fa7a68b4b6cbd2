#include "frm_calc.h"

#include "platform/colors.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace scribix::calculator {

using platform::twips;
using platform::twipsRect;

namespace {

constexpr int clientLeft = 2580;
constexpr int clientTop = 1410;
constexpr int clientWidth = 3270;
constexpr int clientHeight = 2970;
constexpr QRect readoutRect = twipsRect(120, 105, 3000, 375);
constexpr int keySize = 480;
constexpr int zeroKeyWidth = 1080;

struct KeyPlace {
    int left;
    int top;
};

// Design positions in twips, by key index.
constexpr std::array<KeyPlace, 10> numberPlaces = {{{120, 2400},
                                                    {120, 1800},
                                                    {720, 1800},
                                                    {1320, 1800},
                                                    {120, 1200},
                                                    {720, 1200},
                                                    {1320, 1200},
                                                    {120, 600},
                                                    {720, 600},
                                                    {1320, 600}}};
constexpr std::array<KeyPlace, 5> operatorPlaces = {{{2640, 1800}, {2040, 1200}, {2040, 1800}, {2640, 1200}, {2040, 2400}}};
constexpr KeyPlace cancelPlace = {2040, 600};
constexpr KeyPlace cancelEntryPlace = {2640, 600};
constexpr KeyPlace decimalPlace = {1320, 2400};
constexpr KeyPlace percentPlace = {2640, 2400};

// The display has no length limit. A number wider than the label shows its right end,
// where the newest digits are, behind an ellipsis; the label's text (and so its
// accessible name) stays the whole number.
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
    , m_engine(desktop.messageBox)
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

QPushButton *frmcalc::addKey(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                             int width)
{
    auto *key = new QPushButton(caption, parent);
    key->setObjectName(name);
    key->setGeometry(twipsRect(left, top, width, keySize));
    // Enter activates the focused key as Space does.
    key->setAutoDefault(true);
    return key;
}

QWidget *frmcalc::createWindow()
{
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint);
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
    m_Readout->setGeometry(readoutRect);
    m_Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Readout->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    platform::setBackColor(*m_Readout, Qt::white);
    platform::setForeColor(*m_Readout, Qt::black);

    for (int i = 0; i < int(m_Number.size()); ++i) {
        const KeyPlace place = numberPlaces.at(std::size_t(i));
        QPushButton *key = addKey(window, QStringLiteral("Number(%1)").arg(i), QString(numberCaptions.at(std::size_t(i))),
                                  place.left, place.top, i == 0 ? zeroKeyWidth : keySize);
        connect(key, &QPushButton::clicked, this, [this, i] { Number_Click(i); });
        m_Number.at(std::size_t(i)) = key;
    }
    for (int i = 0; i < int(m_Operator.size()); ++i) {
        const KeyPlace place = operatorPlaces.at(std::size_t(i));
        QPushButton *key = addKey(window, QStringLiteral("Operator(%1)").arg(i),
                                  QString(operatorCaptions.at(std::size_t(i))), place.left, place.top, keySize);
        connect(key, &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
        m_Operator.at(std::size_t(i)) = key;
    }
    m_Cancel = addKey(window, QStringLiteral("Cancel"), QStringLiteral("C"), cancelPlace.left, cancelPlace.top, keySize);
    connect(m_Cancel, &QPushButton::clicked, this, &frmcalc::Cancel_Click);
    m_CancelEntry = addKey(window, QStringLiteral("CancelEntry"), QStringLiteral("CE"), cancelEntryPlace.left,
                           cancelEntryPlace.top, keySize);
    connect(m_CancelEntry, &QPushButton::clicked, this, &frmcalc::CancelEntry_Click);
    m_Decimal = addKey(window, QStringLiteral("Decimal"), QStringLiteral("."), decimalPlace.left, decimalPlace.top,
                       keySize);
    connect(m_Decimal, &QPushButton::clicked, this, &frmcalc::Decimal_Click);
    m_Percent = addKey(window, QStringLiteral("Percent"), QStringLiteral("%"), percentPlace.left, percentPlace.top,
                       keySize);
    connect(m_Percent, &QPushButton::clicked, this, &frmcalc::Percent_Click);

    // Tab order: the digits 0 to 9, C, CE, + - X / =, %, and the point last.
    QWidget *previous = m_Number[0];
    const auto chain = [&previous](QWidget *next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (std::size_t i = 1; i < m_Number.size(); ++i)
        chain(m_Number.at(i));
    for (QWidget *key : {m_Cancel, m_CancelEntry, m_Operator[1], m_Operator[3], m_Operator[2], m_Operator[0],
                         m_Operator[4], m_Percent, m_Decimal})
        chain(key);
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
    // A key's modal message may outlast the window's controls.
    if (m_Readout)
        m_Readout->setText(m_engine.display());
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
    m_engine.Operator_Click(index);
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
