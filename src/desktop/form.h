// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace scribix::platform {

class Form;

// The program's loaded windows in load order. The main window loads first and so is
// always first; shutdown walks the list backwards. It also keeps the keyboard with the
// window that keys arrive at (see eventFilter).
class Forms : public QObject
{
    Q_OBJECT
public:
    Forms();

    const QList<Form *> &loaded() const { return m_loaded; }

signals:
    // The last loaded window has unloaded: the program ends.
    void allUnloaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Form;
    void add(Form *form);
    void remove(Form *form);

    QList<Form *> m_loaded;
};

// A window of the program. The C++ instance lives as long as its owner and keeps its
// fields; its controls exist only while it is loaded and are rebuilt on each load.
// Closing the window (its close control, the system, or unload()) unloads it.
class Form : public QObject
{
    Q_OBJECT
public:
    explicit Form(Forms &forms, QObject *parent = nullptr);
    ~Form() override;

    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    bool isLoaded() const { return !m_window.isNull(); }
    void load();
    // Asks the window whether it may go, then discards its controls. Returns false
    // when the window refused, or when a box is running: the request is then carried
    // out once the box has closed.
    bool unload();
    // Loads if needed, then shows modeless.
    void show();
    // Loads if needed, shows modal over owner and returns once the window has unloaded.
    void showModal(QWidget *owner);
    void hide();

    // The top-level widget while loaded, null otherwise.
    QWidget *window() const { return m_window; }

signals:
    void loaded();
    void unloaded();

protected:
    // Builds the top-level widget and every control, with the design's settings.
    virtual QWidget *createWindow() = 0;
    // The controls are about to be destroyed: drop every pointer to them.
    virtual void releaseControls() = 0;
    virtual void Form_Load() { }
    virtual void Form_Unload(bool &cancel) { Q_UNUSED(cancel) }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool runUnload();
    QWidget *runningBox() const;
    void unloadAfterBox();
    void stopWaiting();

    Forms &m_forms;
    QPointer<QWidget> m_window;
    // An unload request waits for this box, while it runs.
    bool m_unloadWaiting = false;
    QPointer<QWidget> m_waitingFor;
};

} // namespace scribix::platform
