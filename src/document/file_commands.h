#pragma once

#include <QtGlobal>

namespace scribix::platform {
class FileDialog;
class MessageBox;
class TextArea;
} // namespace scribix::platform

namespace scribix::document {

// The largest file Open takes. The text area counts positions in int, and a file of
// this size already takes gigabytes of memory once it is laid out there.
constexpr qint64 maxOpenSize = qint64(512) << 20;

// New: empties the text, whatever it held and however it is locked.
void fileNew(platform::TextArea &text);

// Open: the user picks a file in dialog, and its whole content, decoded in the locale's
// encoding, replaces the text. Cancel, or a file that cannot be read, changes nothing
// and says nothing; a file too large for the text area leaves the text and says so.
void fileOpen(platform::TextArea &text, platform::FileDialog &dialog, platform::MessageBox &messages);

enum class SaveOutcome { Saved, Cancelled, Failed };

// Save As: the user picks a name in dialog, and the whole text followed by CR LF is
// written there in the locale's encoding. Cancel writes nothing and says nothing; a
// failed write names the file and the system's reason in one message.
SaveOutcome fileSaveAs(const platform::TextArea &text, platform::FileDialog &dialog, platform::MessageBox &messages);

} // namespace scribix::document
