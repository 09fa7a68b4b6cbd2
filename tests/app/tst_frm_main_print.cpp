#include "app/frm_main.h"

#include "platform/text_area.h"
#include "platform/tool_bar.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using scribix::app::frmMain;
using Call = RecordingPrinter::Call;
using Record = RecordingPrinter::Record;

// File, Print reached from the main window: its shortcut, its menu item and the
// toolbar's Print button all run the same command.
class TestFrmMainPrint : public QObject
{
    Q_OBJECT
private slots:
    void everyWayInPrintsOnce_data();
    void everyWayInPrintsOnce();
};

void TestFrmMainPrint::everyWayInPrintsOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+P in the text area") << "shortcut";
    QTest::newRow("the File menu's item") << "menu";
    QTest::newRow("the toolbar's Print button") << "toolbar";
}

void TestFrmMainPrint::everyWayInPrintsOnce()
{
    QFETCH(QString, way);
    MainWindowFixture window;
    QVERIFY(window.showActive());
    frmMain &main = window.main;
    const QString text = QStringLiteral("Dear reader,\r\nthis goes to the printer.\r\n");
    main.txtNotepad().setText(text);

    if (way == QLatin1String("shortcut")) {
        QTest::keyClick(main.txtNotepad().widget(), Qt::Key_P, Qt::ControlModifier);
    } else if (way == QLatin1String("menu")) {
        main.menuItem(QStringLiteral("mnuFilePrint"))->trigger();
    } else {
        for (const scribix::platform::ToolButton &button : main.Toolbar1()->buttons()) {
            if (button.key == QLatin1String("Print"))
                QTest::mouseClick(main.Toolbar1()->buttonWidget(button.index), Qt::LeftButton);
        }
    }

    QCOMPARE(window.doubles.printer.calls(), (QList<Record> { { Call::Print, text }, { Call::End, {} } }));
    QWidget *printing = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("printing") && w->isVisible())
            printing = w;
    }
    QVERIFY(printing);
    QCOMPARE(main.txtNotepad().text(), text);
}

QTEST_MAIN(TestFrmMainPrint)
#include "tst_frm_main_print.moc"
