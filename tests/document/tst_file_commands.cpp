#include "document/file_commands.h"

#include "platform/file_dialog.h"
#include "platform/plain_text_area.h"
#include "platform/text_area.h"

#include "scripted_file_chooser.h"
#include "scripted_message_box.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scribix;
using document::SaveOutcome;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<cannot read>");
}

void writeContent(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

QByteArray name(const QString &path)
{
    return QFile::encodeName(path);
}

// LC_CTYPE switched for one test row. en_US.ISO-8859-1 is built first into a folder of
// our own, which LOCPATH points at while the row runs (and no longer after it: a child
// process would look for its own locale there).
class CharacterLocale
{
public:
    explicit CharacterLocale(const QByteArray &locale)
        : m_saved(std::setlocale(LC_CTYPE, nullptr))
        , m_savedLocPath(qgetenv("LOCPATH"))
        , m_hadLocPath(qEnvironmentVariableIsSet("LOCPATH"))
    {
        if (locale == "en_US.ISO-8859-1")
            qputenv("LOCPATH", latin1LocaleFolder());
        m_ok = std::setlocale(LC_CTYPE, locale.constData()) != nullptr;
    }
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
class CursorSpyTextArea final : public platform::TextArea
{
public:
    mutable QList<int> cursorShapes;

    QString text() const override
    {
        record();
        return m_text;
    }
    void setText(const QString &text) override
    {
        record();
        m_text = text;
    }
    qsizetype selStart() const override { return 0; }
    void setSelStart(qsizetype) override { }
    qsizetype selLength() const override { return 0; }
    void setSelLength(qsizetype) override { }
    QString selText() const override { return {}; }
    Alignment alignment() const override { return Left; }
    void setAlignment(Alignment) override { }
    bool locked() const override { return false; }
    void setLocked(bool) override { }
    void setForeColor(const QColor &) override { }
    void setBackColor(const QColor &) override { }
    void setFocus() override { }
    bool hasFocus() const override { return false; }
    QWidget *widget() override { return nullptr; }

private:
    void record() const
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorShapes.append(cursor ? int(cursor->shape()) : -1);
    }
    QString m_text;
};

enum class Fault { ReadOnlyTarget, ReadOnlyFolder, FileSizeLimit, FolderGone, Directory };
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

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Target)

class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void dialogOffersFiltersAndTheLastPath();
    void failedOpenKeepsTheText_data();
    void failedOpenKeepsTheText();
    void tooLargeFileKeepsTheText();
    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
    void saveReplacesContentAndKeepsTheFile_data();
    void saveReplacesContentAndKeepsTheFile();
    void busyCursorWhileWorking();
    void newEmptiesEvenLockedText();

private:
    QString path(const QString &fileName) const { return m_dir->filePath(fileName); }
    void open(const QString &file)
    {
        m_chooser->chooseNext(file);
        document::fileOpen(*m_text, *m_dialog, m_messages);
    }
    SaveOutcome saveAs(const QString &file)
    {
        m_chooser->chooseNext(file);
        return document::fileSaveAs(*m_text, *m_dialog, m_messages);
    }
    // Every name in the test folder: a failed or finished save leaves no temporary file.
    QStringList folderEntries() const
    {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedFileChooser> m_chooser;
    std::unique_ptr<platform::FileDialog> m_dialog;
    ScriptedMessageBox m_messages;
    std::unique_ptr<platform::PlainTextArea> m_text;
};

void TestFileCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_chooser = std::make_unique<ScriptedFileChooser>();
    m_dialog = std::make_unique<platform::FileDialog>(*m_chooser, 1000);
    m_messages.clear();
    m_text = std::make_unique<platform::PlainTextArea>();
}

void TestFileCommands::cleanup()
{
    // Folders made read-only by a test must be writable again to be removed.
    if (m_dir)
        QProcess::execute(QStringLiteral("chmod"), { QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir->path() });
    m_text.reset();
    m_dialog.reset();
    m_chooser.reset();
    m_dir.reset();
}

void TestFileCommands::roundTrip_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("bytes");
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
    };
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
    const CharacterLocale characters(locale);
    QVERIFY2(characters.isOk(), "the locale could not be set up (localedef, package locales)");
    writeContent(path("in.txt"), bytes);

    open(path("in.txt"));
    if (locale.endsWith("ISO-8859-1"))
        QCOMPARE(m_text->text().size(), bytes.size());
    QCOMPARE(saveAs(path("out.txt")), SaveOutcome::Saved);
    QCOMPARE(contentOf(path("out.txt")).toHex(' '), (bytes + "\r\n").toHex(' '));
    QCOMPARE(m_messages.shown().size(), 0);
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
    m_dialog->cancelError = false;
    m_chooser->cancelNext();
    if (save)
        QCOMPARE(document::fileSaveAs(*m_text, *m_dialog, m_messages), SaveOutcome::Cancelled);
    else
        document::fileOpen(*m_text, *m_dialog, m_messages);

    QCOMPARE(m_chooser->shown().size(), 1);
    QVERIFY(m_dialog->cancelError);
    QCOMPARE(m_text->text(), QStringLiteral("keep\r\nme"));
    QCOMPARE(contentOf(path("file.txt")), QByteArray("on disk"));
    QCOMPARE(folderEntries(), QStringList { "file.txt" });
    QCOMPARE(m_dialog->fileName, path("file.txt"));
    QCOMPARE(m_messages.shown().size(), 0);
}

void TestFileCommands::dialogOffersFiltersAndTheLastPath()
{
    writeContent(path("first.txt"), "first");
    open(path("first.txt"));
    saveAs(path("no extension"));
    m_chooser->cancelNext();
    document::fileOpen(*m_text, *m_dialog, m_messages);

    const QList<ScriptedFileChooser::Shown> &shown = m_chooser->shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].mode, ScriptedFileChooser::Mode::Open);
    QCOMPARE(shown[0].request.nameFilters, (QStringList { "Text Files (*.txt*)", "All Files (*)" }));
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
    QTest::newRow("FIFO without a writer") << "fifo" << false;
    QTest::newRow("device") << "/dev/null" << false;
    QTest::newRow("unreadable file") << "secret.txt" << true;
}

// Silently, as a cancelled Open; the next Open works.
void TestFileCommands::failedOpenKeepsTheText()
{
    QFETCH(QString, file);
    QFETCH(bool, unprivileged);
    if (unprivileged && !runsUnprivileged())
        return;
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(name(path("fifo")).constData(), 0644), 0);
    writeContent(path("secret.txt"), "secret");
    QVERIFY(QFile::setPermissions(path("secret.txt"), QFileDevice::WriteOwner));
    writeContent(path("good.txt"), "good\nfile");

    m_text->setText(QStringLiteral("old\r\ntext"));
    open(QDir(m_dir->path()).absoluteFilePath(file));
    QCOMPARE(m_text->text(), QStringLiteral("old\r\ntext"));
    QCOMPARE(m_messages.shown().size(), 0);
    open(path("good.txt"));
    QCOMPARE(m_text->text(), QStringLiteral("good\nfile"));
}

void TestFileCommands::tooLargeFileKeepsTheText()
{
    // Sparse: it takes no room on disk and is refused before anything is read.
    QFile big(path("big.txt"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(document::maxOpenSize + 1));
    big.close();

    m_text->setText(QStringLiteral("old text"));
    open(path("big.txt"));
    QCOMPARE(m_text->text(), QStringLiteral("old text"));
    QCOMPARE(m_messages.shown().size(), 1);
    const QString prompt = m_messages.shown().constFirst().prompt;
    QVERIFY2(prompt.contains(path("big.txt")) && prompt.contains(QStringLiteral("too large")), qPrintable(prompt));
    QCOMPARE(m_messages.shown().constFirst().icon, platform::MessageBox::Icon::Exclamation);
}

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
        target = path("locked/new.txt");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    case Fault::FileSizeLimit: {
        // The write fails with EFBIG instead of the process being killed by SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
        text = QString(20000, QLatin1Char('x'));
        struct rlimit limit = savedLimit;
        limit.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        break;
    }
    case Fault::FolderGone:
        target = path("gone/new.txt");
        break;
    case Fault::Directory:
        target = m_dir->path();
        break;
    }
    m_text->setText(text);
    const QStringList entriesBefore = folderEntries();

    const SaveOutcome outcome = saveAs(target);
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
    if (kind == Target::OtherOwner && ::geteuid() != 0)
        QSKIP("only root may give a file to another owner to set up this case");

    QDir dir(m_dir->path());
    QString chosen = path("file.txt"); // the name picked in the dialog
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
        QVERIFY(QFile::link(QStringLiteral("../real.txt"), chosen));
        written = path("real.txt");
        break;
    case Target::LinkToMissing:
        QVERIFY(QFile::link(QStringLiteral("later.txt"), chosen));
        written = path("later.txt");
        break;
    case Target::HardLink:
        writeContent(chosen, "old");
        QCOMPARE(::link(name(chosen).constData(), name(path("other name.txt")).constData()), 0);
        written = path("other name.txt");
        break;
    case Target::WritableFileInReadOnlyFolder:
        writeContent(chosen, "old");
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    case Target::LongerOldContent:
        writeContent(chosen, QByteArray(10000, 'o'));
        break;
    }
    struct stat before = {};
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
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
    }
    if (kind == Target::HardLink)
        QCOMPARE(after.st_nlink, nlink_t(2));
    if (kind == Target::Plain) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(after.st_mode & 0777, 0666 & ~mask);
    } else if (kind != Target::LinkToMissing) {
        QCOMPARE(folderEntries(), entriesBefore);
    }
}

// The wait cursor shows while the file is read and the text set, and while the text
// is read and written; it is gone afterwards.
void TestFileCommands::busyCursorWhileWorking()
{
    CursorSpyTextArea text;
    writeContent(path("file.txt"), "content");
    m_chooser->chooseNext(path("file.txt"));
    document::fileOpen(text, *m_dialog, m_messages);
    m_chooser->chooseNext(path("saved.txt"));
    QCOMPARE(document::fileSaveAs(text, *m_dialog, m_messages), SaveOutcome::Saved);
    QCOMPARE(text.cursorShapes, (QList<int> { Qt::WaitCursor, Qt::WaitCursor }));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestFileCommands::newEmptiesEvenLockedText()
{
    m_text->setText(QStringLiteral("some\r\ntext"));
    m_text->setLocked(true);
    document::fileNew(*m_text);
    QCOMPARE(m_text->text(), QString());
    QVERIFY(m_text->locked());
}

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
