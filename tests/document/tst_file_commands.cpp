// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/file_commands.h"
#include "document/text_codec.h"
#include "document/text_file.h"

#include "platform/file_dialog.h"
#include "platform/text_area.h"
#include "platform/text_loader.h"
#include "textview/text_view.h"

#include "fake_text_area.h"
#include "scripted_file_chooser.h"
#include "scripted_message_box.h"
#include "scripted_progress.h"
#include "unprivileged.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <new>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace scribix;
using document::SaveOutcome;

namespace {

// Checks opening, saving and emptying a document against real files, folders, links, FIFOs, pipes
// and devices. In the usual path a scripted chooser gives a file name to the file dialog, the
// command moves the bytes between that file and the text area, and scripted message and progress
// boxes record what the user would have seen. init builds new objects and a new temporary folder
// for each row, and cleanup takes them down. An answer must be queued before the command that asks
// for it. Many tests compare the folder's entries before and after a save, to catch leftovers.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<cannot read>");
}

// Truncates a file that exists and writes into it, so its inode, links and mode stay. A failed
// check here marks the test as failed but returns only from this helper; the caller goes on.
void writeContent(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

// The path as bytes for the POSIX calls. In name(x).constData() the temporary array lives until
// the end of the full expression, so the pointer may be passed to a call but not kept for a later
// statement.
QByteArray name(const QString &path)
{
    return QFile::encodeName(path);
}

// Every byte value once, without the line breaks, so that one line holds them all.
QByteArray everyByteButLineBreaks()
{
    QByteArray bytes;
    // An int counter, as an 8-bit one could not reach 256 to end the loop. Two of the 256 values
    // are left out, which gives 254 bytes.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += char(b);
    }
    return bytes;
}

// LC_CTYPE switched for one test row. en_US.ISO-8859-1 is built first into a folder of
// our own, which LOCPATH points at while the row runs (and no longer after it: a child
// process would look for its own locale there).
class CharacterLocale
{
public:
    // The members save the old state before the body changes it. The locale name is copied into a
    // byte array because a later setlocale call may overwrite the string it returned. m_hadLocPath
    // is kept apart from the value, since an unset variable and an empty one both read as empty.
    explicit CharacterLocale(const QByteArray &locale)
        : m_saved(std::setlocale(LC_CTYPE, nullptr))
        , m_savedLocPath(qgetenv("LOCPATH"))
        , m_hadLocPath(qEnvironmentVariableIsSet("LOCPATH"))
    {
        // Has to come before setlocale, which looks in LOCPATH for a folder with the locale's
        // name.
        if (locale == "en_US.ISO-8859-1")
            qputenv("LOCPATH", latin1LocaleFolder());
        // setlocale returns null and leaves the locale as it was when it cannot set the new one.
        // The object is usable all the same, so a test must ask isOk before it relies on the
        // locale.
        m_ok = std::setlocale(LC_CTYPE, locale.constData()) != nullptr;
    }
    // Runs on each way out of a test, also when a failed check returns early, so the next row
    // starts in the old locale. A variable that was unset is unset again, not set to an empty
    // value.
    ~CharacterLocale()
    {
        std::setlocale(LC_CTYPE, m_saved.constData());
        if (m_hadLocPath)
            qputenv("LOCPATH", m_savedLocPath);
        else
            qunsetenv("LOCPATH");
    }
    bool isOk() const { return m_ok; }

private:
    // Both statics are set up on the first call, so localedef runs once per process and later rows
    // reuse its result. The folder stays until the program ends. If localedef cannot be started or
    // returns an error, the result is an empty array.
    static QByteArray latin1LocaleFolder()
    {
        static QTemporaryDir folder;
        static const bool built
            = QProcess::execute(QStringLiteral("localedef"),
                  { QStringLiteral("-i"), QStringLiteral("en_US"), QStringLiteral("-f"), QStringLiteral("ISO-8859-1"),
                      folder.filePath(QStringLiteral("en_US.ISO-8859-1")) })
            == 0;
        return built ? QFile::encodeName(folder.path()) : QByteArray();
    }

    QByteArray m_saved;
    QByteArray m_savedLocPath;
    bool m_hadLocPath;
    bool m_ok = false;
};

// Records the cursor shape that is showing whenever the command reads or sets the text.
class CursorSpyTextArea final : public FakeTextArea
{
public:
    // Mutable because forEachChunk is const and still has to add to it.
    mutable QList<int> cursorShapes;

    // Records once per pass over the text, before the first chunk, not once for each chunk. The
    // list length therefore also tells how many passes a command made.
    void forEachChunk(const std::function<void(const QString &chunk)> &visit) const override
    {
        record();
        FakeTextArea::forEachChunk(visit);
    }
    void setText(const QString &text) override
    {
        record();
        FakeTextArea::setText(text);
    }

private:
    // A missing override cursor is recorded as -1 instead of being skipped, so a command that
    // works without the wait cursor shows up in the comparison.
    void record() const
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorShapes.append(cursor ? int(cursor->shape()) : -1);
    }
};

// Answers as the script says, then changes the files as another program might while
// the command is between the dialog and its reading or writing.
class ChangingFileChooser final : public platform::FileChooser
{
public:
    // Holds answers by reference, so that chooser must outlive this one. The change is a callable
    // that runs after each dialog, whether it was answered or cancelled.
    ChangingFileChooser(platform::FileChooser &answers, std::function<void()> change)
        : m_answers(answers)
        , m_change(std::move(change))
    {
    }
    std::optional<QString> chooseOpen(const Request &request) override
    {
        // The answer is taken first and the change made second, so the command receives a name
        // that was right when it was picked and may be out of date when it is used.
        std::optional<QString> chosen = m_answers.chooseOpen(request);
        m_change();
        return chosen;
    }
    std::optional<QString> chooseSave(const Request &request) override
    {
        // The same order as in chooseOpen: the target changes after the user has picked it and
        // before the save looks at it.
        std::optional<QString> chosen = m_answers.chooseSave(request);
        m_change();
        return chosen;
    }

private:
    platform::FileChooser &m_answers;
    std::function<void()> m_change;
};

// The memory that Open counts on in these tests.
constexpr qint64 memoryForOpen = qint64(48) << 20;

// What stands in the way of a save. failedWriteKeepsEverything turns each value into a real
// condition on disk or in the process, and its data pairs each with the errno value expected in
// the message.
enum class Fault { ReadOnlyTarget, ReadOnlyFolder, FileSizeLimit, FolderGone, Directory };
// What happens to the file between the dialog's answer and the reading. The first three leave a
// regular file that opens with its new content; the others must leave the text alone.
enum class OpenChange { Grows, Shrinks, Empties, Deleted, BecomesFolder, BecomesFifo, BecomesTooLarge };
enum class SaveChange { FolderRemoved, BecomesFolder, BecomesLink, Created, Deleted, Rewritten, MadeReadOnly };
// What the chosen name is before the save. The name picked and the file that must receive the text
// differ for links, and for the hard link the test reads the other name.
enum class Target {
    Plain,
    Mode0640,
    OtherOwner,
    SymbolicLink,
    RelativeLink,
    LinkToMissing,
    HardLink,
    WritableFileInReadOnlyFolder,
    LongerOldContent
};

} // namespace

// The macro specialises a Qt template, so it stands at global scope, after the unnamed namespace
// that defines the enums. It makes the types known to the data tables.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(OpenChange)
Q_DECLARE_METATYPE(SaveChange)

class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void saveWritesTheChunksAsOneText_data();
    void saveWritesTheChunksAsOneText();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void dialogOffersFiltersAndTheLastPath();
    void failedOpenKeepsTheText_data();
    void failedOpenKeepsTheText();
    void tooLargeFileKeepsTheText_data();
    void tooLargeFileKeepsTheText();
    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
    void saveReplacesContentAndKeepsTheFile_data();
    void saveReplacesContentAndKeepsTheFile();
    void fileChangesBeforeItIsRead_data();
    void fileChangesBeforeItIsRead();
    void generatedFileIsReadWhole();
    void targetChangesBeforeItIsWritten_data();
    void targetChangesBeforeItIsWritten();
    void busyCursorWhileWorking();
    void cancelledOpenKeepsEverything_data();
    void cancelledOpenKeepsEverything();
    void cancelledSaveNeverDamagesTheFile_data();
    void cancelledSaveNeverDamagesTheFile();
    void stopIsHonouredOnlyBeforeTheOldFileIsTouched_data();
    void stopIsHonouredOnlyBeforeTheOldFileIsTouched();
    void writesWithoutProgress();
    void anotherUsersFileKeepsItsOwner_data();
    void anotherUsersFileKeepsItsOwner();
    void killedSaveLeavesNothingBehind_data();
    void killedSaveLeavesNothingBehind();
    void newEmptiesEvenLockedText();
    void openByNameTellsWhyItFailed_data();
    void openByNameTellsWhyItFailed();
    void streamIsReadToItsEnd_data();
    void streamIsReadToItsEnd();
    void streamThatMayNeverEndIsRefused_data();
    void streamThatMayNeverEndIsRefused();
    void silentPipeCanBeCancelled();
    void pipeLongerThanTheLimitIsTooLarge();

private:
    // For names relative to the test folder. QTemporaryDir::filePath refuses an absolute path, so
    // tests that also take names such as /dev/null use QDir::absoluteFilePath instead.
    QString path(const QString &fileName) const { return m_dir->filePath(fileName); }
    // Queues the answer first, because the dialog asks for it while fileOpen runs. fileOpen gives
    // no result here, so callers judge it by the text, the messages and the progress runs.
    void open(const QString &file)
    {
        m_chooser->chooseNext(file);
        document::fileOpen(*m_text, *m_dialog, m_messages, m_progress);
    }
    // Leaves text, dialog, messages and progress as they are, so a test can open and then save and
    // look at both steps together.
    SaveOutcome saveAs(const QString &file)
    {
        m_chooser->chooseNext(file);
        return document::fileSaveAs(*m_text, *m_dialog, m_messages, m_progress);
    }
    // Every name in the test folder: a failed or finished save leaves no temporary file.
    QStringList folderEntries() const
    {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // m_dialog is built on *m_chooser, so it is declared after the chooser and destroyed before
    // it. cleanup resets them in the same order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedFileChooser> m_chooser;
    std::unique_ptr<platform::FileDialog> m_dialog;
    ScriptedMessageBox m_messages;
    ScriptedProgress m_progress;
    std::unique_ptr<textview::TextView> m_text;
};

// Runs before each data row, not once per test function. A row can therefore count messages and
// progress runs from zero and find an empty folder.
void TestFileCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_chooser = std::make_unique<ScriptedFileChooser>();
    // Takes the chooser by reference, so the chooser has to be made first and must not be replaced
    // while this dialog is in use.
    m_dialog = std::make_unique<platform::FileDialog>(*m_chooser, 1000);
    m_messages.clear();
    m_progress = ScriptedProgress();
    m_text = std::make_unique<textview::TextView>();
    // Open's limit then takes a file of some megabytes, and refuses a sparse one at once.
    document::setMemoryForOpen(memoryForOpen);
}

// Runs after a row whether it passed, failed or was skipped, so a row that returns early needs no
// clean-up of its own for folders and permissions.
void TestFileCommands::cleanup()
{
    // Folders made read-only by a test must be writable again to be removed.
    if (m_dir)
        QProcess::execute(QStringLiteral("chmod"), { QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir->path() });
    // This setting belongs to the document code and not to an object of the test, so it would
    // otherwise outlast the row.
    document::setMemoryForOpen(std::nullopt);
    m_text.reset();
    m_dialog.reset();
    m_chooser.reset();
    m_dir.reset();
}

// The rows put content that a decoder might normalise, drop or replace through an open and a save:
// line endings, NUL bytes, malformed UTF-8 and byte-order marks.
void TestFileCommands::roundTrip_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("bytes");
    // Content with NUL bytes is given with its length, since the constructor from a plain string
    // would stop at the first one. Some literals are split before an "e", because a hex escape
    // takes in as many hex digits as follow: "\xE9e" would be read as one escape.
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        { "empty file", QByteArray() },
        { "abc", QByteArray("abc") },
        { "CRLF", QByteArray("one\r\ntwo\r\nthree") },
        { "LF only", QByteArray("one\ntwo\nthree") },
        { "CR only", QByteArray("one\rtwo\rthree") },
        { "mixed endings", QByteArray("a\r\nb\nc\rd\r\r\ne\n\r") },
        { "final break", QByteArray("last line\r\n") },
        { "invalid UTF-8", QByteArray("ok \xC3\x28 \xE2\x82 \xFF\xFE \xED\xA0\x80 end") },
        { "NUL bytes", QByteArray("a\0b\0\0c", 6) },
        { "Latin-1 text",
            QByteArray("Caf\xE9 cr\xE8me br\xFBl\xE9"
                       "e \xA9 \xFF") },
        { "byte-order mark", QByteArray("\xEF\xBB\xBFwith a mark") },
        { "UTF-8 text",
            QByteArray("gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x82\xAC \xF0\x9F\x98\x80") },
        { "one byte", QByteArray("x") },
        { "only CR", QByteArray("\r") },
        { "only LF", QByteArray("\n") },
        { "100 000 blank lines", QByteArray(100000, '\n') },
        { "100 000 blank CRLF lines", QByteArray("\r\n").repeated(100000) },
        { "a 1 MB line", QByteArray(1 << 20, 'x') },
        { "a 1 MB line of every byte but CR and LF", everyByteButLineBreaks().repeated((1 << 20) / 254) },
        { "only NUL bytes", QByteArray(4096, '\0') },
        { "lone continuation bytes", QByteArray("a\x80 b\xBF c\x80\x80\x80 \xC3\xA9\xA9") },
        { "overlong forms",
            QByteArray("\xC0\xAF \xC1\xBF \xE0\x80\xAF \xE0\x9F\xBF \xF0\x80\x80\xAF \xF0\x8F\xBF\xBF") },
        { "surrogates encoded in UTF-8", QByteArray("\xED\xA0\x80 \xED\xBF\xBF \xED\xA0\xBD\xED\xB8\x80") },
        { "a stand-in's own code point in UTF-8", QByteArray("valid \xED\xB2\x80 text") },
        { "beyond U+10FFFF and bytes UTF-8 never uses",
            QByteArray("\xF4\x90\x80\x80 \xF5\x80\x80\x80 \xF8\x88\x80\x80\x80 \xFE \xFF") },
        { "a 2-byte sequence cut short at the end", QByteArray("ab\xC3") },
        { "a 3-byte sequence cut short at the end", QByteArray("ab\xE2\x82") },
        { "a 4-byte sequence cut short at the end", QByteArray("ab\xF0\x9F\x98") },
        { "only a byte-order mark", QByteArray("\xEF\xBB\xBF") },
        { "UTF-16 little-endian with its mark", QByteArray("\xFF\xFEh\0i\0\r\0\n\0\xAC\x20", 12) },
        { "UTF-16 big-endian with its mark", QByteArray("\xFE\xFF\0h\0i\0\n\xD8\x3D\xDE\x00", 12) },
    };
    // Each content runs in both locales, so bytes that are malformed in UTF-8 are also read where
    // each byte is a character. The row name joins both, as in "C.UTF-8, empty file".
    for (const char *locale : { "C.UTF-8", "en_US.ISO-8859-1" }) {
        for (const auto &file : files)
            QTest::addRow("%s, %s", locale, file.name) << QByteArray(locale) << file.bytes;
    }
}

// Opened and saved under a new name: the same bytes, then CR LF.
void TestFileCommands::roundTrip()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, bytes);
    // Stays alive to the end of the function, as opening and saving must both happen in the row's
    // locale.
    const CharacterLocale characters(locale);
    QVERIFY2(characters.isOk(), "the locale could not be set up (localedef, package locales)");
    writeContent(path("in.txt"), bytes);

    open(path("in.txt"));
    // In a single-byte character set each byte becomes one UTF-16 unit, so the sizes agree. In
    // UTF-8 they need not: the three bytes E2 82 AC are one unit.
    if (locale.endsWith("ISO-8859-1"))
        QCOMPARE(m_text->text().size(), bytes.size());
    QCOMPARE(saveAs(path("out.txt")), SaveOutcome::Saved);
    // The save adds CR LF whatever the text ends with: an empty file becomes just CR LF, and "last
    // line\r\n" ends in two breaks. Hex with spaces keeps control bytes and malformed ones
    // readable when the comparison fails.
    QCOMPARE(contentOf(path("out.txt")).toHex(' '), (bytes + "\r\n").toHex(' '));
    QCOMPARE(m_messages.shown().size(), 0);
}

void TestFileCommands::saveWritesTheChunksAsOneText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("chunkLength");
    // Twelve units: "a", CR and LF, two surrogates for the emoji, "b", two lone low surrogates
    // that stand for bytes, then CR CR LF LF. The pair and the CR LF are what a chunk's edge can
    // cut through.
    const QString tricky
        = QStringLiteral("a\r\n\U0001F600b") + QChar(0xDCFF) + QChar(0xDC80) + QStringLiteral("\r\r\n\n");
    // Each unit is a chunk of its own, so the surrogate pair and each CR LF are split here.
    QTest::newRow("one unit a chunk") << tricky << qsizetype(1);
    QTest::newRow("three units a chunk") << tricky.repeated(3) << qsizetype(3);
    // 250000 times 12 is 3 million units. 8192 leaves 8 when divided by 12, so the edges move
    // through the pattern: the second, at 16384, falls 4 units into a repeat, between the two
    // halves of the emoji.
    QTest::newRow("3 MB in 8 Ki chunks, past the write blocks") << tricky.repeated(250000) << qsizetype(8192);
    // Parts of the text are encoded on several threads at once.
    QTest::newRow("17 M units in 8 Ki chunks, runs encoded at once") << tricky.repeated(1400000) << qsizetype(8192);
}

// Save As encodes the text chunk by chunk, as it would encode it whole: a pair or a CRLF
// across a chunk's edge and the stand-ins come out as the bytes they stand for.
void TestFileCommands::saveWritesTheChunksAsOneText()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, chunkLength);
    const CharacterLocale characters("C.UTF-8");
    QVERIFY(characters.isOk());
    // Used in place of m_text because its chunk length can be set. The command sees it through the
    // same interface.
    FakeTextArea chunked;
    chunked.setText(text);
    chunked.chunkLength = chunkLength;
    m_chooser->chooseNext(path("saved.txt"));
    QCOMPARE(document::fileSaveAs(chunked, *m_dialog, m_messages, m_progress), SaveOutcome::Saved);
    // The codec encodes the whole text in one call to give the expected bytes. This row therefore
    // checks the joining of chunks, while roundTrip checks the encoding itself.
    const QByteArray expected = document::TextCodec::forLocale().encode(text) + "\r\n";
    QVERIFY(contentOf(path("saved.txt")) == expected);
    // constLast needs a run to be there, so this also relies on the save having used the progress
    // box.
    QVERIFY(m_progress.runs().constLast().progressInOrder);
}

void TestFileCommands::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Open") << false;
    QTest::newRow("Save As") << true;
}

void TestFileCommands::cancelChangesNothing()
{
    QFETCH(bool, save);
    m_text->setText(QStringLiteral("keep\r\nme"));
    writeContent(path("file.txt"), "on disk");
    m_dialog->fileName = path("file.txt");
    // Set to the opposite of what is expected, so that finding it true below shows the command set
    // it and not an earlier value.
    m_dialog->cancelError = false;
    m_chooser->cancelNext();
    if (save)
        QCOMPARE(document::fileSaveAs(*m_text, *m_dialog, m_messages, m_progress), SaveOutcome::Cancelled);
    else
        document::fileOpen(*m_text, *m_dialog, m_messages, m_progress);

    // Exactly one dialog: a cancel must not bring it up again.
    QCOMPARE(m_chooser->shown().size(), 1);
    QVERIFY(m_dialog->cancelError);
    QCOMPARE(m_text->text(), QStringLiteral("keep\r\nme"));
    QCOMPARE(contentOf(path("file.txt")), QByteArray("on disk"));
    QCOMPARE(folderEntries(), QStringList { "file.txt" });
    // The last path also survives the cancel, so the next dialog would still start from it.
    QCOMPARE(m_dialog->fileName, path("file.txt"));
    QCOMPARE(m_messages.shown().size(), 0);
}

void TestFileCommands::dialogOffersFiltersAndTheLastPath()
{
    writeContent(path("first.txt"), "first");
    open(path("first.txt"));
    saveAs(path("no extension"));
    // The third dialog is cancelled because only its request matters: the chooser records what it
    // was asked even when it gives no file.
    m_chooser->cancelNext();
    document::fileOpen(*m_text, *m_dialog, m_messages, m_progress);

    const QList<ScriptedFileChooser::Shown> &shown = m_chooser->shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].mode, ScriptedFileChooser::Mode::Open);
    QCOMPARE(shown[0].request.nameFilters, (QStringList { "Text Files (*.txt*)", "All Files (*)" }));
    // Nothing was opened before, so the first dialog has no path to start from. The successful
    // open then supplies the path for the save dialog, and the successful save supplies the one
    // for the third.
    QCOMPARE(shown[0].request.initialPath, QString());
    QCOMPARE(shown[1].mode, ScriptedFileChooser::Mode::Save);
    QCOMPARE(shown[1].request.nameFilters, (QStringList { "Text Files (*.txt)", "All Files (*)" }));
    QCOMPARE(shown[1].request.initialPath, path("first.txt"));
    QCOMPARE(shown[2].request.initialPath, path("no extension"));
    // No extension is added to a name typed without one.
    QCOMPARE(contentOf(path("no extension")), QByteArray("first\r\n"));
    QVERIFY(!QFileInfo::exists(path("no extension.txt")));
}

void TestFileCommands::failedOpenKeepsTheText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("missing file") << "missing.txt" << false;
    QTest::newRow("directory") << "folder" << false;
    // Opening a FIFO for reading in the ordinary blocking way waits for a writer. A wrong Open
    // would hang on this row and not merely fail.
    QTest::newRow("FIFO without a writer") << "fifo" << false;
    QTest::newRow("device") << "/dev/null" << false;
    QTest::newRow("endless device") << "/dev/zero" << false;
    QTest::newRow("unreadable file") << "secret.txt" << true;
    QTest::newRow("link to a missing file") << "dangling" << false;
    // The link names itself, so resolving it ends in an error and not in a file.
    QTest::newRow("link loop") << "loop" << false;
    // A regular file whose size says 0 and whose first read fails.
    QTest::newRow("file that fails as it is read") << "/proc/self/mem" << false;
}

// Silently, as a cancelled Open; the next Open works.
void TestFileCommands::failedOpenKeepsTheText()
{
    QFETCH(QString, file);
    QFETCH(bool, unprivileged);
    // Permission bits do not stop root from reading, so such a row means something only to an
    // unprivileged user.
    if (unprivileged && !runsUnprivileged())
        return;
    // The whole set of obstacles is made for each row and the row's name picks one. That keeps the
    // data table down to plain names.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(name(path("fifo")).constData(), 0644), 0);
    writeContent(path("secret.txt"), "secret");
    QVERIFY(QFile::setPermissions(path("secret.txt"), QFileDevice::WriteOwner));
    writeContent(path("good.txt"), "good\nfile");
    QVERIFY(QFile::link(QStringLiteral("missing.txt"), path("dangling")));
    QVERIFY(QFile::link(QStringLiteral("loop"), path("loop")));

    m_text->setText(QStringLiteral("old\r\ntext"));
    // absoluteFilePath leaves an absolute name as it is and puts a relative one in the test
    // folder: /dev/null stays itself, while "fifo" becomes the one made above.
    open(QDir(m_dir->path()).absoluteFilePath(file));
    QCOMPARE(m_text->text(), QStringLiteral("old\r\ntext"));
    QCOMPARE(m_messages.shown().size(), 0);
    // The same dialog, progress and text are used again, so a state left behind by the failed Open
    // would show here.
    open(path("good.txt"));
    QCOMPARE(m_text->text(), QStringLiteral("good\nfile"));
}

void TestFileCommands::tooLargeFileKeepsTheText_data()
{
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<qint64>("overLimit");
    QTest::newRow("one byte over the limit") << memoryForOpen << qint64(1);
    // 1 << 36 bytes is 64 GiB over the limit. The file is sparse, so the row needs neither that
    // much disk nor that much memory, provided the size is refused before reading.
    QTest::newRow("more than this machine holds") << memoryForOpen << (qint64(1) << 36);
    // With no memory the limit may come out as 0. The last part of the test, which opens a file of
    // the limit's size, is then left out.
    QTest::newRow("no memory at all") << qint64(0) << qint64(1);
}

// A file larger than the memory available can hold is refused before anything is read:
// the text, its selection and its undo history stay, and the message gives the limit.
void TestFileCommands::tooLargeFileKeepsTheText()
{
    QFETCH(qint64, memory);
    QFETCH(qint64, overLimit);
    // Replaces the value from init for this row. The limit is then worked out by the same function
    // the command's users have, so the test holds no size of its own.
    document::setMemoryForOpen(memory);
    const qint64 limit = document::openLimit(memory);
    // Sparse: it takes no room on disk.
    QFile big(path("big.txt"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(limit + overLimit));
    big.close();

    m_text->setText(QStringLiteral("old text"));
    // The "x" typed at position 3 turns "old text" into "oldx text" and gives the undo history one
    // step. The selection is then moved to 1 and 2, away from where typing left it, so a reset of
    // text, selection or history can be told apart.
    m_text->setSelStart(3);
    QTest::keyClick(m_text.get(), Qt::Key_X);
    m_text->setSelStart(1);
    m_text->setSelLength(2);
    open(path("big.txt"));
    QCOMPARE(m_text->text(), QStringLiteral("oldx text"));
    QCOMPARE(m_text->selStart(), 1);
    QCOMPARE(m_text->selLength(), 2);
    m_text->undo();
    QCOMPARE(m_text->text(), QStringLiteral("old text"));
    QCOMPARE(m_messages.shown().size(), 1);
    const QString prompt = m_messages.shown().constFirst().prompt;
    // Formatted with the default locale, so the expected number has the form the message must
    // show. The full stop after it makes sure the size ends there.
    const QString limitText = QLocale().formattedDataSize(limit);
    QVERIFY2(prompt.contains(path("big.txt")) && prompt.contains(QStringLiteral("too large"))
            && prompt.contains(QStringLiteral("up to ") + limitText + u'.'),
        qPrintable(prompt));
    QCOMPARE(m_messages.shown().constFirst().icon, platform::MessageBox::Icon::Exclamation);

    // A file of the limit's size opens.
    if (limit > 0) {
        // Exactly at the limit the file must open, which fixes the boundary: limit opens, limit +
        // 1 does not. The sparse file reads as NUL bytes, and each of them counts as one unit of
        // the text.
        QVERIFY(QFile::resize(path("big.txt"), limit));
        open(path("big.txt"));
        QCOMPARE(m_text->length(), limit);
        // Still the one message from the refused Open; the second one added none.
        QCOMPARE(m_messages.shown().size(), 1);
    }
}

// Each row gives the errno value whose text must appear in the message. The permission rows need
// an unprivileged user, because root is not held back by mode bits.
void TestFileCommands::failedWriteKeepsEverything_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("read-only target") << Fault::ReadOnlyTarget << EACCES << true;
    QTest::newRow("new file in a read-only folder") << Fault::ReadOnlyFolder << EACCES << true;
    QTest::newRow("no room: file size limit") << Fault::FileSizeLimit << EFBIG << false;
    QTest::newRow("folder gone") << Fault::FolderGone << ENOENT << false;
    QTest::newRow("a folder's name") << Fault::Directory << EISDIR << false;
}

// The file on disk stays as it was, the text stays in the window, and one message
// names the file and the reason.
void TestFileCommands::failedWriteKeepsEverything()
{
    QFETCH(Fault, fault);
    QFETCH(int, error);
    QFETCH(bool, unprivileged);
    if (unprivileged && !runsUnprivileged())
        return;

    // target.txt exists for each fault, even where the save goes elsewhere, so the check that its
    // content is unchanged applies to all rows.
    const QByteArray old = "old content, to be kept\n";
    QString target = path("target.txt");
    writeContent(target, old);
    QString text = QStringLiteral("new text\r\n");
    struct rlimit savedLimit = {};
    switch (fault) {
    case Fault::ReadOnlyTarget:
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        break;
    case Fault::ReadOnlyFolder:
        // target.txt stays outside the locked folder. folderEntries lists only the top level, so
        // the missing new file inside "locked" gets a check of its own further down.
        target = path("locked/new.txt");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    case Fault::FileSizeLimit: {
        // The write fails with EFBIG instead of the process being killed by SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
        // 20000 characters against a limit of 4096 bytes, so the write is sure to run into the
        // limit partway.
        text = QString(20000, QLatin1Char('x'));
        struct rlimit limit = savedLimit;
        // Only the soft limit is lowered. The hard limit stays, which lets the process raise the
        // soft one again afterwards.
        limit.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        break;
    }
    case Fault::FolderGone:
        target = path("gone/new.txt");
        break;
    case Fault::Directory:
        // The folder itself is given as the file to write, so the system answers that it is a
        // directory.
        target = m_dir->path();
        break;
    }
    m_text->setText(text);
    // Taken after the fault is set up, so folders made for the fault do not count as leftovers of
    // the save.
    const QStringList entriesBefore = folderEntries();

    const SaveOutcome outcome = saveAs(target);
    // Restored before the first check. A failing QCOMPARE returns at once, and the limit would
    // then apply to the later tests and to the test log.
    if (fault == Fault::FileSizeLimit)
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);

    QCOMPARE(outcome, SaveOutcome::Failed);
    QCOMPARE(contentOf(path("target.txt")), old);
    QCOMPARE(m_text->text(), text);
    QCOMPARE(folderEntries(), entriesBefore);
    if (fault == Fault::ReadOnlyFolder)
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(m_messages.shown().size(), 1);
    const ScriptedMessageBox::Shown &message = m_messages.shown().constFirst();
    // qt_error_string turns the errno value into the system's own text, so the expected words are
    // not written out here. The prompt must hold both the chosen path and the reason.
    QVERIFY2(
        message.prompt.contains(target) && message.prompt.contains(qt_error_string(error)), qPrintable(message.prompt));
    QCOMPARE(message.buttons, platform::MessageBox::Buttons::Ok);
    QCOMPARE(message.icon, platform::MessageBox::Icon::Exclamation);
}

void TestFileCommands::saveReplacesContentAndKeepsTheFile_data()
{
    QTest::addColumn<Target>("kind");
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("new file") << Target::Plain << false;
    QTest::newRow("permission bits") << Target::Mode0640 << false;
    QTest::newRow("owner and group") << Target::OtherOwner << false;
    QTest::newRow("symbolic link") << Target::SymbolicLink << false;
    QTest::newRow("relative link into another folder") << Target::RelativeLink << false;
    QTest::newRow("link to a missing file") << Target::LinkToMissing << false;
    QTest::newRow("hard link") << Target::HardLink << false;
    QTest::newRow("writable file in a read-only folder") << Target::WritableFileInReadOnlyFolder << true;
    QTest::newRow("longer old content") << Target::LongerOldContent << false;
}

void TestFileCommands::saveReplacesContentAndKeepsTheFile()
{
    QFETCH(Target, kind);
    QFETCH(bool, unprivileged);
    if (unprivileged && !runsUnprivileged())
        return;
    // Giving a file to another owner needs root, so this row is skipped for others, the reverse of
    // the rows that need an unprivileged user.
    if (kind == Target::OtherOwner && ::geteuid() != 0)
        QSKIP("only root may give a file to another owner to set up this case");

    QDir dir(m_dir->path());
    QString chosen = path("file.txt"); // the name picked in the dialog
    // Starts out the same as chosen. The cases with links point it at the file behind the name,
    // and the content, owner and mode are checked there.
    QString written = chosen; // the file that must hold the text
    switch (kind) {
    case Target::Plain:
        break;
    case Target::Mode0640:
        writeContent(chosen, "old");
        QCOMPARE(::chmod(name(chosen).constData(), 0640), 0);
        break;
    case Target::OtherOwner:
        writeContent(chosen, "old");
        QCOMPARE(::chown(name(chosen).constData(), 65534, 65534), 0);
        // The mode is set after the owner, as a change of owner can clear bits of the mode. 0604
        // is unlike what a new file usually gets, so a file made anew would be noticed.
        QCOMPARE(::chmod(name(chosen).constData(), 0604), 0);
        break;
    case Target::SymbolicLink:
        writeContent(path("real.txt"), "old");
        QVERIFY(QFile::link(QStringLiteral("real.txt"), chosen));
        written = path("real.txt");
        break;
    case Target::RelativeLink:
        QVERIFY(dir.mkdir(QStringLiteral("sub")));
        writeContent(path("real.txt"), "old");
        chosen = path("sub/link.txt");
        // A relative link is read from the folder it lies in: sub/link.txt with ../real.txt leads
        // to real.txt in the test folder. Taken from the current folder instead, it would lead
        // elsewhere.
        QVERIFY(QFile::link(QStringLiteral("../real.txt"), chosen));
        written = path("real.txt");
        break;
    case Target::LinkToMissing:
        // The link exists but its target does not. The save must create later.txt and keep the
        // link, not put a regular file in the link's place.
        QVERIFY(QFile::link(QStringLiteral("later.txt"), chosen));
        written = path("later.txt");
        break;
    case Target::HardLink:
        writeContent(chosen, "old");
        QCOMPARE(::link(name(chosen).constData(), name(path("other name.txt")).constData()), 0);
        // The save goes to one name and the content is read through the other. If the save
        // replaced the file under the first name, this one would still hold "old".
        written = path("other name.txt");
        break;
    case Target::WritableFileInReadOnlyFolder:
        writeContent(chosen, "old");
        // No new file can be made in this folder, so a temporary file beside the old one is not
        // possible and the save has to write into the file itself. cleanup makes the folder
        // writable again.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    case Target::LongerOldContent:
        // The new content is 11 bytes, the old one 10000. If the old length were kept, the rest of
        // the old bytes would follow the new text.
        writeContent(chosen, QByteArray(10000, 'o'));
        break;
    }
    struct stat before = {};
    // stat follows links, so this is false for a new file and for the link to a missing one. In
    // those cases there is no earlier owner or mode to compare with.
    const bool existed = ::stat(name(written).constData(), &before) == 0;
    const QStringList entriesBefore = folderEntries();

    m_text->setText(QStringLiteral("new\r\ntext"));
    QCOMPARE(saveAs(chosen), SaveOutcome::Saved);
    QCOMPARE(m_messages.shown().size(), 0);
    QCOMPARE(contentOf(written), QByteArray("new\r\ntext\r\n"));
    if (kind == Target::HardLink || kind == Target::LinkToMissing)
        QCOMPARE(contentOf(chosen), QByteArray("new\r\ntext\r\n"));
    if (kind == Target::SymbolicLink || kind == Target::RelativeLink || kind == Target::LinkToMissing)
        QVERIFY(QFileInfo(chosen).isSymLink());
    struct stat after = {};
    QCOMPARE(::stat(name(written).constData(), &after), 0);
    if (existed) {
        // st_mode holds the file type as well as the permission bits, so both must be as they
        // were.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
    }
    if (kind == Target::HardLink)
        QCOMPARE(after.st_nlink, nlink_t(2));
    if (kind == Target::Plain) {
        // The mask can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 a new file must get 0666 & ~022, which is 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(after.st_mode & 0777, 0666 & ~mask);
    } else if (kind != Target::LinkToMissing) {
        // Left out for the two cases that create a file: the new file, and the target of the link
        // to a missing one. The others must neither add a name nor lose one.
        QCOMPARE(folderEntries(), entriesBefore);
    }
}

void TestFileCommands::fileChangesBeforeItIsRead_data()
{
    QTest::addColumn<OpenChange>("change");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QByteArray>("content"); // what Open reads, when it opens
    // Only the file that grows past the limit is reported. The other rows expect silence, both
    // when the file opens and when it does not.
    QTest::addColumn<int>("messages");
    QTest::newRow("grows") << OpenChange::Grows << true << QByteArray("first line\nsecond, added later\n") << 0;
    QTest::newRow("shrinks") << OpenChange::Shrinks << true << QByteArray("fir") << 0;
    QTest::newRow("empties") << OpenChange::Empties << true << QByteArray() << 0;
    QTest::newRow("deleted") << OpenChange::Deleted << false << QByteArray() << 0;
    QTest::newRow("replaced by a folder") << OpenChange::BecomesFolder << false << QByteArray() << 0;
    QTest::newRow("replaced by a FIFO") << OpenChange::BecomesFifo << false << QByteArray() << 0;
    QTest::newRow("grows past the limit") << OpenChange::BecomesTooLarge << false << QByteArray() << 1;
}

// Open reads the file as it is when it reads it: what is there then round-trips; a
// file that is no longer readable leaves the text, silently.
void TestFileCommands::fileChangesBeforeItIsRead()
{
    QFETCH(OpenChange, change);
    QFETCH(bool, opens);
    QFETCH(QByteArray, content);
    QFETCH(int, messages);
    const QString file = path("file.txt");
    writeContent(file, "first line\n");
    // Captures by reference and runs inside fileOpen, after the answer is taken. A failed check in
    // it returns from the lambda only, and the Open goes on.
    ChangingFileChooser chooser(*m_chooser, [&] {
        switch (change) {
        case OpenChange::Grows: {
            // Closed at the end of this block, so the added line is written out before the command
            // goes on to read.
            QFile grown(file);
            QVERIFY(grown.open(QIODevice::Append) && grown.write("second, added later\n") > 0);
            break;
        }
        case OpenChange::Shrinks:
            QVERIFY(QFile::resize(file, 3));
            break;
        case OpenChange::Empties:
            QVERIFY(QFile::resize(file, 0));
            break;
        case OpenChange::Deleted:
            QVERIFY(QFile::remove(file));
            break;
        case OpenChange::BecomesFolder:
            QVERIFY(QFile::remove(file) && QDir().mkdir(file));
            break;
        case OpenChange::BecomesFifo:
            // The name was a regular file when it was picked, so looking at the file type before
            // or during the dialog would not be enough. With no writer, a blocking open would wait
            // here.
            QVERIFY(QFile::remove(file));
            QCOMPARE(::mkfifo(name(file).constData(), 0644), 0);
            break;
        case OpenChange::BecomesTooLarge:
            // One byte past what Open takes under the memory set in init. The size must be judged
            // after the dialog, when the file has grown.
            QVERIFY(QFile::resize(file, document::openLimit(memoryForOpen) + 1));
            break;
        }
    });
    // A dialog of its own, as m_dialog asks m_chooser directly. The answer is still queued in
    // m_chooser, and the changing chooser passes it on.
    platform::FileDialog dialog(chooser, 1000);
    m_text->setText(QStringLiteral("old\r\ntext"));
    m_chooser->chooseNext(file);
    document::fileOpen(*m_text, dialog, m_messages, m_progress);

    QCOMPARE(m_messages.shown().size(), messages);
    if (!opens) {
        QCOMPARE(m_text->text(), QStringLiteral("old\r\ntext"));
        return;
    }
    // The contents are plain ASCII, so decoding them as UTF-8 gives the expected text whatever the
    // locale's character set.
    QCOMPARE(m_text->text(), QString::fromUtf8(content));
    QCOMPARE(saveAs(path("out.txt")), SaveOutcome::Saved);
    QCOMPARE(contentOf(path("out.txt")), content + "\r\n");
}

// A file whose size says 0 and whose content is made as it is read, as in /proc: Open
// reads on to its end.
void TestFileCommands::generatedFileIsReadWhole()
{
    const QString generated = QStringLiteral("/proc/version");
    // Confirms that the file really reports no size. Without that the row would not test reading
    // beyond a reported size.
    QCOMPARE(QFileInfo(generated).size(), 0);
    // Read separately through QFile, so the expected content is that of the running system and not
    // a fixed string.
    const QByteArray content = contentOf(generated);
    QVERIFY(!content.isEmpty());
    open(generated);
    QCOMPARE(m_text->text(), QString::fromUtf8(content));
    QCOMPARE(saveAs(path("out.txt")), SaveOutcome::Saved);
    QCOMPARE(contentOf(path("out.txt")), content + "\r\n");
}

void TestFileCommands::targetChangesBeforeItIsWritten_data()
{
    QTest::addColumn<SaveChange>("change");
    // An errno value; 0 means that the save must succeed with the target as it then is.
    QTest::addColumn<int>("error"); // 0: saved
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("folder removed") << SaveChange::FolderRemoved << ENOENT << false;
    QTest::newRow("replaced by a folder") << SaveChange::BecomesFolder << EISDIR << false;
    QTest::newRow("replaced by a link") << SaveChange::BecomesLink << 0 << false;
    QTest::newRow("created meanwhile") << SaveChange::Created << 0 << false;
    QTest::newRow("deleted meanwhile") << SaveChange::Deleted << 0 << false;
    QTest::newRow("rewritten meanwhile") << SaveChange::Rewritten << 0 << false;
    QTest::newRow("made read-only") << SaveChange::MadeReadOnly << EACCES << true;
}

// Save As writes to the target as it is when it writes: the whole new text lands
// where the name then leads, or one message gives the reason and nothing on disk
// changes. The text stays in the window either way.
void TestFileCommands::targetChangesBeforeItIsWritten()
{
    QFETCH(SaveChange, change);
    QFETCH(int, error);
    QFETCH(bool, unprivileged);
    if (unprivileged && !runsUnprivileged())
        return;

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QString target = path("folder/file.txt");
    // Captured by reference: the change to a link sets it to another file while fileSaveAs runs.
    // It may be read only after the command has returned.
    QString written = target; // where the text must land
    const QByteArray old = "old content\n";
    // For "created meanwhile" the file must be missing when the name is picked, and it appears
    // during the dialog's answer.
    if (change != SaveChange::Created)
        writeContent(target, old);
    ChangingFileChooser chooser(*m_chooser, [&] {
        switch (change) {
        case SaveChange::FolderRemoved:
            QVERIFY(QDir(path("folder")).removeRecursively());
            break;
        case SaveChange::BecomesFolder:
            QVERIFY(QFile::remove(target) && QDir().mkdir(target));
            break;
        case SaveChange::BecomesLink:
            written = path("elsewhere.txt");
            // The link's target has content of its own, so the save must replace what the link
            // leads to while the link stays in place.
            writeContent(written, old);
            QVERIFY(QFile::remove(target) && QFile::link(written, target));
            break;
        case SaveChange::Created:
        case SaveChange::Rewritten:
            writeContent(target, "written by another program\n");
            break;
        case SaveChange::Deleted:
            QVERIFY(QFile::remove(target));
            break;
        case SaveChange::MadeReadOnly:
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
            break;
        }
    });
    platform::FileDialog dialog(chooser, 1000);
    const QString text = QStringLiteral("new\r\ntext");
    m_text->setText(text);
    m_chooser->chooseNext(target);
    const SaveOutcome outcome = document::fileSaveAs(*m_text, dialog, m_messages, m_progress);

    QCOMPARE(m_text->text(), text);
    // A save that succeeds says nothing; one that fails says exactly one thing. Both branches
    // count the messages for that reason.
    if (error == 0) {
        QCOMPARE(outcome, SaveOutcome::Saved);
        QCOMPARE(m_messages.shown().size(), 0);
        QCOMPARE(contentOf(written), QByteArray("new\r\ntext\r\n"));
        if (change == SaveChange::BecomesLink)
            QVERIFY(QFileInfo(target).isSymLink());
    } else {
        QCOMPARE(outcome, SaveOutcome::Failed);
        QCOMPARE(m_messages.shown().size(), 1);
        const QString prompt = m_messages.shown().constFirst().prompt;
        QVERIFY2(prompt.contains(target) && prompt.contains(qt_error_string(error)), qPrintable(prompt));
        // A read-only file must keep its old bytes, and a folder must still be a folder. For the
        // removed folder there is nothing left to read, and the listing below covers it.
        if (change == SaveChange::MadeReadOnly)
            QCOMPARE(contentOf(target), old);
        else if (change == SaveChange::BecomesFolder)
            QVERIFY(QFileInfo(target).isDir());
    }
    // No temporary file is left behind.
    const QStringList left = QDir(QFileInfo(target).path())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Listing a folder that does not exist gives an empty list, which is what the removed folder
    // needs. elsewhere.txt lies one level up, so the link row also expects just file.txt.
    QCOMPARE(left, change == SaveChange::FolderRemoved ? QStringList() : QStringList { "file.txt" });
}

// The wait cursor shows while the file is read and the text set, and while the text
// is read and written; it is gone afterwards.
void TestFileCommands::busyCursorWhileWorking()
{
    // The same object serves both commands, so its list collects the cursor of the Open first and
    // that of the save after it.
    CursorSpyTextArea text;
    writeContent(path("file.txt"), "content");
    m_chooser->chooseNext(path("file.txt"));
    document::fileOpen(text, *m_dialog, m_messages, m_progress);
    m_chooser->chooseNext(path("saved.txt"));
    QCOMPARE(document::fileSaveAs(text, *m_dialog, m_messages, m_progress), SaveOutcome::Saved);
    // Two entries: one for the setText in Open and one for the pass over the chunks in Save As. A
    // second pass, or a -1 for no cursor, would fail here.
    QCOMPARE(text.cursorShapes, (QList<int> { Qt::WaitCursor, Qt::WaitCursor }));
    // The override cursors form a stack, so a null pointer means that each one set was taken off
    // again.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestFileCommands::cancelledOpenKeepsEverything_data()
{
    // The progress value at which the scripted box presses Cancel: 0.0 at the first sign of
    // progress, 0.5 halfway.
    QTest::addColumn<double>("cancelAt");
    QTest::newRow("once the file is read") << 0.0;
    QTest::newRow("halfway through reading and decoding") << 0.5;
}

// Cancel under progress leaves the text as a failed Open does: text, selection and
// undo history as they were, nothing said, and the next Open works.
void TestFileCommands::cancelledOpenKeepsEverything()
{
    QFETCH(double, cancelAt);
    QByteArray big;
    for (int line = 0; big.size() < (3 << 20); ++line)
        big += "line " + QByteArray::number(line) + (line % 3 ? "\r\n" : "\n");
    writeContent(path("big.txt"), big);

    m_text->setText(QStringLiteral("keep\r\nme"));
    // Position 6 is just after the CR LF, so the typed "x" gives "keep\r\nxme". The selection then
    // set, 5 units from position 2, covers "ep", the break and the "x".
    m_text->setSelStart(6);
    QTest::keyClick(m_text.get(), Qt::Key_X);
    m_text->setSelStart(2);
    m_text->setSelLength(5);

    // Applies to the next run only, which is why the second Open further down goes through without
    // a cancel.
    m_progress.cancelNextAt(cancelAt);
    open(path("big.txt"));
    QCOMPARE(m_progress.runs().size(), 1);
    QVERIFY(m_progress.runs().constFirst().cancelled);
    QVERIFY(m_progress.runs().constFirst().label.contains(QStringLiteral("big.txt")));
    QCOMPARE(m_text->text(), QStringLiteral("keep\r\nxme"));
    QCOMPARE(m_text->selStart(), 2);
    QCOMPARE(m_text->selLength(), 5);
    QCOMPARE(m_messages.shown().size(), 0);
    // The typed "x" must still be the newest step of the history. If the cancelled Open had set
    // the text, undo would not lead back to this.
    m_text->undo();
    QCOMPARE(m_text->text(), QStringLiteral("keep\r\nme"));

    open(path("big.txt"));
    QVERIFY(!m_progress.runs().constLast().cancelled);
    QVERIFY(m_progress.runs().constLast().progressInOrder);
    // The lines are ASCII, so a Latin-1 conversion gives the same text as the locale's decoding.
    QVERIFY(m_text->text() == QString::fromLatin1(big));
}

void TestFileCommands::cancelledSaveNeverDamagesTheFile_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced atomically") << false;
    QTest::newRow("written in place: no cancel") << true;
}

// However late Cancel comes, the file holds either its old content or the whole new
// text, and no temporary file stays behind; written in place, nothing can stop it.
void TestFileCommands::cancelledSaveNeverDamagesTheFile()
{
    QFETCH(bool, inPlace);
    const QByteArray old = "old content";
    writeContent(path("file.txt"), old);
    if (inPlace)
        QCOMPARE(::link(name(path("file.txt")).constData(), name(path("other name.txt")).constData()), 0);
    const QStringList entriesBefore = folderEntries();
    // 24 << 20 is about 25 million characters, which gives the cancel time to arrive while the
    // save is under way.
    const QString text = QString(24 << 20, QLatin1Char('t'));
    m_text->setText(text);

    m_progress.cancelNextAt(0);
    const SaveOutcome outcome = saveAs(path("file.txt"));
    const QByteArray content = contentOf(path("file.txt"));
    // The box must have offered Cancel at some point for the replacing save, and at no point for
    // the write in place.
    QCOMPARE(m_progress.runs().constFirst().everCancellable, !inPlace);
    // Either outcome is right for the replacing save, as the cancel may come after the last moment
    // at which it can stop. What must hold is that outcome and content agree: old content if
    // cancelled, the whole new text if saved.
    if (outcome == SaveOutcome::Cancelled) {
        QVERIFY(!inPlace);
        QVERIFY(content == old);
    } else {
        QCOMPARE(outcome, SaveOutcome::Saved);
        QVERIFY(content == text.toLatin1() + "\r\n");
    }
    QCOMPARE(folderEntries(), entriesBefore);
    QCOMPARE(m_messages.shown().size(), 0);
    QCOMPARE(m_text->text().size(), text.size());
}

void TestFileCommands::stopIsHonouredOnlyBeforeTheOldFileIsTouched_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced atomically: stops") << false;
    QTest::newRow("written in place: goes on") << true;
}

void TestFileCommands::stopIsHonouredOnlyBeforeTheOldFileIsTouched()
{
    QFETCH(bool, inPlace);
    writeContent(path("file.txt"), "old");
    if (inPlace)
        QCOMPARE(::link(name(path("file.txt")).constData(), name(path("other name.txt")).constData()), 0);
    const QStringList entriesBefore = folderEntries();
    // 9 MiB, so that the write has much left to do when it looks at the stop request.
    const QByteArray bytes(9 << 20, 'n');

    document::FileProgress progress;
    // Set before the write begins, so there is no race as in the test above: a write that can stop
    // must stop, and one in place must ignore the request.
    progress.stopRequested = true;
    const document::WriteResult result = document::writeFile(path("file.txt"), bytes, &progress);
    QCOMPARE(folderEntries(), entriesBefore);
    if (inPlace) {
        QCOMPARE(result.status, document::WriteResult::Status::Written);
        QVERIFY(contentOf(path("file.txt")) == bytes);
        // done counts bytes and reaches the full size, although a stop was requested from the
        // start.
        QCOMPARE(progress.done.load(), bytes.size());
    } else {
        QCOMPARE(result.status, document::WriteResult::Status::Stopped);
        QCOMPARE(contentOf(path("file.txt")), QByteArray("old"));
    }
    // Once the write has returned there is nothing left to stop, whichever way it ended.
    QVERIFY(!progress.stoppable);
}

// No one watching the progress: the stoppable write beside the old file goes on to
// the end.
void TestFileCommands::writesWithoutProgress()
{
    writeContent(path("file.txt"), "old");
    // The progress argument is left out, so the write has no object to ask about a stop or to
    // report to.
    QCOMPARE(document::writeFile(path("file.txt"), "new").status, document::WriteResult::Status::Written);
    QCOMPARE(contentOf(path("file.txt")), QByteArray("new"));
    QCOMPARE(folderEntries(), QStringList { "file.txt" });
}

void TestFileCommands::anotherUsersFileKeepsItsOwner_data()
{
    // With mode 0666 the group does not matter and stays root's. With 0660 the user gets in only
    // because the file's group is theirs, so a save that lost the group would also take away their
    // access.
    QTest::addColumn<bool>("theirGroup"); // the file's group is the unprivileged user's
    QTest::addColumn<uint>("mode");
    QTest::newRow("writable by all") << false << 0666u;
    QTest::newRow("writable through the group") << true << 0660u;
}

// An unprivileged user saves over a file of root's that they may write, in a folder
// where anyone may replace it: the file keeps its owner, group and mode.
void TestFileCommands::anotherUsersFileKeepsItsOwner()
{
    QFETCH(bool, theirGroup);
    QFETCH(uint, mode);
    if (::geteuid() != 0)
        QSKIP("only root may make a file of another user's to set up this case");
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        QSKIP("there is no user \"nobody\" to save as");

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("open")));
    // Set by chmod because the mode a new folder gets is cut down by the process's mask. With 0777
    // another user may create and rename files in it.
    QCOMPARE(::chmod(name(path("open")).constData(), 0777), 0);
    // QTemporaryDir makes its folder for its owner alone, so another user could not otherwise get
    // through it to "open".
    openPathForOthers(path("open"));
    const QString file = path("open/file.txt");
    writeContent(file, "root's content\n");
    // Owner and group first, the mode after, so that the mode set is the one that stays.
    QCOMPARE(::chown(name(file).constData(), 0, theirGroup ? nobody->pw_gid : 0), 0);
    QCOMPARE(::chmod(name(file).constData(), mode), 0);
    struct stat before = {};
    QCOMPARE(::stat(name(file).constData(), &before), 0);

    QString whyNot;
    const auto answer = runUnprivileged(
        [&] {
            const document::WriteResult result = document::writeFile(file, "nobody's content\n");
            // The status and the reason travel as one byte array. A successful write has an empty
            // reason, so the expected answer is the status number followed by a single space.
            return QByteArray::number(int(result.status)) + ' ' + result.reason.toUtf8();
        },
        &whyNot);
    // No answer means that the unprivileged run could not be made, which is no verdict on the
    // save. The row is skipped with the reason that was given.
    if (!answer)
        QSKIP(qPrintable(whyNot));
    QCOMPARE(*answer, QByteArray::number(int(document::WriteResult::Status::Written)) + ' ');
    QCOMPARE(contentOf(file), QByteArray("nobody's content\n"));
    struct stat after = {};
    QCOMPARE(::stat(name(file).constData(), &after), 0);
    // Owner, group and mode are compared with what stat reported before the save, not with the
    // values asked for above.
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(QDir(path("open")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { "file.txt" });
}

void TestFileCommands::killedSaveLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("over a file") << true;
    QTest::newRow("a new file") << false;
}

// A save killed while it writes leaves the folder as it was: the old file whole, and
// no partial new file under any name.
void TestFileCommands::killedSaveLeavesNothingBehind()
{
    QFETCH(bool, existing);
    const QString file = path("file.txt");
    if (existing)
        writeContent(file, "old");
    const QStringList entriesBefore = folderEntries();
    // 128 MiB, large enough for the parent to see the first progress and kill the child well
    // before the end.
    const QByteArray bytes(128 << 20, 'n');

    // Shared with the child, which reports there how far its write has come.
    void *shared
        = ::mmap(nullptr, sizeof(document::FileProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED and not with a null pointer.
    QVERIFY(shared != MAP_FAILED);
    const auto unmap = qScopeGuard([shared] { ::munmap(shared, sizeof(document::FileProgress)); });
    // Built in the mapping before the fork, so parent and child use the same object. There is no
    // delete for it: the guard above unmaps the memory on each way out.
    auto *progress = new (shared) document::FileProgress;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child leaves by _exit directly after the write. An ordinary return would carry on
        // with the tests in a second process and destroy its copy of the temporary folder object,
        // which would remove the folder under the parent.
        document::writeFile(file, bytes, progress);
        ::_exit(0);
    }
    // Looks every 200 microseconds for the first bytes written and gives up after 60 seconds, so a
    // child that makes no progress cannot hold the test.
    QDeadlineTimer deadline(60000);
    while (progress->done == 0 && !deadline.hasExpired())
        ::usleep(200);
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting also makes sure that the child is gone and its files are closed before the folder is
    // listed.
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Guards against an empty success: if the child had finished, or had written nothing yet, the
    // checks below would say nothing about an interrupted write.
    QVERIFY2(WIFSIGNALED(status) && progress->done > 0 && progress->done < bytes.size(),
        "the child was not killed while it wrote");

    QCOMPARE(folderEntries(), entriesBefore);
    if (existing)
        QCOMPARE(contentOf(file), QByteArray("old"));
}

void TestFileCommands::newEmptiesEvenLockedText()
{
    m_text->setText(QStringLiteral("some\r\ntext"));
    m_text->setLocked(true);
    // The lock stops the user from editing, not the command: the text is emptied and the lock
    // stays on, with no need to unlock it first.
    document::fileNew(*m_text);
    QCOMPARE(m_text->text(), QString());
    QVERIFY(m_text->locked());
}

void TestFileCommands::openByNameTellsWhyItFailed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("unprivileged");
    // Where the system call fails, the reason is the system's own text. The FIFO has no such
    // error, so its reason comes from the program.
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.txt" << false << "No such file or directory";
    QTest::newRow("directory") << "folder" << false << "Is a directory";
    QTest::newRow("FIFO") << "fifo" << false << "Not a regular file";
    QTest::newRow("unreadable file") << "secret.txt" << true << "Permission denied";
    QTest::newRow("file that fails as it is read") << "/proc/self/mem" << false << "Input/output error";
}

// Named outside the dialog, a file that cannot be read gives the system's reason for
// the caller to tell, and still shows nothing and keeps the text.
void TestFileCommands::openByNameTellsWhyItFailed()
{
    QFETCH(QString, file);
    QFETCH(bool, unprivileged);
    QFETCH(QString, reason);
    if (unprivileged && !runsUnprivileged())
        return;
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(name(path("fifo")).constData(), 0644), 0);
    writeContent(path("secret.txt"), "secret");
    QVERIFY(QFile::setPermissions(path("secret.txt"), QFileDevice::WriteOwner));

    m_text->setText(QStringLiteral("old\r\ntext"));
    // Goes round the dialog, so no answer is queued. A value means failure and holds the reason;
    // the message box stays empty because telling it is up to the caller.
    const std::optional<QString> got
        = document::fileOpenPath(*m_text, QDir(m_dir->path()).absoluteFilePath(file), m_messages, m_progress);
    QCOMPARE(got.value_or(QStringLiteral("<none>")), reason);
    QCOMPARE(m_text->text(), QStringLiteral("old\r\ntext"));
    QCOMPARE(m_messages.shown().size(), 0);
}

namespace {

enum class Stream { PipeInPieces, BigPipe, RedirectedFile, PartlyReadFile };

// Both ends of a pipe, closed when dropped.
struct Pipe {
    // ::pipe stores the read end first and the write end second, so these two stay in this order,
    // one directly after the other.
    int read = -1;
    int write = -1;
    Pipe() { QCOMPARE(::pipe(&read), 0); }
    ~Pipe()
    {
        closeWrite();
        ::close(read);
    }
    void closeWrite()
    {
        // exchange leaves -1 behind, so a test can close the write end early and the destructor
        // does not close that number again.
        if (write >= 0)
            ::close(std::exchange(write, -1));
    }
};

// One write may take only part of the bytes, so the rest is sent until nothing is left. On a pipe
// this waits while the buffer is full, so a long text needs a reader on another thread.
bool writeAllTo(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

} // namespace

void TestFileCommands::streamIsReadToItsEnd_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<QByteArray>("bytes");
    // Fourteen bytes with the three kinds of line break and two bytes that are not valid UTF-8.
    const QByteArray mixed = "a\r\nb\nc\rd\xff\xfe end";
    QByteArray big;
    // At least 1 MiB, more than a pipe holds by default, so the writer has to wait until the
    // command has read some of it.
    while (big.size() < (1 << 20))
        big += mixed;
    QTest::newRow("pipe written in pieces, a slow writer") << Stream::PipeInPieces << mixed;
    QTest::newRow("pipe holding more than its buffer") << Stream::BigPipe << big;
    QTest::newRow("redirected file") << Stream::RedirectedFile << mixed;
    QTest::newRow("redirected file, read from where it stands") << Stream::PartlyReadFile << mixed;
}

// What the stream holds from where it stands, every byte, as Open takes a file.
void TestFileCommands::streamIsReadToItsEnd()
{
    QFETCH(Stream, stream);
    QFETCH(QByteArray, bytes);
    // Declared before the thread that writes to it, and the thread is joined before the function's
    // checks can return.
    Pipe pipe;
    std::thread writer;
    int fd = pipe.read;
    QByteArray expected = bytes;
    QFile file(path("in.txt"));
    switch (stream) {
    case Stream::PipeInPieces:
        writer = std::thread([&] {
            // The 14 bytes go out in pieces of 5, 5 and 4 with 30 ms between them. The reader
            // often finds the pipe empty but still open, which must not count as the end.
            for (qsizetype at = 0; at < bytes.size(); at += 5) {
                QThread::msleep(30);
                writeAllTo(pipe.write, QByteArrayView(bytes).sliced(at, std::min<qsizetype>(5, bytes.size() - at)));
            }
            // Closing the write end is what gives the reader its end of file. Without it the
            // command would go on waiting.
            pipe.closeWrite();
        });
        break;
    case Stream::BigPipe:
        writer = std::thread([&] {
            writeAllTo(pipe.write, bytes);
            pipe.closeWrite();
        });
        break;
    case Stream::RedirectedFile:
    case Stream::PartlyReadFile:
        writeContent(path("in.txt"), bytes);
        // Stays open through fileOpenStream, since fd is only borrowed from it. Unbuffered keeps
        // QFile from reading ahead and moving the position.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        fd = file.handle();
        if (stream == Stream::PartlyReadFile) {
            // Skips "a", CR and LF, so what is expected begins at "b". A command that went back to
            // the start of the file would bring in three bytes too many.
            QCOMPARE(::lseek(fd, 3, SEEK_SET), 3);
            expected = bytes.mid(3);
        }
        break;
    }
    m_text->setText(QStringLiteral("old text"));
    const std::optional<QString> reason
        = document::fileOpenStream(*m_text, fd, QStringLiteral("standard input"), m_messages, m_progress);
    // Joined before the checks: a failing QCOMPARE returns, and destroying a thread that is still
    // joinable ends the program.
    if (writer.joinable())
        writer.join();
    // No value means success here; a reason would appear in the log as the differing string.
    QCOMPARE(reason.value_or(QString()), QString());
    QVERIFY(m_text->text() == document::TextCodec::forLocale().decode(expected));
    QCOMPARE(saveAs(path("out.txt")), SaveOutcome::Saved);
    QVERIFY(contentOf(path("out.txt")) == expected + "\r\n");
}

void TestFileCommands::streamThatMayNeverEndIsRefused_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("reason");
    // Not a path but a mark for the test, which makes a pseudo-terminal for this row.
    QTest::newRow("terminal") << "terminal"
                              << "Is a terminal, not a file or a pipe";
    QTest::newRow("endless device") << "/dev/zero"
                                    << "Not a file or a pipe";
    QTest::newRow("directory") << "/"
                               << "Is a directory";
}

// At once, with the reason, and the text stays.
void TestFileCommands::streamThatMayNeverEndIsRefused()
{
    QFETCH(QString, device);
    QFETCH(QString, reason);
    int fd = -1;
    int controller = -1;
    if (device == QLatin1String("terminal")) {
        // Makes a pseudo-terminal, so the row needs no real one. O_NOCTTY keeps it from becoming
        // the controlling terminal of the test process. The controller side stays open until the
        // command has returned.
        controller = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(controller >= 0 && ::grantpt(controller) == 0 && ::unlockpt(controller) == 0);
        fd = ::open(::ptsname(controller), O_RDWR | O_NOCTTY);
    } else {
        fd = ::open(QFile::encodeName(device).constData(), O_RDONLY);
    }
    QVERIFY(fd >= 0);
    m_text->setText(QStringLiteral("old\r\ntext"));
    const std::optional<QString> got
        = document::fileOpenStream(*m_text, fd, QStringLiteral("standard input"), m_messages, m_progress);
    ::close(fd);
    // Both descriptors are closed before the comparisons, as a failing one returns at once.
    if (controller >= 0)
        ::close(controller);
    QCOMPARE(got.value_or(QStringLiteral("<none>")), reason);
    QCOMPARE(m_text->text(), QStringLiteral("old\r\ntext"));
    QCOMPARE(m_messages.shown().size(), 0);
}

// A writer that keeps the pipe open and sends nothing must not hold the program: the
// progress box's Cancel ends the wait and keeps the text.
void TestFileCommands::silentPipeCanBeCancelled()
{
    // Holds its own write end open for the whole test, so the read end gives neither data nor an
    // end of file.
    Pipe pipe;
    m_text->setText(QStringLiteral("old text"));
    // Has to be set before the call, as the call would otherwise wait on the pipe with nothing to
    // end it.
    m_progress.cancelNextAt(0);
    const std::optional<QString> reason
        = document::fileOpenStream(*m_text, pipe.read, QStringLiteral("standard input"), m_messages, m_progress);
    // A cancel is the user's own choice and not a failure, so there is no reason to tell.
    QVERIFY(!reason);
    QCOMPARE(m_progress.runs().size(), 1);
    QVERIFY(m_progress.runs().constFirst().cancelled);
    QCOMPARE(m_text->text(), QStringLiteral("old text"));
}

void TestFileCommands::pipeLongerThanTheLimitIsTooLarge()
{
    Pipe pipe;
    // Sixteen bytes fit in a pipe's buffer, so they can be written before anyone reads, without a
    // thread.
    QVERIFY(writeAllTo(pipe.write, "0123456789abcdef"));
    pipe.closeWrite();
    const document::ReadResult result = document::readStream(pipe.read, 10);
    QCOMPARE(int(result.status), int(document::ReadResult::Status::TooLarge));
    // With a limit of 10 the size given is still 16, all that was sent, and not the point at which
    // the limit was passed.
    QCOMPARE(result.size, 16);
}

// The text view takes key clicks and the cursor tests need a GUI application, so the variant
// without a GUI would not do.
QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
