#include "file_commands.h"

#include "text_codec.h"
#include "text_file.h"

#include "platform/busy_cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/text_area.h"

#include <QLocale>

#include <new>

namespace scribix::document {

namespace {

using platform::MessageBox;

// Open also lists names whose extension only begins with "txt".
const QString openFilter = QStringLiteral("Text Files|*.txt*|All Files|*.*");
const QString saveFilter = QStringLiteral("Text Files|*.txt|All Files|*.*");

void tooLarge(MessageBox &messages, const QString &path, qint64 size)
{
    const QLocale locale;
    messages.show(QStringLiteral("\"%1\" is too large to open (%2): Scribix opens files of up to %3. "
                                 "The text in the window is unchanged.")
                      .arg(path, locale.formattedDataSize(size), locale.formattedDataSize(maxOpenSize)),
        MessageBox::Buttons::Ok, MessageBox::Icon::Exclamation);
}

} // namespace

void fileNew(platform::TextArea &text)
{
    text.setText(QString());
}

void fileOpen(platform::TextArea &text, platform::FileDialog &dialog, MessageBox &messages)
{
    dialog.cancelError = true;
    dialog.filter = openFilter;
    try {
        if (!dialog.showOpen())
            return;
    } catch (const platform::DialogCancelled &) {
        return;
    }
    const QString path = dialog.fileName;
    ReadResult file;
    try {
        const platform::BusyCursor busy;
        file = readFile(path, maxOpenSize);
        if (file.status == ReadResult::Status::Read)
            text.setText(TextCodec::forLocale().decode(file.bytes));
    } catch (const std::bad_alloc &) {
        messages.show(QStringLiteral("\"%1\" could not be opened: there is not enough free memory for it. "
                                     "The text in the window is unchanged.")
                          .arg(path),
            MessageBox::Buttons::Ok, MessageBox::Icon::Exclamation);
        return;
    }
    if (file.status == ReadResult::Status::TooLarge)
        tooLarge(messages, path, file.size);
}

SaveOutcome fileSaveAs(const platform::TextArea &text, platform::FileDialog &dialog, MessageBox &messages)
{
    dialog.cancelError = true;
    dialog.filter = saveFilter;
    try {
        if (!dialog.showSave())
            return SaveOutcome::Cancelled;
    } catch (const platform::DialogCancelled &) {
        return SaveOutcome::Cancelled;
    }
    const QString path = dialog.fileName;
    std::optional<QString> error;
    {
        const platform::BusyCursor busy;
        QByteArray bytes = TextCodec::forLocale().encode(text.text());
        bytes.append("\r\n", 2);
        error = writeFile(path, bytes);
    }
    if (!error)
        return SaveOutcome::Saved;
    messages.show(QStringLiteral("\"%1\" could not be saved: %2.").arg(path, *error), MessageBox::Buttons::Ok,
        MessageBox::Icon::Exclamation);
    return SaveOutcome::Failed;
}

} // namespace scribix::document
