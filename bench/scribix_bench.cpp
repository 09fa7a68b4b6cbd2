// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's speed and memory on large files, each figure printed beside a baseline
// measured in the same run, so that the ratio holds on a busy machine.
//
//   scribix_bench            files of 1, 10 and 100 MB (short lines, CRLF and LF) and a
//                            10 MB single line; several runs each, medians
//   scribix_bench --quick    1 MB files, one run each: shows that every measure runs
//   scribix_bench --huge     also opens a 1 GiB file of LF lines
//   scribix_bench --write-files DIR [MB]
//                            writes DIR/crlf.txt and DIR/lf.txt (100 MB unless told) of
//                            the same lines, and DIR/empty.txt, for opening elsewhere
//
// Every measure runs in a child process of its own (this program again, with --child),
// so that its peak resident memory is its own. The windows need a display; without one
// the children use Qt's offscreen platform.

#include "bench_measures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace {

enum class Kind { CrLf, Lf, SingleLine };

struct TestFile {
    Kind kind;
    qint64 megabytes;
    int runs;
    QString path;

    QString name() const
    {
        const char *kinds[] = { "CRLF lines", "LF lines", "one line" };
        return QStringLiteral("%1 MB %2").arg(megabytes).arg(QLatin1String(kinds[int(kind)]));
    }
    qint64 bytes() const { return megabytes << 20; }
};

// Lines of words of one to nine letters, about 57 characters long (100 MB is some
// 1.7 million lines), or all of it one line of such words.
QByteArray generate(Kind kind, qint64 size)
{
    QByteArray text;
    text.reserve(size + 64);
    std::mt19937 random(1011);
    std::uniform_int_distribution<int> wordLength(1, 9), letter(0, 25), lineLength(44, 70);
    int line = lineLength(random);
    qint64 lineStart = 0;
    while (text.size() < size) {
        for (int i = wordLength(random); i > 0; --i)
            text += char('a' + letter(random));
        if (kind != Kind::SingleLine && text.size() - lineStart >= line) {
            text += kind == Kind::CrLf ? "\r\n" : "\n";
            lineStart = text.size();
            line = lineLength(random);
        } else {
            text += ' ';
        }
    }
    text.truncate(size);
    return text;
}

bool writeGenerated(Kind kind, qint64 megabytes, const QString &path)
{
    QFile out(path);
    const QByteArray text = generate(kind, megabytes << 20);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

// The files that other editors open beside this one: lines of either break, and an
// empty file, in folder as crlf.txt, lf.txt and empty.txt.
int writeFiles(const QString &folder, qint64 megabytes)
{
    const struct {
        const char *name;
        Kind kind;
        qint64 megabytes;
    } files[]
        = { { "crlf.txt", Kind::CrLf, megabytes }, { "lf.txt", Kind::Lf, megabytes }, { "empty.txt", Kind::Lf, 0 } };
    for (const auto &file : files) {
        const QString path = QDir(folder).filePath(QLatin1String(file.name));
        if (!writeGenerated(file.kind, file.megabytes, path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// The figures of one child: named values (milliseconds, or MB where they are memory),
// and its peak memory.
struct ChildResult {
    QMap<QString, double> values;
    qint64 peakBytes = 0;
};

// Runs this program again with arguments. A child reports the largest of its own peak
// and this process's size when it was started (Linux keeps it across exec), so this
// process stays small: it even leaves generating the files to a child.
std::optional<QByteArray> runChild(const QStringList &arguments)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(arguments);
    child.start();
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit %d):\n%s\n", qPrintable(arguments.join(QLatin1Char(' '))),
            child.exitCode(), child.readAllStandardError().constData());
        return std::nullopt;
    }
    return child.readAllStandardOutput();
}

std::optional<ChildResult> runMeasure(const QString &measure, const QString &file)
{
    const std::optional<QByteArray> output = runChild({ QStringLiteral("--child"), measure, file });
    if (!output)
        return std::nullopt;
    ChildResult result;
    for (const QByteArray &line : output->split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "value")
            result.values.insert(QString::fromLatin1(words[1]), words[2].toDouble());
        else if (words.size() == 2 && words[0] == "rss")
            result.peakBytes = words[1].toLongLong();
    }
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString milliseconds(double value)
{
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return QString::number(value, 'f', decimals) + QStringLiteral(" ms");
}

QString megabytes(double bytes)
{
    return bytes > 0 ? QString::number(bytes / double(1 << 20), 'f', 0) + QStringLiteral(" MB") : QStringLiteral("-");
}

// Every sample of a run, by file (empty for start-up) and value name, and the peak
// memory of each child by file and measure.
struct Samples {
    QMap<QString, QMap<QString, std::vector<double>>> values;
    QMap<QString, QMap<QString, std::vector<double>>> peaks;

    void add(const QString &file, const QString &measure, const ChildResult &result)
    {
        for (auto it = result.values.cbegin(); it != result.values.cend(); ++it)
            values[file][it.key()].push_back(it.value());
        peaks[file][measure].push_back(double(result.peakBytes));
    }
    double value(const QString &file, const QString &name) const { return median(values.value(file).value(name)); }
    double peak(const QString &file, const QString &measure) const { return median(peaks.value(file).value(measure)); }
};

struct Row {
    const char *label;
    const char *value;
    const char *measure; // the child that gives it, for its memory
    const char *baselineLabel;
    const char *baselineValue; // null: a fixed baseline
    const char *baselineMeasure;
    double fixedBaseline = 0;
};

const Row fileRows[] = {
    { "Open", "open", "open", "read + decode", "read", "read" },
    { "Open", "open", "open", "QPlainTextEdit::setPlainText", "plain", "plain" },
    { "Open: longest freeze", "freeze", "open", "setPlainText (one freeze)", "plain", "plain" },
    { "Open: progress box shown (1 = yes)", "progress_shown", "open", nullptr, nullptr, nullptr },
    { "Keystroke at the start", "type_start", "type", "one frame", nullptr, nullptr, 16 },
    { "Keystroke in the middle", "type_middle", "type", "one frame", nullptr, nullptr, 16 },
    { "Keystroke at the end", "type_end", "type", "one frame", nullptr, nullptr, 16 },
    { "Save As", "save", "save", "QFile write", "qfile", "qfile" },
    { "Save As", "save", "save", "QFile write + fsync", "qfile_sync", "qfile" },
    { "Word count", "count", "count", "memchr pass", "memchr", "scan" },
    { "Word count after a keystroke", "count_edited", "count", "memchr pass", "memchr", "scan" },
    { "Word count function alone", "wordcount_function", "scan", "memchr pass", "memchr", "scan" },
    { "Select All", "selectall", "count", "memchr pass", "memchr", "scan" },
    { "Select All after a keystroke", "selectall_edited", "count", "memchr pass", "memchr", "scan" },
    { "Text store: build from the text", "store_build", "store", "decoding alone", "store_decode", "store" },
    { "Text store: insert in the middle", "store_insert", "store", "QString::insert", "qstring_insert", "store" },
    { "Text store: delete all", "store_delete_all", "store", "memchr pass", "store_memchr", "store" },
    { "Text store: undo of delete all", "store_undo_all", "store", "memchr pass", "store_memchr", "store" },
    { "Text store: pass over the chunks", "store_pass", "store", "memchr pass", "store_memchr", "store" },
    { "Text view: set the text, drawn", "view_settext", "view", "read + decode", "read", "read" },
    { "Text view: keystroke at the start", "view_type_start", "view", "keystroke, empty view", "view_type_empty",
        "view" },
    { "Text view: keystroke in the middle", "view_type_middle", "view", "keystroke, empty view", "view_type_empty",
        "view" },
    { "Text view: keystroke at the end", "view_type_end", "view", "keystroke, empty view", "view_type_empty", "view" },
    { "Text view: Page Down", "view_pagedown", "view", "Page Down, first 64 Ki", "view_pagedown_small", "view" },
    { "Text view: Ctrl+End", "view_ctrlend", "view", "Ctrl+End, first 64 Ki", "view_ctrlend_small", "view" },
    { "Text view: scroll bar to the middle", "view_scroll_middle", "view", "Page Down, first 64 Ki",
        "view_pagedown_small", "view" },
    { "Text view: Enter at the start", "view_enter_start", "view", "keystroke, empty view", "view_type_empty", "view" },
    { "Text view: wrap all in idle time", "view_wrap_all", "view", "read + decode", "read", "read" },
    { "Text view: Open", "viewopen", "viewopen", "read + decode", "read", "read" },
    { "Text view: Open, longest freeze", "viewopen_freeze", "viewopen", "one frame", nullptr, nullptr, 16 },
    { "Text view: word count after a keystroke", "view_count_edited", "viewcommands", "memchr pass", "memchr", "scan" },
    { "Text view: Save As after a keystroke", "view_save_edited", "viewcommands", "QFile write + fsync", "qfile_sync",
        "qfile" },
};

// Start-up has no file: its children's figures go under their own names.
const Row startUpRows[] = {
    { "Start-up to the first paint", "first_paint", "startup", "bare QMainWindow", "first_paint", "bare" },
    { "Start-up to the first paint", "first_paint", "startup", "bare QMainWindow, one menu", "first_paint",
        "bare_menu" },
    { "Window + QPlainTextEdit: 1st paint", "first_paint", "bare_plaintextedit", "bare QMainWindow, one menu",
        "first_paint", "bare_menu" },
    { "Window + text view: first paint", "first_paint", "bare_textview", "bare QMainWindow, one menu", "first_paint",
        "bare_menu" },
};

// The memory resident at the first paint, in MB: of a start-up window against the bare
// window with one menu, and what it adds to that window against the most an empty
// document may add.
struct MemoryRow {
    const char *label;
    const char *measure;
    bool added; // the difference to the baseline, against the allowance
};

const MemoryRow startUpMemoryRows[] = {
    { "Start-up: resident at first paint", "startup", false },
    { "Start-up: added to the bare window", "startup", true },
    { "Window + QPlainTextEdit: resident", "bare_plaintextedit", false },
    { "Window + QPlainTextEdit: added", "bare_plaintextedit", true },
    { "Window + text view: resident", "bare_textview", false },
    { "Window + text view: added", "bare_textview", true },
};
const char *const memoryBaseline = "bare_menu";
constexpr double allowedMegabytes = 5;

const char *const rowFormat = "| %-34s | %-17s | %10s | %-28s | %10s | %6s | %7s | %8s | %8s |\n";

void printRow(const Row &row, const QString &fileName, const Samples &samples, const QString &file,
    const QString &baselineFile, qint64 fileBytes)
{
    const double value = samples.value(file, QLatin1String(row.value));
    const bool flag = !row.baselineLabel;
    const double baseline
        = row.baselineValue ? samples.value(baselineFile, QLatin1String(row.baselineValue)) : row.fixedBaseline;
    const double peak = samples.peak(file, QLatin1String(row.measure));
    const double baselinePeak
        = row.baselineMeasure ? samples.peak(baselineFile, QLatin1String(row.baselineMeasure)) : 0;
    std::printf(rowFormat, row.label, qPrintable(fileName),
        qPrintable(flag ? QString::number(value) : milliseconds(value)), flag ? "" : row.baselineLabel,
        qPrintable(flag ? QString() : milliseconds(baseline)),
        qPrintable(flag || baseline <= 0 ? QString() : QString::number(value / baseline, 'f', 2)),
        qPrintable(megabytes(peak)), qPrintable(megabytes(baselinePeak)),
        qPrintable(
            fileBytes > 0 && peak > 0 ? QString::number(peak / double(fileBytes), 'f', 1) : QStringLiteral("-")));
}

void printMemoryRow(const MemoryRow &row, const Samples &samples)
{
    const auto inMegabytes = [](double value) { return QString::number(value, 'f', 1) + QStringLiteral(" MB"); };
    const QLatin1String name("resident_at_first_paint");
    const double resident = samples.value(QLatin1String(row.measure), name);
    const double bare = samples.value(QLatin1String(memoryBaseline), name);
    const double value = row.added ? resident - bare : resident;
    const double baseline = row.added ? allowedMegabytes : bare;
    std::printf(rowFormat, row.label, "", qPrintable(inMegabytes(value)),
        row.added ? "allowed over one menu" : "bare QMainWindow, one menu", qPrintable(inMegabytes(baseline)),
        qPrintable(baseline > 0 ? QString::number(value / baseline, 'f', 2) : QString()),
        qPrintable(megabytes(samples.peak(QLatin1String(row.measure), QLatin1String(row.measure)))),
        qPrintable(megabytes(samples.peak(QLatin1String(memoryBaseline), QLatin1String(memoryBaseline)))), "-");
}

// With --huge, a 1 GiB file of LF lines is opened too. Only the measures named here run
// on it (the others would take hours); a child that fails on it, as an Open the program
// refuses, leaves its rows "failed" instead of ending the run.
const TestFile hugeFile { Kind::Lf, 1024, 3, {} };
const char *const hugeMeasures[] = { "read", "open", "viewopen" };

bool isHugeMeasure(const char *measure)
{
    return std::any_of(std::begin(hugeMeasures), std::end(hugeMeasures),
        [measure](const char *huge) { return std::strcmp(huge, measure) == 0; });
}

bool measureHuge(const QTemporaryDir &folder, Samples &samples)
{
    const QString path = folder.filePath(QStringLiteral("file-huge.txt"));
    if (!runChild({ QStringLiteral("--generate"), QString::number(int(hugeFile.kind)),
            QString::number(hugeFile.megabytes), path })) {
        return false;
    }
    std::fprintf(
        stderr, "%s: %d run(s) of %zu measures\n", qPrintable(hugeFile.name()), hugeFile.runs, std::size(hugeMeasures));
    for (int run = 0; run < hugeFile.runs; ++run) {
        for (const char *measure : hugeMeasures) {
            if (const std::optional<ChildResult> result = runMeasure(QLatin1String(measure), path))
                samples.add(hugeFile.name(), QLatin1String(measure), *result);
        }
    }
    QFile::remove(path);
    return true;
}

void printHugeRows(const Samples &samples)
{
    const QString file = hugeFile.name();
    for (const Row &row : fileRows) {
        if (!isHugeMeasure(row.measure) || (row.baselineMeasure && !isHugeMeasure(row.baselineMeasure)))
            continue;
        const std::vector<double> values = samples.values.value(file).value(QLatin1String(row.value));
        if (int(values.size()) < hugeFile.runs) {
            const QString baseline
                = row.baselineValue ? milliseconds(samples.value(file, QLatin1String(row.baselineValue))) : QString();
            std::printf(rowFormat, row.label, qPrintable(file), "failed", row.baselineLabel ? row.baselineLabel : "",
                qPrintable(baseline), "", "", "", "");
        } else {
            printRow(row, file, samples, file, file, hugeFile.bytes());
        }
    }
}

QString describeMachine()
{
    QFile cpuInfo(QStringLiteral("/proc/cpuinfo"));
    QString cpu;
    int cores = 0;
    if (cpuInfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpuInfo.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                ++cores;
            }
        }
    }
    return QStringLiteral("%1, %2 cores; Qt %3; platform %4")
        .arg(cpu)
        .arg(cores)
        .arg(QLatin1String(qVersion()))
        .arg(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return scribix::bench::runMeasure(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), childArgc, argv);
    }
    if (argc == 5 && std::strcmp(argv[1], "--generate") == 0) {
        return writeGenerated(Kind(std::atoi(argv[2])), std::atoll(argv[3]), QString::fromLocal8Bit(argv[4])) ? 0 : 1;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write-files") == 0)
        return writeFiles(QString::fromLocal8Bit(argv[2]), argc == 4 ? std::atoll(argv[3]) : 100);
    bool quick = false;
    bool huge = false;
    // --only NAME,NAME: only the rows those measures give (each with its baseline).
    QStringList only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--huge") == 0)
            huge = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]).split(u',');
    }
    const auto chosen = [&only](const Row &row) { return only.isEmpty() || only.contains(QLatin1String(row.measure)); };
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // Nothing the children do reaches the user's settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));

    std::vector<TestFile> files;
    if (quick) {
        files = { { Kind::CrLf, 1, 1, {} }, { Kind::Lf, 1, 1, {} }, { Kind::SingleLine, 1, 1, {} } };
    } else {
        files = { { Kind::CrLf, 1, 5, {} }, { Kind::Lf, 1, 5, {} }, { Kind::CrLf, 10, 5, {} }, { Kind::Lf, 10, 5, {} },
            { Kind::CrLf, 100, 3, {} }, { Kind::Lf, 100, 3, {} }, { Kind::SingleLine, 10, 5, {} } };
    }
    static const std::vector<const char *> measures = { "read", "plain", "open", "type", "save", "qfile", "count",
        "scan", "store", "view", "viewopen", "viewcommands" };

    std::vector<const char *> run;
    for (const char *measure : measures) {
        const bool needed = std::any_of(std::begin(fileRows), std::end(fileRows), [&](const Row &row) {
            return chosen(row)
                && (std::strcmp(row.measure, measure) == 0
                    || (row.baselineMeasure && std::strcmp(row.baselineMeasure, measure) == 0));
        });
        if (needed)
            run.push_back(measure);
    }

    Samples samples;
    for (TestFile &file : files) {
        file.path = folder.filePath(QStringLiteral("file-%1-%2.txt").arg(int(file.kind)).arg(file.megabytes));
        if (!runChild({ QStringLiteral("--generate"), QString::number(int(file.kind)), QString::number(file.megabytes),
                file.path })) {
            return 1;
        }
        std::fprintf(stderr, "%s: %d run(s) of %zu measures\n", qPrintable(file.name()), file.runs, run.size());
        for (int i = 0; i < file.runs; ++i) {
            for (const char *measure : run) {
                const std::optional<ChildResult> result = runMeasure(QLatin1String(measure), file.path);
                if (!result)
                    return 1;
                samples.add(file.name(), QLatin1String(measure), *result);
            }
        }
        QFile::remove(file.path);
    }
    if (huge && !measureHuge(folder, samples))
        return 1;
    const bool startUp = std::any_of(std::begin(startUpRows), std::end(startUpRows), chosen);
    QString textAreaSize;
    if (startUp) {
        const std::optional<ChildResult> textArea = runMeasure(QStringLiteral("text_area_size"), QString());
        if (!textArea)
            return 1;
        textAreaSize = QStringLiteral("%1x%2")
                           .arg(textArea->values.value(QStringLiteral("text_area_width")))
                           .arg(textArea->values.value(QStringLiteral("text_area_height")));
    }
    for (int i = 0; startUp && i < (quick ? 1 : 5); ++i) {
        for (const char *measure : { "startup", "bare", "bare_menu", "bare_plaintextedit", "bare_textview" }) {
            const std::optional<ChildResult> result = runMeasure(QLatin1String(measure), textAreaSize);
            if (!result)
                return 1;
            samples.add(QLatin1String(measure), QLatin1String(measure), *result);
        }
    }

    std::printf(
        "%s%s\n\n", qPrintable(describeMachine()), quick ? " (quick: one run of 1 MB files, no figures to go by)" : "");
    std::printf(rowFormat, "measure", "file", "median", "baseline", "median", "ratio", "RSS", "base RSS", "RSS/file");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", QByteArray(36, '-').constData(), QByteArray(19, '-').constData(),
        QByteArray(12, '-').constData(), QByteArray(30, '-').constData(), QByteArray(12, '-').constData(),
        QByteArray(8, '-').constData(), QByteArray(9, '-').constData(), QByteArray(10, '-').constData(),
        QByteArray(10, '-').constData());
    for (const TestFile &file : files) {
        for (const Row &row : fileRows) {
            if (chosen(row))
                printRow(row, file.name(), samples, file.name(), file.name(), file.bytes());
        }
    }
    if (huge)
        printHugeRows(samples);
    // The start-up rows come together: the memory rows read the windows' children too.
    if (startUp) {
        for (const Row &row : startUpRows)
            printRow(row, QString(), samples, QLatin1String(row.measure), QLatin1String(row.baselineMeasure), 0);
        for (const MemoryRow &row : startUpMemoryRows)
            printMemoryRow(row, samples);
    }
    return 0;
}
