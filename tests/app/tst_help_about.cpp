// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <optional>

using scribix::app::frmMain;

// Opens the About dialog twice from the Help menu and checks its modality, parent, position and
// icon each time. The menu call blocks while the dialog is open, so a timer queued beforehand
// looks at it from inside and closes it.
class TestHelpAbout : public QObject
{
    Q_OBJECT
private slots:
    void aboutOpensModalOverTheMainWindow();
};

void TestHelpAbout::aboutOpensModalOverTheMainWindow()
{
    MainWindowFixture window;
    QVERIFY(window.showActive());
    frmMain &main = window.main;
    // Converted to an image because images compare by pixels.
    const QImage mainIcon = main.window()->windowIcon().pixmap(QSize(32, 32)).toImage();

    QList<scribix::platform::Form *> opened;
    for (int opening = 0; opening < 2; ++opening) {
        struct Seen {
            QString name;
            Qt::WindowModality modality = Qt::NonModal;
            QWidget *parent = nullptr;
            QRect frame;
            QImage icon;
            qsizetype loaded = 0;
        };
        // Stays empty if the timer finds no modal window, which the check after the trigger turns
        // into a failure.
        std::optional<Seen> seen;
        // Runs inside the dialog's modal loop, notes what is shown and closes it as a
        // user would.
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            const auto *picIcon = modal->findChild<QLabel *>("picIcon");
            // Values are copied out now, as the dialog is closed before they are compared.
            seen = Seen { modal->objectName(), modal->windowModality(), modal->parentWidget(), modal->frameGeometry(),
                picIcon ? picIcon->pixmap().toImage() : QImage(), window.doubles.forms.loaded().size() };
            opened.append(window.doubles.forms.loaded().last());
            // Ends the modal loop, which lets the trigger call below return.
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        main.menuItem(QStringLiteral("mnuHelpAbout"))->trigger();
        QVERIFY(seen);
        QCOMPARE(seen->name, QStringLiteral("frmAbout"));
        QCOMPARE(seen->modality, Qt::ApplicationModal);
        QCOMPARE(seen->parent, main.window());
        QVERIFY((seen->frame.center() - main.window()->frameGeometry().center()).manhattanLength() <= 1);
        QCOMPARE(seen->icon, mainIcon);
        // The main window and the dialog; after closing, only the main window is left.
        QCOMPARE(seen->loaded, 2);
        QCOMPARE(window.doubles.forms.loaded().size(), 1);
    }
    // One instance, loaded afresh each time.
    QCOMPARE(opened.size(), 2);
    // The same address both times.
    QCOMPARE(opened[0], opened[1]);
}

QTEST_MAIN(TestHelpAbout)
#include "tst_help_about.moc"
