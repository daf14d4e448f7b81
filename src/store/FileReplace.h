#pragma once
// Writes a whole file through a temporary file in the same folder that takes
// the target's name only once it is complete and on disk: the target is then
// either the new file or, when anything fails, the old one untouched.
#include <QIODevice>
#include <QString>

#include <functional>

// How far the new contents must have gone before the target takes them.
enum class ReplaceSync {
    // On disk first: a crash right after leaves the new file or the old one.
    ToDisk,
    // Only handed to the system: readers still see the old file or the whole
    // new one, never a part. For pages made again from the member's data
    // whenever they are needed, where waiting for the disk on every one of
    // dozens of pages would cost more than a lost page after a crash. An
    // existing file is replaced by exchanging it with a hidden spare beside
    // it (".«name».spare", the contents before), so no file is made or
    // deleted per write; a reader that keeps the file open across two
    // replaces may see the second one being written.
    Handover,
};

// `write` puts the contents into the device and returns false on failure.
// False with a reason when the folder is missing or not writable, the target
// is not a writable file, or a write or the final rename fails.
bool ReplaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error = nullptr, ReplaceSync sync = ReplaceSync::ToDisk);

// Why a file cannot be written at `path`, in the member's words (Chinese), for
// the message after a write failed: the folder is missing, a part of the path
// is a file, the name is a folder, the folder or the file may not be written,
// the disk is read-only or full. Looked up on the file system after the
// failure; when none of these is found, a write error with `systemReason`
// (the system's own words) in brackets.
QString WriteFailureReason(const QString& path, const QString& systemReason = {});
