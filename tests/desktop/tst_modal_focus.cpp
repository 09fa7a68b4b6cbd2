// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/form.h"
#include "desktop/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace scribix::platform;

namespace {

class DialogForm final : public Form
{
public:
    using Form::Form;

protected:
    QWidget *createWindow() override { return new QWidget(nullptr, Qt::Dialog); }
    void releaseControls() override { }
};

} // namespace

// On a desktop whose window manager does not hand the focus back, a window whose
// modal box has closed must become active again by itself, or its menus and shortcuts
// stay dead. This X server has no window manager, so it shows exactly that.
class TestModalFocus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modalFormHandsTheFocusBack();
    void messageBoxHandsTheFocusBack();

private:
    std::unique_ptr<QWidget> m_main;
};

void TestModalFocus::init()
{
    m_main = std::make_unique<QWidget>();
    m_main->resize(300, 200);
    m_main->show();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TestModalFocus::cleanup()
{
    m_main.reset();
}

void TestModalFocus::modalFormHandsTheFocusBack()
{
    Forms forms;
    DialogForm dialog(forms);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.window()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog.window());
        dialog.unload();
    });
    dialog.showModal(m_main.get());
    QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
}

void TestModalFocus::messageBoxHandsTheFocusBack()
{
    QtMessageBox box;
    QTimer::singleShot(0, this, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QApplication::activeModalWidget()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), QApplication::activeModalWidget());
        qobject_cast<QMessageBox *>(QApplication::activeModalWidget())->accept();
    });
    QCOMPARE(
        box.show(QStringLiteral("Hello"), MessageBox::Buttons::Ok, MessageBox::Icon::None, {}), MessageBox::Answer::Ok);
    QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
}

QTEST_MAIN(TestModalFocus)
#include "tst_modal_focus.moc"
