// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/program_launcher.h"

#include <QList>
#include <QSet>
#include <QStringList>

// A file system of scripted programs: findFile knows and start starts only the paths
// added, exactly as written. Records every search and every start.
class RecordingLauncher final : public scribix::platform::ProgramLauncher
{
public:
    struct Started {
        QString path;
        int windowStyle;
        friend bool operator==(const Started &, const Started &) = default;
    };

    void addProgram(const QString &path) { m_programs.insert(path); }
    const QStringList &searched() const { return m_searched; }
    const QList<Started> &started() const { return m_started; }

    QString findFile(const QString &path) override;
    bool start(const QString &path, int windowStyle) override;

private:
    QSet<QString> m_programs;
    QStringList m_searched;
    QList<Started> m_started;
};
