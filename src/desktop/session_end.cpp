// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session_end.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scribix::platform {

namespace {

// The handler's end of the socket pair, or -1 while there is none. A signal handler is passed no
// object, so it finds the descriptor here.
int signalWriteFd = -1;

// Only async-signal-safe calls here: the event loop does the rest.
void onTerminate(int)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(signalWriteFd < 0);
    // Non-blocking at both ends: the handler cannot hang on a full socket, and the loop in
    // readSignal ends once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) == 0) {
        // Set before sigaction, so that the handler has a descriptor from its first call.
        signalWriteFd = m_fds[0];
        m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readSignal);
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        // A second SIGTERM, while a shutdown hangs, ends the process the ordinary way.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(SIGTERM, &action, nullptr);
    } else {
        qWarning("No socket pair for SIGTERM: the window placement is not saved on SIGTERM");
    }
    // A SIGTERM that leads to a normal quit emits ending twice, here and from readSignal.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SessionEnd::ending);
}

SessionEnd::~SessionEnd()
{
    // The default action returns before the descriptors close, so no late signal writes to a
    // closed one.
    if (m_notifier) {
        ::signal(SIGTERM, SIG_DFL);
        signalWriteFd = -1;
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
}

void SessionEnd::readSignal()
{
    char buffer[16];
    while (::read(m_fds[1], buffer, sizeof buffer) > 0) { }
    emit ending();
}

} // namespace scribix::platform
