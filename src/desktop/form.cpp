// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form.h"

#include "restore_active_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>

namespace scribix::platform {

Forms::Forms()
{
    QCoreApplication::instance()->installEventFilter(this);
}

// Without a window manager every change of the keyboard focus is a request of ours to
// the X server, which ignores one stamped earlier than the last focus change (say, the
// revert when a focused box is unmapped). The server's focus then rests on the root
// window: keys still reach the window under the pointer, but nothing of ours is active,
// so its shortcuts and access keys are dead and Alt+F types an "f". A key arriving at a
// window of the program while none is active makes that window the active one before
// the key's shortcuts are looked up, and asks the server again with the key's fresh time.
bool Forms::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && !QApplication::activeWindow() && watched->isWidgetType()) {
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (window->isVisible()) {
            QApplication::setActiveWindow(window);
            window->activateWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}

void Forms::add(Form *form)
{
    m_loaded.append(form);
}

void Forms::remove(Form *form)
{
    m_loaded.removeOne(form);
    if (m_loaded.isEmpty())
        emit allUnloaded();
}

Form::Form(Forms &forms, QObject *parent)
    : QObject(parent)
    , m_forms(forms)
{
}

Form::~Form()
{
    if (isLoaded()) {
        m_forms.m_loaded.removeOne(this);
        delete m_window.data();
    }
}

void Form::load()
{
    if (isLoaded())
        return;
    m_window = createWindow();
    m_window->installEventFilter(this);
    m_forms.add(this);
    Form_Load();
    emit loaded();
}

bool Form::unload()
{
    if (!isLoaded())
        return true;
    return runUnload();
}

// A modal box (a message box, a file or spelling dialog, a progress box) runs its own
// event loop inside the handler that opened it, and through it the accessibility bus, a
// timer or SIGTERM can still ask any window to go. Unloading then would delete a window
// that is the parent of the running box, a stack object in that handler, and the handler
// would return to controls that are gone. So no window unloads while a box runs: the
// request waits until the box has closed and the handler has returned to the event loop.
bool Form::runUnload()
{
    if (QWidget *box = runningBox()) {
        m_unloadWaiting = true;
        if (m_waitingFor != box) {
            stopWaiting();
            m_waitingFor = box;
            box->installEventFilter(this);
            connect(box, &QObject::destroyed, this, &Form::unloadAfterBox, Qt::QueuedConnection);
        }
        return false;
    }
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    QWidget *window = m_window;
    window->removeEventFilter(this);
    releaseControls();
    m_window.clear();
    m_forms.remove(this);
    window->hide();
    // The unload may run inside one of the window's own event handlers.
    window->deleteLater();
    emit unloaded();
    return true;
}

// A modal window that is none of the loaded windows: the window of a modal Form unloads
// by itself and ends its own loop.
QWidget *Form::runningBox() const
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    for (const Form *form : m_forms.loaded()) {
        if (form->window() == modal)
            return nullptr;
    }
    return modal;
}

void Form::unloadAfterBox()
{
    if (!m_unloadWaiting)
        return;
    // Hidden but kept for later, or shown again: wait on while it is the running box.
    if (m_waitingFor && m_waitingFor == runningBox())
        return;
    stopWaiting();
    m_unloadWaiting = false;
    unload();
}

void Form::stopWaiting()
{
    if (m_waitingFor) {
        m_waitingFor->removeEventFilter(this);
        disconnect(m_waitingFor, &QObject::destroyed, this, &Form::unloadAfterBox);
    }
    m_waitingFor.clear();
}

void Form::show()
{
    load();
    m_window->show();
}

void Form::showModal(QWidget *owner)
{
    const RestoreActiveWindow previous;
    load();
    // Frame centred on the owner's frame. The window's own frame is known only once it
    // is shown, so it is placed again then.
    const auto centreOverOwner = [&] {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        m_window->move(frame.topLeft());
    };
    if (owner) {
        m_window->setParent(owner, m_window->windowFlags());
        centreOverOwner();
    }
    m_window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    m_window->show();
    if (owner)
        centreOverOwner();
    loop.exec();
}

void Form::hide()
{
    if (isLoaded())
        m_window->hide();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Queued: the box hides inside its own loop, and the handler that opened it has
    // yet to return.
    if (watched == m_waitingFor && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &Form::unloadAfterBox, Qt::QueuedConnection);
    if (watched == m_window && event->type() == QEvent::Close) {
        if (runUnload())
            return false;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace scribix::platform
