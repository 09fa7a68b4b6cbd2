// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The measures of scribix_bench, each run in a process of its own so that its peak
// memory is its own. Each prints its figures as lines "value NAME MILLISECONDS" (MB for
// the memory resident at a first paint), then "rss BYTES", the peak resident memory of
// the whole process.

#include "bench_measures.h"

#include "app/frm_main.h"
#include "app/module1.h"
#include "desktop/file_dialog.h"
#include "desktop/form.h"
#include "desktop/keystrokes.h"
#include "desktop/message_box.h"
#include "desktop/program_launcher.h"
#include "desktop/progress.h"
#include "document/file_commands.h"
#include "document/text_codec.h"
#include "document/text_file.h"
#include "format/word_count.h"
#include "platform/automation.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/file_dialog.h"
#include "platform/printer.h"
#include "platform/settings_store.h"
#include "platform/text_area.h"
#include "printing/cups_printer.h"
#include "registry/registry.h"
#include "speller/enchant_dictionaries.h"
#include "speller/spelling_dialog.h"
#include "speller/spelling_server.h"
#include "textview/text_view.h"
#include "textview/undo_history.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace scribix::bench {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char *name, double milliseconds)
{
    std::printf("value %s %.3f\n", name, milliseconds);
}

void reportPeakMemory()
{
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("rss %lld\n", static_cast<long long>(usage.ru_maxrss) * 1024);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The file dialog chooses the file being measured; Save As writes beside it.
class ChosenFile final : public platform::FileChooser
{
public:
    QString open;
    QString save;
    std::optional<QString> chooseOpen(const Request &) override { return open; }
    std::optional<QString> chooseSave(const Request &) override { return save; }
};

// Message boxes answer at once; a prompt says what went wrong if a command failed.
class Answering final : public platform::MessageBox
{
public:
    QStringList prompts;
    Answer show(const QString &prompt, Buttons, Icon, const QString &) override
    {
        prompts.append(prompt);
        return Answer::Ok;
    }
};

class NoPrinter final : public platform::Printer
{
public:
    void print(const QString &) override { }
    QString endDocument() override { return {}; }
    QString abortDocument() override { return {}; }
};

class NoSettings final : public platform::SettingsStore
{
public:
    void saveSettings(const QString &, const QString &, const QList<Setting> &) override { }
};

// The main window on the real progress box and keystrokes, with the dialogs and
// message boxes answered at once.
struct Editor {
    platform::Forms forms;
    Answering messageBox;
    ChosenFile fileChooser;
    platform::AutomationRegistry automation;
    platform::Registry registry { QStringLiteral("/nonexistent/registry.reg") };
    platform::QtProgramLauncher launcher;
    platform::QtKeystrokes keystrokes;
    platform::SystemClock clock;
    NoPrinter printer;
    NoSettings settings;
    platform::QtProgress progress;
    platform::Desktop desktop { forms, messageBox, fileChooser, automation, registry, launcher, keystrokes, clock,
        printer, settings, progress };

    explicit Editor(const QString &file)
    {
        fileChooser.open = file;
        fileChooser.save = file + QStringLiteral(".saved");
        app::Module1::Main(desktop);
        QWidget *window = app::mainWindow->window();
        window->activateWindow();
        text().setFocus();
        QApplication::processEvents();
    }
    ~Editor()
    {
        QFile::remove(fileChooser.save);
        delete app::mainWindow;
        app::mainWindow = nullptr;
    }

    platform::TextArea &text() const { return app::mainWindow->txtNotepad(); }
    QWidget *textWidget() const { return text().widget(); }
    void paint() const { textWidget()->repaint(); }

    void open()
    {
        app::mainWindow->cmdOpen_Click();
        paint();
        failIfTold();
    }
    // One typed character, until it is on the screen.
    void type() const
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(textWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(textWidget(), &release);
        paint();
    }
    void failIfTold() const
    {
        if (!messageBox.prompts.isEmpty()) {
            std::fprintf(stderr, "the command said: %s\n", qPrintable(messageBox.prompts.join(QLatin1Char('\n'))));
            std::exit(2);
        }
    }
};

QString readAndDecode(const QString &file)
{
    const document::ReadResult read = document::readFile(file, qint64(1) << 31);
    if (read.status != document::ReadResult::Status::Read) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        std::exit(2);
    }
    return document::TextCodec::forLocale().decode(read.bytes);
}

// The longest time the event loop went without running, while work goes on.
class FreezeWatch
{
public:
    FreezeWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_last = Clock::now();
        m_timer.start();
    }
    double longest()
    {
        tick();
        return m_longest;
    }

private:
    void tick()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
    }
    QTimer m_timer;
    Clock::time_point m_last;
    double m_longest = 0;
};

void measureRead(const QString &file)
{
    const Clock::time_point start = Clock::now();
    const QString text = readAndDecode(file);
    report("read", millisecondsSince(start));
}

// setPlainText in a plain QPlainTextEdit the size of the editor's text area, wrapping
// at its width, until painted.
void measurePlain(const QString &file)
{
    const Editor editor(file);
    const QString text = readAndDecode(file);
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.resize(editor.textWidget()->size());
    edit.show();
    QApplication::processEvents();
    const Clock::time_point start = Clock::now();
    edit.setPlainText(text);
    edit.repaint();
    report("plain", millisecondsSince(start));
}

void measureOpen(const QString &file)
{
    Editor editor(file);
    bool boxShown = false;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&boxShown] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            boxShown = boxShown || (widget->objectName() == QLatin1String("progressBox") && widget->isVisible());
    });
    boxWatch.start(20);
    FreezeWatch freeze;
    const Clock::time_point start = Clock::now();
    editor.open();
    report("open", millisecondsSince(start));
    report("freeze", freeze.longest());
    report("progress_shown", boxShown ? 1 : 0);
}

void measureTyping(const QString &file)
{
    Editor editor(file);
    editor.open();
    platform::TextArea &text = editor.text();
    const qsizetype size = text.text().size();
    const struct {
        const char *name;
        qsizetype at;
    } places[] = { { "type_start", 0 }, { "type_middle", size / 2 }, { "type_end", size } };
    for (const auto &place : places) {
        text.setSelStart(place.at);
        editor.paint();
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            const Clock::time_point start = Clock::now();
            editor.type();
            times.push_back(millisecondsSince(start));
        }
        report(place.name, median(times));
    }
}

void measureSave(const QString &file)
{
    Editor editor(file);
    editor.open();
    const Clock::time_point start = Clock::now();
    app::mainWindow->cmdSave_Click();
    report("save", millisecondsSince(start));
    editor.failIfTold();
}

// The bytes Save As writes for this file, written with QFile.
void measureQFile(const QString &file)
{
    QByteArray bytes = document::TextCodec::forLocale().encode(readAndDecode(file));
    bytes.append("\r\n", 2);
    const QString target = file + QStringLiteral(".qfile");
    for (const bool sync : { false, true }) {
        const Clock::time_point start = Clock::now();
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            std::exit(2);
        out.flush();
        if (sync)
            ::fsync(out.handle());
        out.close();
        report(sync ? "qfile_sync" : "qfile", millisecondsSince(start));
    }
    QFile::remove(target);
}

// The word count and Select All through their menu commands, right after Open (the
// text area still has the text it was given) and after one keystroke (it must build
// the text again from its document).
void measureCounting(const QString &file)
{
    Editor editor(file);
    editor.open();
    const auto run = [&editor](const char *name, const std::function<void()> &command) {
        const Clock::time_point start = Clock::now();
        command();
        editor.paint();
        report(name, millisecondsSince(start));
    };
    const qsizetype middle = editor.text().text().size() / 2;
    const auto typeInTheMiddle = [&editor, middle] {
        editor.text().setSelStart(middle);
        editor.type();
    };
    run("count", [] { app::mainWindow->mnuFormatwc_Click(); });
    run("selectall", [] { app::mainWindow->mnuEditSelectAll_Click(); });
    typeInTheMiddle();
    run("count_edited", [] { app::mainWindow->mnuFormatwc_Click(); });
    typeInTheMiddle();
    run("selectall_edited", [] { app::mainWindow->mnuEditSelectAll_Click(); });
    if (editor.messageBox.prompts.size() != 2) // the two counts
        std::exit(2);
}

// One pass over the text's bytes that reads them all: memchr for a byte the text does
// not hold (no character of it has a byte 0x01). And the word count function alone.
void measureScan(const QString &file)
{
    const QString text = readAndDecode(file);
    const Clock::time_point start = Clock::now();
    const void *found = std::memchr(text.utf16(), 1, size_t(text.size()) * sizeof(char16_t));
    report("memchr", millisecondsSince(start));
    if (found)
        std::exit(2);
    const Clock::time_point count = Clock::now();
    const qsizetype words = format::wordCount(text);
    report("wordcount_function", millisecondsSince(count));
    if (words < 0)
        std::exit(2);
}

// The text store on the file's text: built from the decoded text beside decoding it, an
// insert in the middle beside the same insert into a QString, undo of deleting the whole
// text and a pass over the chunks beside a memchr pass over the text's bytes.
void measureStore(const QString &file)
{
    const document::ReadResult read = document::readFile(file, qint64(1) << 31);
    if (read.status != document::ReadResult::Status::Read)
        std::exit(2);
    const Clock::time_point decoding = Clock::now();
    QString text = document::TextCodec::forLocale().decode(read.bytes);
    report("store_decode", millisecondsSince(decoding));

    textview::TextStore store;
    const Clock::time_point building = Clock::now();
    store.append(text);
    report("store_build", millisecondsSince(building));
    if (store.length() != text.size())
        std::exit(2);

    std::vector<double> storeInserts;
    std::vector<double> stringInserts;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point inStore = Clock::now();
        store.replace(store.length() / 2, 0, u"x");
        storeInserts.push_back(millisecondsSince(inStore));
        const Clock::time_point inString = Clock::now();
        text.insert(text.size() / 2, u'x');
        stringInserts.push_back(millisecondsSince(inString));
    }
    report("store_insert", median(storeInserts));
    report("qstring_insert", median(stringInserts));

    const Clock::time_point scanning = Clock::now();
    const void *found = std::memchr(text.utf16(), 1, size_t(text.size()) * sizeof(char16_t));
    report("store_memchr", millisecondsSince(scanning));
    const Clock::time_point passing = Clock::now();
    store.forEachChunk([&found](QStringView chunk) {
        found = found ? found : std::memchr(chunk.utf16(), 1, size_t(chunk.size()) * sizeof(char16_t));
    });
    report("store_pass", millisecondsSince(passing));
    if (found)
        std::exit(2);

    textview::UndoHistory history(store);
    const qsizetype length = store.length();
    const Clock::time_point deleting = Clock::now();
    history.edit(0, length, {}, textview::EditKind::Other);
    report("store_delete_all", millisecondsSince(deleting));
    const Clock::time_point undoing = Clock::now();
    history.undo();
    report("store_undo_all", millisecondsSince(undoing));
    if (store.length() != length)
        std::exit(2);
}

// A key pressed in view and the view drawn again.
double pressUntilDrawn(
    textview::TextView &view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    const Clock::time_point start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&view, &press);
    view.viewport()->repaint();
    return millisecondsSince(start);
}

double medianOfFive(const std::function<double()> &measure)
{
    std::vector<double> times(5);
    for (double &time : times)
        time = measure();
    return median(times);
}

// The text view over the store, in a widget the size of the editor's text area: setting
// the text until drawn, a keystroke until drawn at the start, middle and end, Page Down,
// Ctrl+End, a scroll-bar jump to the middle, Enter at the start, and the whole idle pass
// of wrapping. The baselines are the same keystroke
// in an empty view and the same moves on the first 64 Ki characters of the file.
void measureView(const QString &file)
{
    QSize size;
    {
        const Editor editor(file);
        size = editor.textWidget()->size();
    }
    const QString text = readAndDecode(file);
    textview::TextView small;
    small.resize(size);
    small.show();
    small.setFocus();
    QApplication::processEvents();
    report("view_type_empty",
        medianOfFive([&small] { return pressUntilDrawn(small, Qt::Key_X, {}, QStringLiteral("x")); }));
    small.setText(text.left(65536));
    small.viewport()->repaint();
    report("view_pagedown_small", medianOfFive([&small] { return pressUntilDrawn(small, Qt::Key_PageDown); }));
    report("view_ctrlend_small", medianOfFive([&small] {
        pressUntilDrawn(small, Qt::Key_Home, Qt::ControlModifier);
        return pressUntilDrawn(small, Qt::Key_End, Qt::ControlModifier);
    }));

    textview::TextView view;
    view.resize(size);
    view.show();
    view.setFocus();
    QApplication::processEvents();
    const Clock::time_point setting = Clock::now();
    view.setText(text);
    view.viewport()->repaint();
    report("view_settext", millisecondsSince(setting));

    const qsizetype length = view.store().length();
    const struct {
        const char *name;
        qsizetype at;
    } places[] = { { "view_type_start", 0 }, { "view_type_middle", length / 2 }, { "view_type_end", length } };
    for (const auto &place : places) {
        view.setSelStart(place.at);
        view.viewport()->repaint();
        report(place.name, medianOfFive([&view] { return pressUntilDrawn(view, Qt::Key_X, {}, QStringLiteral("x")); }));
    }
    view.setSelStart(length / 2);
    view.viewport()->repaint();
    report("view_pagedown", medianOfFive([&view] { return pressUntilDrawn(view, Qt::Key_PageDown); }));
    report("view_ctrlend", medianOfFive([&view] {
        pressUntilDrawn(view, Qt::Key_Home, Qt::ControlModifier);
        return pressUntilDrawn(view, Qt::Key_End, Qt::ControlModifier);
    }));
    report("view_scroll_middle", medianOfFive([&view] {
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(0);
        view.viewport()->repaint();
        const Clock::time_point start = Clock::now();
        bar->setValue(bar->maximum() / 2);
        view.viewport()->repaint();
        return millisecondsSince(start);
    }));
    if (view.store().length() != text.size() + 15)
        std::exit(2);
    // Enter adds a line: the rows of the lines after it move down.
    view.setSelStart(0);
    view.viewport()->repaint();
    report("view_enter_start", medianOfFive([&view] { return pressUntilDrawn(view, Qt::Key_Return); }));

    // What the idle pass does in slices: every line laid out at the view's width.
    const Clock::time_point wrapping = Clock::now();
    view.completeWrap();
    report("view_wrap_all", millisecondsSince(wrapping));
}

// A text view about the size of the editor's text area, on the screen.
struct ShownView {
    textview::TextView view;
    ShownView()
    {
        view.resize(620, 500);
        view.show();
        view.setFocus();
        QApplication::processEvents();
    }
};

// Open of file into view through the real command and progress box, until drawn; the
// longest time the event loop went without running meanwhile.
void openInto(textview::TextView &view, const QString &file, const char *name, const char *freezeName)
{
    Answering messages;
    platform::QtProgress progress;
    FreezeWatch freeze;
    const Clock::time_point start = Clock::now();
    const std::optional<QString> failed = document::fileOpenPath(view, file, messages, progress);
    view.viewport()->repaint();
    if (name)
        report(name, millisecondsSince(start));
    if (freezeName)
        report(freezeName, freeze.longest());
    if (failed || !messages.prompts.isEmpty() || view.length() != QFileInfo(file).size()) {
        std::fprintf(stderr, "%s did not open: %s\n", qPrintable(file),
            qPrintable(failed ? *failed : messages.prompts.join(QLatin1Char('\n'))));
        std::exit(2);
    }
}

// Open straight into the text view (blocks read, decoded on worker threads into the
// store's chunks), beside reading and decoding the file on one thread.
void measureViewOpen(const QString &file)
{
    ShownView shown;
    openInto(shown.view, file, "viewopen", "viewopen_freeze");
}

// The word count and Save As through their commands on a text view, after a keystroke
// in the middle of the opened file.
void measureViewCommands(const QString &file)
{
    ShownView shown;
    textview::TextView &view = shown.view;
    openInto(view, file, nullptr, nullptr);
    view.setSelStart(view.length() / 2);
    pressUntilDrawn(view, Qt::Key_X, {}, QStringLiteral("x"));

    Answering messages;
    const Clock::time_point counting = Clock::now();
    format::showWordCount(view, messages);
    report("view_count_edited", millisecondsSince(counting));

    ChosenFile chooser;
    chooser.save = file + QStringLiteral(".saved");
    platform::FileDialog dialog(chooser, 1000);
    platform::QtProgress progress;
    const Clock::time_point saving = Clock::now();
    const document::SaveOutcome saved = document::fileSaveAs(view, dialog, messages, progress);
    report("view_save_edited", millisecondsSince(saving));
    const qint64 written = QFileInfo(chooser.save).size();
    QFile::remove(chooser.save);
    if (saved != document::SaveOutcome::Saved || messages.prompts.size() != 1 || written != QFileInfo(file).size() + 3)
        std::exit(2);
}

// Until the first paint of window, then the process ends.
// The process's resident memory now (VmRSS), in MB.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    std::fprintf(stderr, "no VmRSS in /proc/self/status\n");
    std::exit(2);
}

// Until the first paint of window, then the process ends: the time since start and
// the memory resident then.
void reportFirstPaint(QWidget *window, Clock::time_point start)
{
    struct FirstPaint final : QObject {
        QWidget *window;
        Clock::time_point start;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget *>(watched)->window() == window) {
                report("first_paint", millisecondsSince(start));
                std::printf("value resident_at_first_paint %.3f\n", residentMegabytes());
                reportPeakMemory();
                std::fflush(stdout);
                ::_exit(0);
            }
            return false;
        }
    } filter;
    filter.window = window;
    filter.start = start;
    qApp->installEventFilter(&filter);
    QApplication::exec();
}

// The program's own start-up, as its main() does it.
void measureStartUp(int argc, char **argv)
{
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scribix"));
    QApplication::setOrganizationName(QStringLiteral("Scribix"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::Forms forms;
    platform::QtMessageBox messageBox;
    platform::QtFileChooser fileChooser;
    platform::AutomationRegistry automation;
    platform::CupsPrinter printer;
    platform::Registry registry(QStringLiteral("/nonexistent/registry.reg"));
    platform::QtProgramLauncher launcher;
    platform::QtKeystrokes keystrokes;
    const platform::SystemClock clock;
    NoSettings settings;
    platform::QtProgress progress;
    const platform::Desktop desktop { forms, messageBox, fileChooser, automation, registry, launcher, keystrokes, clock,
        printer, settings, progress };
    speller::EnchantDictionaries dictionaries;
    speller::QtSpellingDialog spellingDialog;
    speller::SpellingServer spellingServer(dictionaries, spellingDialog, messageBox);
    spellingServer.registerIn(automation);
    app::Module1::Main(desktop);
    reportFirstPaint(app::mainWindow->window(), start);
}

// What a start-up window holds besides its frame: nothing, one menu, or one menu and a
// text area of the size of the editor's (Qt's own text field or the text view), empty.
enum class Holds { Nothing, Menu, PlainTextEdit, TextView };

// A bare QMainWindow of the same size as the editor's in the same process set-up. One
// menu in its menu bar is the least a window that draws any text costs, since the first
// text loads the fonts. textAreaSize is "WIDTHxHEIGHT".
void measureBareWindow(int argc, char **argv, Holds holds, const QString &textAreaSize)
{
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scribix"));
    QApplication::setOrganizationName(QStringLiteral("Scribix"));
    QMainWindow window;
    window.setFixedSize(633, 580);
    if (holds != Holds::Nothing)
        window.menuBar()->addMenu(QStringLiteral("&File"));
    if (holds == Holds::PlainTextEdit || holds == Holds::TextView) {
        auto *client = new QWidget(&window);
        window.setCentralWidget(client);
        QWidget *textArea = nullptr;
        if (holds == Holds::PlainTextEdit)
            textArea = new QPlainTextEdit(client);
        else
            textArea = new textview::TextView(client);
        const QStringList size = textAreaSize.split(QLatin1Char('x'));
        if (size.size() != 2) {
            std::fprintf(stderr, "no text area size in \"%s\"\n", qPrintable(textAreaSize));
            std::exit(2);
        }
        textArea->setGeometry(0, 0, size[0].toInt(), size[1].toInt());
        textArea->setFocus();
    }
    window.show();
    reportFirstPaint(&window, start);
}

// The size of the editor's text area, for the start-up windows that hold one.
void measureTextAreaSize(const QString &)
{
    const Editor editor(QString {});
    report("text_area_width", editor.textWidget()->width());
    report("text_area_height", editor.textWidget()->height());
}

} // namespace

int runMeasure(const QString &measure, const QString &file, int argc, char **argv)
{
    if (measure == QLatin1String("startup"))
        measureStartUp(argc, argv);
    static const std::map<QString, Holds> bareWindows = {
        { QStringLiteral("bare"), Holds::Nothing },
        { QStringLiteral("bare_menu"), Holds::Menu },
        { QStringLiteral("bare_plaintextedit"), Holds::PlainTextEdit },
        { QStringLiteral("bare_textview"), Holds::TextView },
    };
    if (const auto bare = bareWindows.find(measure); bare != bareWindows.end())
        measureBareWindow(argc, argv, bare->second, file);

    QApplication application(argc, argv);
    static const std::map<QString, void (*)(const QString &)> measures = {
        { QStringLiteral("read"), measureRead },
        { QStringLiteral("plain"), measurePlain },
        { QStringLiteral("open"), measureOpen },
        { QStringLiteral("type"), measureTyping },
        { QStringLiteral("save"), measureSave },
        { QStringLiteral("qfile"), measureQFile },
        { QStringLiteral("count"), measureCounting },
        { QStringLiteral("scan"), measureScan },
        { QStringLiteral("store"), measureStore },
        { QStringLiteral("view"), measureView },
        { QStringLiteral("viewopen"), measureViewOpen },
        { QStringLiteral("viewcommands"), measureViewCommands },
        { QStringLiteral("text_area_size"), measureTextAreaSize },
    };
    const auto found = measures.find(measure);
    if (found == measures.end()) {
        std::fprintf(stderr, "no measure %s\n", qPrintable(measure));
        return 2;
    }
    found->second(file);
    reportPeakMemory();
    return 0;
}

} // namespace scribix::bench
