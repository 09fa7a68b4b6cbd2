// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs with QT_SCALE_FACTOR=2, as on a HiDPI screen.
#include "app/frm_main.h"

#include "platform/tool_bar.h"

#include "test_desktop.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

using scribix::app::frmMain;

class TestHiDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void imagesAreDrawnAtTheScreensResolution_data();
    void imagesAreDrawnAtTheScreensResolution();

private:
    std::unique_ptr<TestDesktop> m_desktop;
    std::unique_ptr<frmMain> m_main;
};

void TestHiDpi::initTestCase()
{
    m_desktop = std::make_unique<TestDesktop>();
    m_main = std::make_unique<frmMain>(m_desktop->desktop);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main->window()));
    QCOMPARE(m_main->window()->devicePixelRatio(), 2.0);
}

void TestHiDpi::cleanupTestCase()
{
    m_main.reset();
    m_desktop.reset();
}

void TestHiDpi::imagesAreDrawnAtTheScreensResolution_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QSize>("size");
    for (scribix::platform::ToolBar *bar : { m_main->Toolbar1(), m_main->Toolbar2() }) {
        for (const scribix::platform::ToolButton &button : bar->buttons()) {
            if (button.separator)
                continue;
            QToolButton *widget = bar->buttonWidget(button.index);
            QTest::addRow("%s button %s", qPrintable(bar->objectName()), qPrintable(button.key))
                << widget->icon() << widget->iconSize();
        }
    }
    QTest::addRow("window icon in the title bar") << m_main->window()->windowIcon() << QSize(16, 16);
    QTest::addRow("window icon in a task switcher") << m_main->window()->windowIcon() << QSize(64, 64);
}

// A scalable source gives twice the pixels at twice the scale; a fixed-size picture
// would give its own pixels, stretched and blurred on screen.
void TestHiDpi::imagesAreDrawnAtTheScreensResolution()
{
    QFETCH(QIcon, icon);
    QFETCH(QSize, size);
    const qreal ratio = m_main->window()->devicePixelRatio();
    const QPixmap pixmap = icon.pixmap(size, ratio);
    QCOMPARE(pixmap.size(), size * 2);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(size));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
