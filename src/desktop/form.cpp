// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form.h"

#include "restore_active_window.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace scribix::platform {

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

bool Form::runUnload()
{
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
    if (watched == m_window && event->type() == QEvent::Close) {
        if (runUnload())
            return false;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace scribix::platform
