// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_about.h"

#include "desktop/read_only_line_edit.h"
#include "platform/colors.h"
#include "platform/message_box.h"
#include "platform/units.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace scribix::about {

using platform::twips;
using platform::twipsRect;

namespace {

// Builds the About dialog in code: an icon, a title, version and description, a contact address
// and two buttons, laid out in twips. createWindow makes the controls and leaves the title and
// version labels empty; Form_Load fills them through pointers the form keeps, so it has to run
// between createWindow and releaseControls. OK and Esc both end in cmdOK_Click, which unloads the
// form, while the other button hands over to m_sysInfo.
constexpr int clientWidth = 5865;
constexpr int clientHeight = 3570;
constexpr quint32 black = 0x00000000;
constexpr quint32 grey = 0x00808080;
constexpr quint32 white = 0x00FFFFFF;
constexpr quint32 buttonFace = platform::systemColor(15);

const QString description = QStringLiteral(
    "A free text editor, Calculator and Web browser. Spell checker requires Microsoft Word. Web browser "
    "requires Internet Explorer 3.00 or later. ");

// Esc closes a dialog by rejecting it, which would hide the window without closing it:
// here it does what OK does.
class AboutWindow final : public QDialog
{
public:
    // The callback must not be empty, since reject() calls it unchecked. It also must not outlive
    // what it captures: createWindow passes one that holds the form's this pointer.
    explicit AboutWindow(std::function<void()> onEscape)
        : QDialog(nullptr,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
        , m_onEscape(std::move(onEscape))
    {
    }

    // QDialog's default close handling calls reject() too while the dialog is visible, so Esc is
    // not the only way here. The base reject() is left out on purpose, as it would hide the
    // dialog.
    void reject() override { m_onEscape(); }

private:
    std::function<void()> m_onEscape;
};

// QLabel draws plain text in the WindowText role. Changing a copy of the widget's palette keeps
// its other colors.
void setTextColor(QWidget *widget, quint32 color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(color, palette));
    widget->setPalette(palette);
}

// A solid line drawn as a filled strip: from (left, y) to (right, y), width pixels thick.
void addLine(QWidget *parent, const QString &name, int left, int right, int y, int width, quint32 color)
{
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    // The positions are twips but the thickness is already pixels. The + 1 counts both end pixels:
    // at 15 twips to the pixel, 240 to 5657 runs from pixel 16 to 377, 362 pixels wide.
    line->setGeometry(twips(left), twips(y), twips(right) - twips(left) + 1, width);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, platform::toQColor(color, palette));
    line->setPalette(palette);
    // A plain QWidget does not paint its palette's Window color unless this is set, and the line
    // would not show.
    line->setAutoFillBackground(true);
}

} // namespace

frmAbout::frmAbout(const platform::Desktop &desktop, QIcon icon, Version version)
    : platform::Form(desktop.forms)
    , m_sysInfo(desktop.registry, desktop.launcher, desktop.messageBox)
    , m_icon(std::move(icon))
    , m_version(version)
{
}

QWidget *frmAbout::createWindow()
{
    auto *window = new AboutWindow([this] { cmdOK_Click(); });
    window->setObjectName(QStringLiteral("frmAbout"));
    window->setWindowTitle(QStringLiteral("About Scribix"));
    // This is the area inside the title bar and frame: 391 by 238 pixels at 15 twips to the pixel.
    window->setFixedSize(twips(clientWidth), twips(clientHeight));

    auto *picIcon = new QLabel(window);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setAccessibleName(QStringLiteral("Scribix icon"));
    picIcon->setGeometry(twipsRect(240, 240, 540, 540));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // At 15 twips to the pixel the label is 36 pixels square, so a 2-pixel frame on each side
    // leaves exactly the 32 the icon needs.
    picIcon->setLineWidth(2);
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setPixmap(m_icon.pixmap(QSize(32, 32), window->devicePixelRatioF()));

    m_lblTitle = new QLabel(window);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setGeometry(twipsRect(1050, 240, 4092, 480));
    m_lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_lblTitle, black);

    m_lblVersion = new QLabel(window);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setGeometry(twipsRect(1050, 780, 4092, 225));
    m_lblVersion->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *lblDescription = new QLabel(description, window);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(twipsRect(1050, 1125, 4092, 1170));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setWordWrap(true);
    setTextColor(lblDescription, black);

    // Grey above white: the etched separator.
    addLine(window, QStringLiteral("Line1_1"), 225, 5657, 2430, 1, grey);
    // One pixel below the grey line at 15 twips to the pixel (row 163 after 162), so the two touch
    // without overlapping.
    addLine(window, QStringLiteral("Line1_0"), 240, 5657, 2445, 2, white);

    // The address can be selected and copied, never changed; without a border it reads
    // as part of the dialog.
    auto *Text1 = new platform::ReadOnlyLineEdit(QString::fromUtf8(buildInfo::contactAddress), window);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Contact address"));
    Text1->setGeometry(twipsRect(360, 2520, 3255, 375));
    Text1->setFrame(false);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, platform::toQColor(buttonFace, palette));
    Text1->setPalette(palette);
    // Setting the text leaves the cursor at its end; moving it back shows an address too long for
    // the field from its beginning.
    Text1->setCursorPosition(0);

    auto *cmdOK = new QPushButton(QStringLiteral("OK"), window);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4245, 2625, 1467, 345));
    // Enter presses OK while no button has the focus; a focused push button in a QDialog takes
    // Enter itself, being auto-default.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    auto *cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), window);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twipsRect(4260, 3075, 1452, 345));
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    // Of the controls that take the focus: System Info first, so it holds the focus on
    // opening, then OK, then the address.
    QWidget::setTabOrder(cmdSysInfo, cmdOK);
    QWidget::setTabOrder(cmdOK, Text1);
    cmdSysInfo->setFocus();
    return window;
}

// Only forgets the pointers: the labels are children of the window and are deleted with it.
void frmAbout::releaseControls()
{
    m_lblTitle = nullptr;
    m_lblVersion = nullptr;
}

void frmAbout::Form_Load()
{
    m_lblVersion->setText(
        QStringLiteral("Version %1.%2.%3").arg(m_version.major).arg(m_version.minor).arg(m_version.revision));
    m_lblTitle->setText(platform::applicationTitle);
}

void frmAbout::StartSysInfo()
{
    m_sysInfo.StartSysInfo();
}

void frmAbout::cmdOK_Click()
{
    unload();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

} // namespace scribix::about
