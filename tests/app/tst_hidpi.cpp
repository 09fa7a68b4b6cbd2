// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs with QT_SCALE_FACTOR=2, as on a HiDPI screen.
#include "app/frm_main.h"

#include "desktop/tool_bar.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

// Checks that the toolbar icons and the window icon give twice their logical size in pixels on a
// screen with a ratio of 2. One main window is built in initTestCase and shared by every row: Qt
// Test runs the data function after initTestCase, so the rows can take their icons from the live
// window.
class TestHiDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void imagesAreDrawnAtTheScreensResolution_data();
    void imagesAreDrawnAtTheScreensResolution();

private:
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestHiDpi::initTestCase()
{
    m_window = std::make_unique<MainWindowFixture>();
    QVERIFY(m_window->showActive());
    // Every row expects size * 2, so the run stops here if the scale factor did not reach the
    // window.
    QCOMPARE(m_window->main.window()->devicePixelRatio(), 2.0);
}

void TestHiDpi::cleanupTestCase()
{
    m_window.reset();
}

void TestHiDpi::imagesAreDrawnAtTheScreensResolution_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QSize>("size");
    for (scribix::platform::ToolBar *bar : { m_window->main.Toolbar1(), m_window->main.Toolbar2() }) {
        for (const scribix::platform::ToolButton &button : bar->buttons()) {
            if (button.separator)
                continue;
            QToolButton *widget = bar->buttonWidget(button.index);
            QTest::addRow("%s button %s", qPrintable(bar->objectName()), qPrintable(button.key))
                << widget->icon() << widget->iconSize();
        }
    }
    // The sizes are logical: 16 must give 32 x 32 pixels and 64 must give 128 x 128, from the same
    // icon.
    QTest::addRow("window icon in the title bar") << m_window->main.window()->windowIcon() << QSize(16, 16);
    QTest::addRow("window icon in a task switcher") << m_window->main.window()->windowIcon() << QSize(64, 64);
}

// A scalable source gives twice the pixels at twice the scale; a fixed-size picture
// would give its own pixels, stretched and blurred on screen.
void TestHiDpi::imagesAreDrawnAtTheScreensResolution()
{
    QFETCH(QIcon, icon);
    QFETCH(QSize, size);
    const qreal ratio = m_window->main.window()->devicePixelRatio();
    // The size passed is logical and the ratio multiplies it, so the pixmap carries the ratio and
    // still measures the logical size when laid out.
    const QPixmap pixmap = icon.pixmap(size, ratio);
    QCOMPARE(pixmap.size(), size * 2);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(size));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
