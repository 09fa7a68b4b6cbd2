// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"
#include "calculator/frm_calc.h"

#include "desktop/keystrokes.h"
#include "platform/text_area.h"

#include "calculator_keys.h"
#include "exact_text.h"
#include "test_desktop.h"
#include "word_count_by_splitting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using scribix::app::frmMain;

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// Texts the soak opens, each valid UTF-8: every kind of line break, NUL, a byte-order
// mark, characters of two, three and four bytes.
const QString openable[] = {
    QStringLiteral("first line\r\nsecond line\r\n"),
    QStringLiteral("lf\nonly\n\nlines"),
    QStringLiteral("cr\ronly\r"),
    QStringLiteral("mixed\r\nbreaks\nand\rmore\r\r\n"),
    QStringLiteral("\ufeffmarked text \u00e9\u20ac\U0001F600"),
    QStringView(u"nul\0inside\r\n", 13).toString(),
    QString(),
};

// Answers each file dialog with the path given last, and keeps no record of it: nothing
// in the test's own doubles grows over the run.
class NextPathChooser final : public scribix::platform::FileChooser
{
public:
    QString next;
    std::optional<QString> chooseOpen(const Request &) override { return next; }
    std::optional<QString> chooseSave(const Request &) override { return next; }
};

} // namespace

// Ten thousand mixed commands through the main window's own handlers, real keys (undo
// and redo among them) and the clipboard, on files on disk, with colour schemes and the
// calculator's keys between: the text, the selection and each undo step must stay
// exactly what a plain string edited the same way says, and memory must level off once
// warmed up.
class TestSoak : public QObject
{
    Q_OBJECT
private slots:
    void tenThousandCommands();
};

void TestSoak::tenThousandCommands()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (const QString &text : openable) {
        files.append(dir.filePath(QStringLiteral("open%1.txt").arg(files.size())));
        QFile file(files.last());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size());
    }

    TestDesktop doubles;
    NextPathChooser chooser;
    scribix::platform::QtKeystrokes keys;
    const scribix::platform::Desktop desktop { doubles.forms, doubles.messageBox, chooser, doubles.automation,
        doubles.registry, doubles.launcher, keys, doubles.clock, doubles.printer, doubles.settings, doubles.progress };
    frmMain main(desktop);
    main.show();
    main.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.window()));
    scribix::platform::TextArea &area = main.txtNotepad();
    area.setFocus();
    QWidget *typing = area.widget();
    QApplication::clipboard()->setText(QStringLiteral("from elsewhere"));

    // Its steps go with each Open and New, as the text area's do.
    ExactText model;
    QString clipboard = QStringLiteral("from elsewhere");
    scribix::calculator::CalculatorEngine reference;
    const auto run = [&](const char *item) {
        main.menuItem(QLatin1String(item))->trigger();
        // The keys a command types arrive once it has returned to the event loop.
        QCoreApplication::processEvents();
    };

    QRandomGenerator random(20001011);
    const int commands = 10000;
    const int warmUp = 1000;
    qint64 warmResident = 0;
#ifdef __SANITIZE_ADDRESS__
    size_t warmHeap = 0;
#endif
    QString command;
    for (int step = 1; step <= commands; ++step) {
        const int dice = int(random.bounded(100));
        if (random.bounded(100) < 8) {
            const bool back = random.bounded(3) > 0;
            command = back ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Y");
            QTest::keyClick(typing, back ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            if (back)
                model.undo();
            else
                model.redo();
        } else if (dice < 27) {
            QString typed;
            for (int n = 1 + int(random.bounded(8)); n > 0; --n)
                typed += QLatin1Char("abc xyz"[random.bounded(7)]);
            command = QStringLiteral("type \"%1\"").arg(typed);
            QTest::keyClicks(typing, typed);
            model.type(typed);
        } else if (dice < 34) {
            command = QStringLiteral("Enter");
            QTest::keyClick(typing, Qt::Key_Return);
            model.type(model.enter());
        } else if (dice < 47) {
            const qsizetype start = qsizetype(random.bounded(int(model.text().size()) + 3)) - 1;
            const qsizetype count = qsizetype(random.bounded(12));
            command = QStringLiteral("select %1+%2").arg(start).arg(count);
            area.setSelStart(start);
            area.setSelLength(count);
            model.select(start, count);
        } else if (dice < 52) {
            command = QStringLiteral("Cut");
            run("mnuEditCut");
            if (model.length() > 0) {
                clipboard = model.selected();
                model.replaceSelection(QString());
            }
        } else if (dice < 56) {
            command = QStringLiteral("Copy");
            run("mnuEditCopy");
            if (model.length() > 0)
                clipboard = model.selected();
        } else if (dice < 63) {
            command = QStringLiteral("Paste");
            run("mnuEditPaste");
            model.replaceSelection(clipboard);
        } else if (dice < 67) {
            command = QStringLiteral("Delete");
            run("mnuEditDelete");
            if (model.length() > 0)
                model.replaceSelection(QString());
        } else if (dice < 70) {
            command = QStringLiteral("Select All");
            run("mnuEditSelectAll");
            model.selectAll();
        } else if (dice < 76 || model.text().size() > 4000) {
            const qsizetype which = random.bounded(int(files.size()));
            command = QStringLiteral("Open %1").arg(files[which]);
            chooser.next = files[which];
            main.cmdOpen_Click();
            model.setText(openable[which]);
        } else if (dice < 81) {
            command = QStringLiteral("Save As");
            const QString saved = dir.filePath(QStringLiteral("saved.txt"));
            chooser.next = saved;
            main.cmdSave_Click();
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll() == model.text().toUtf8() + "\r\n", qPrintable(QStringLiteral("step %1").arg(step)));
        } else if (dice < 87) {
            command = QStringLiteral("Word Count");
            main.mnuFormatwc_Click();
            QCOMPARE(doubles.messageBox.shown().size(), 1);
            QCOMPARE(doubles.messageBox.shown().constFirst().prompt,
                QStringLiteral("There are: %1 Words").arg(countBySplitting(model.text())));
            doubles.messageBox.clear();
        } else if (dice < 89) {
            command = QStringLiteral("New");
            main.mnuFileNew_Click();
            model.setText(QString());
        } else if (dice < 92) {
            static const char *const schemes[]
                = { "mnuFormatColorswb", "mnuFormatColorspy", "mnuFormatColorsbw", "mnuFormatColorsBS" };
            const char *const scheme = schemes[random.bounded(4)];
            command = QLatin1String(scheme);
            // A scheme colours the calculator's display too, loading its window hidden.
            const bool calculatorLoaded = main.frmcalc().isLoaded();
            run(scheme);
            if (!calculatorLoaded && main.frmcalc().isLoaded())
                reference.Form_Load();
        } else {
            // The calculator's keys, its window opened from the View menu, now and then
            // closed; against an engine that gets the same keys.
            scribix::calculator::frmcalc &calculator = main.frmcalc();
            if (dice == 99) {
                command = QStringLiteral("close the calculator");
                calculator.unload();
            } else {
                if (!calculator.isLoaded()) {
                    run("mnuViewCalc");
                    reference.Form_Load();
                }
                const int key = int(random.bounded(calculatorKeyCount));
                command = QStringLiteral("calculator key %1").arg(key);
                QPushButton *const others[]
                    = { calculator.Decimal(), calculator.Percent(), calculator.Cancel(), calculator.CancelEntry() };
                QPushButton *const button = key < 10 ? calculator.Number(key)
                    : key < 15                       ? calculator.Operator(key - 10)
                                                     : others[key - 15];
                button->click();
                const bool dividedByZero
                    = pressKey(reference, key) == scribix::calculator::CalculatorEngine::Outcome::DivideByZero;
                if (calculator.Readout().text() != reference.display()) {
                    QFAIL(qPrintable(QStringLiteral("step %1: the calculator shows %2, its keys give %3")
                                         .arg(step)
                                         .arg(calculator.Readout().text(), reference.display())));
                }
                // The window tells of every division by zero its keys give, and of nothing else.
                QCOMPARE(doubles.messageBox.shown().size(), dividedByZero ? 1 : 0);
                doubles.messageBox.clear();
            }
            // Back to the main window, as a user clicks into it.
            main.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(main.window()));
        }

        if (area.text() != model.text() || area.selStart() != model.from() || area.selLength() != model.length()) {
            QFAIL(qPrintable(
                QStringLiteral("step %1 (%2): the text or selection differs from the model").arg(step).arg(command)));
        }
        if (step == warmUp) {
            warmResident = residentBytes();
#ifdef __SANITIZE_ADDRESS__
            warmHeap = __sanitizer_get_current_allocated_bytes();
#endif
        }
    }
    QCOMPARE(area.text(), model.text());

    const qint64 resident = residentBytes();
    QVERIFY(warmResident > 0 && resident > 0);
    qInfo("resident after %d commands: %lld KiB; after all %d: %lld KiB (%+.1f %%)", warmUp, warmResident / 1024,
        commands, resident / 1024, 100.0 * double(resident - warmResident) / double(warmResident));
#ifdef __SANITIZE_ADDRESS__
    // Here the resident size also holds the sanitizer's shadow of every address used and
    // the freed blocks it keeps back, which go on growing for a while: the heap in use is
    // what tells whether the program keeps more. The build without sanitizers checks the
    // resident size itself.
    const size_t heap = __sanitizer_get_current_allocated_bytes();
    qInfo("heap in use after %d commands: %zu KiB; after all %d: %zu KiB (%+.1f %%)", warmUp, warmHeap / 1024, commands,
        heap / 1024, 100.0 * (double(heap) - double(warmHeap)) / double(warmHeap));
    QVERIFY2(heap <= warmHeap + warmHeap / 10, "the heap grew by more than 10 % after the warm-up");
#else
    QVERIFY2(resident <= warmResident + warmResident / 10, "memory grew by more than 10 % after the warm-up");
#endif
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
