// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "about/sys_info.h"
#include "desktop/form.h"
#include "platform/build_info.h"
#include "platform/desktop.h"

#include <QIcon>

class QLabel;

namespace scribix::about {

struct Version {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

inline constexpr Version buildVersion { buildInfo::versionMajor, buildInfo::versionMinor, buildInfo::versionRevision };

// The About dialog: the program's icon, title, version and contact address, and a way
// to the desktop's system information tool.
class frmAbout final : public platform::Form
{
    Q_OBJECT
public:
    // icon is the main window's icon; version is what the version line shows.
    frmAbout(const platform::Desktop &desktop, QIcon icon, Version version = buildVersion);

    void StartSysInfo();

protected:
    QWidget *createWindow() override;
    void releaseControls() override;
    void Form_Load() override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();

    SysInfo m_sysInfo;
    const QIcon m_icon;
    const Version m_version;

    // The controls set at load; valid while the window is loaded.
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblVersion = nullptr;
};

} // namespace scribix::about
