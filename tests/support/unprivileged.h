#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Runs body in a child process as a user without privileges and returns what it
// returned (or, when the child failed, a text saying so). Under root the child becomes
// "nobody"; an ordinary user runs it as themselves. Gives nothing, with the reason in
// whyNot, when no such user can be had.
std::optional<QByteArray> runUnprivileged(const std::function<QByteArray()> &body, QString *whyNot);

// Lets the unprivileged user reach path: every folder above it opened for search.
void openPathForOthers(const QString &path);
