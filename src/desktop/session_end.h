// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

namespace scribix::platform {

// Tells the program that it is being ended while its windows may still be loaded:
// SIGTERM (`kill`, systemd, a desktop that ends its session that way), or the event loop
// ending through QCoreApplication::exit(). Qt sends the windows no close event in either
// case. The session manager's end of a session arrives as Qt's quit, which does close
// every window. One instance per process: it owns the SIGTERM handler.
class SessionEnd : public QObject
{
    Q_OBJECT
public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

signals:
    // Runs on the user-interface thread, from the event loop.
    void ending();

private:
    void readSignal();

    int m_fds[2] = { -1, -1 };
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace scribix::platform
