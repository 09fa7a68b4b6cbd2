// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings_store.h"

#include "files/regular_file.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scribix::platform {

namespace {

// What the settings file held before a write.
struct Existing {
    bool writable = true; // false: the write is given up and the file left as it is
    QByteArray content; // the keys to keep; empty for a new file
    mode_t mode = 0; // 0: a new file, with the temporary file's own mode
    const char *warning = nullptr;
};

Existing givenUp(const char *warning)
{
    Existing existing;
    existing.writable = false;
    existing.warning = warning;
    return existing;
}

constexpr const char *unreadable = "cannot be read (%1): the settings are not written";

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads the file without following a link (its target may be anyone's file) and without
// waiting for a FIFO's writer, and no more than maxKeptSize: a file that large holds
// nothing of ours worth a long stall at exit (54 MB made the exit take 23 s).
Existing readExisting(const QString &path, QString *reason)
{
    const files::RegularFile file = files::openRegularFile(QFile::encodeName(path), O_NOFOLLOW);
    if (file.status == files::RegularFile::Status::OpenFailed) {
        const int error = file.error;
        if (error == ENOENT)
            return {};
        if (error == ELOOP) {
            Existing replaced;
            replaced.warning = "is a symbolic link: replaced by a file of its own, the file it points to left as it is";
            return replaced;
        }
        *reason = systemError(error);
        return givenUp(unreadable);
    }
    Existing existing;
    if (file.status == files::RegularFile::Status::NotRegular) {
        existing = S_ISDIR(file.info.st_mode) ? givenUp("is a folder: the settings are not written")
                                              : givenUp("is a FIFO, socket or device: the settings are not written");
    } else {
        existing.mode = file.info.st_mode & 07777;
        // Until the end or past the limit, whatever the size said (a file may grow).
        constexpr qsizetype block = qsizetype(64) * 1024;
        while (existing.content.size() <= QtSettingsStore::maxKeptSize) {
            const qsizetype got = existing.content.size();
            existing.content.resize(got + block);
            const ssize_t n = ::read(file.fd.get(), existing.content.data() + got, block);
            existing.content.truncate(got + std::max<ssize_t>(n, 0));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *reason = systemError(errno);
                existing = givenUp(unreadable);
            }
            if (n <= 0)
                break;
        }
        if (existing.content.size() > QtSettingsStore::maxKeptSize) {
            *reason = QString::number(QtSettingsStore::maxKeptSize);
            existing.content.clear();
            existing.warning = "is larger than %1 bytes: replaced by a file of these settings alone";
        }
    }
    return existing;
}

// what holds a %1 for reason where it has one.
void warn(const QString &path, const char *what, const QString &reason)
{
    QString text = QString::fromLatin1(what);
    if (!reason.isNull())
        text = text.arg(reason);
    qWarning("The settings file %s %s", qPrintable(path), qPrintable(text));
}

} // namespace

QtSettingsStore::QtSettingsStore(const QString &organization)
    : m_organization(organization)
{
}

// QSettings is given a copy of the old file to merge into, under a fresh name beside it,
// and the copy is renamed over the old file: QSettings never opens, locks (a folder in
// place of its lock file made it wait for ever) or writes the settings file itself.
void QtSettingsStore::saveSettings(const QString &appName, const QString &section, const QList<Setting> &settings)
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + m_organization;
    const QString path = folder + QLatin1Char('/') + appName + QLatin1String(".ini");
    if (!QDir().mkpath(folder)) {
        warn(path, "cannot be written: its folder cannot be made", {});
        return;
    }
    QString reason;
    const Existing existing = readExisting(path, &reason);
    if (existing.warning)
        warn(path, existing.warning, reason);
    if (!existing.writable)
        return;

    QTemporaryFile copy(folder + QLatin1String("/.") + appName + QLatin1String(".ini.XXXXXX"));
    if (!copy.open() || copy.write(existing.content) != existing.content.size() || !copy.flush()
        || (existing.mode && ::fchmod(copy.handle(), existing.mode) != 0)) {
        warn(path, "cannot be written: %1", copy.errorString());
        return;
    }
    const auto inode = [&copy] {
        struct stat status {
        };
        return ::stat(QFile::encodeName(copy.fileName()).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    QSettings::Status status = QSettings::NoError;
    {
        QSettings merged(copy.fileName(), QSettings::IniFormat);
        for (const Setting &setting : settings)
            merged.setValue(section + QLatin1Char('/') + setting.key, setting.value);
        merged.sync();
        status = merged.status();
    }
    // QSettings writes a file it could not parse in full with what it could, and then
    // reports the format error alone: only a file written anew tells that it was written.
    const bool written = status == QSettings::NoError || (status == QSettings::FormatError && inode() != before);
    if (!written) {
        warn(path, "cannot be written: writing %1 failed", copy.fileName());
        return;
    }
    if (status == QSettings::FormatError)
        warn(path, "has lines that are no settings: they are left out", {});
    if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        warn(path, "cannot be replaced (%1): the settings are not written", systemError(errno));
        return;
    }
    copy.setAutoRemove(false);
}

} // namespace scribix::platform
