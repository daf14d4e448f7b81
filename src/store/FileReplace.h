#pragma once
// Writes a whole file through a temporary file in the same folder that takes
// the target's name only once it is complete and on disk: the target is then
// either the new file or, when anything fails, the old one untouched.
#include <QByteArray>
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
    // As ToDisk, the spare written, synced, exchanged with the target and the
    // folder synced, once the target is there (the first write goes as
    // ToDisk): for a file replaced whole again and again, where making a new
    // file each time costs the file system more than the write and its sync.
    // The spare keeps the contents before the last replace on disk.
    ToDiskThroughSpare,
};

// `write` puts the contents into the device and returns false on failure.
// With ToDisk the new file is written, forced to disk and renamed over the
// target, and then the target's folder is forced to disk too, so that the
// rename itself outlives a power cut; a folder that cannot be synced fails
// the replace like any other step (the new contents are then in place, but
// not known to be on disk).
// False with a reason when the folder is missing or not writable, the target
// is not a writable file, or a write or the final rename fails; then
// *errorNumber is the error number (errno) of the call that failed, or 0 when
// `write` gave up by itself.
bool ReplaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error = nullptr, ReplaceSync sync = ReplaceSync::ToDisk,
                         int* errorNumber = nullptr);

// Writes `bytes` over an existing regular file of exactly that many bytes,
// in place: no file is made, renamed or deleted and only its data changes,
// so that with `sync` one fdatasync puts it on disk. The file is locked
// (flock, exclusive) while it is written, for readers that take the shared
// lock. A crash or a power cut while it is written may leave a mix of the
// old and the new bytes: only for a file whose reader tells a torn one (by a
// checksum). NotThere, nothing written, when there is no such file (missing,
// not a regular file, a link, another size); Failed with the reason as
// ReplaceFileContents gives it.
enum class InPlaceWrite { Written, NotThere, Failed };
InPlaceWrite OverwriteInPlace(const QString& path, const QByteArray& bytes, bool sync, QString* error = nullptr,
                              int* errorNumber = nullptr);

// A replace that goes to disk (as ToDisk) made in two halves, so that the
// slow first one may run on another thread while the caller waits for
// something else. Prepare writes the new contents into an unnamed file of
// the target's folder and syncs it; Commit then gives it the target's name
// in one step and syncs the folder (it prepares first when that has not
// been done). Destroyed uncommitted, it leaves nothing behind. Where no
// unnamed file can be made Commit replaces the usual way; a first half that
// failed fails Commit with its reason. Prepare and Commit may run on two
// threads, one after the other.
//
// `throughSpare`: for a target that exists, Prepare writes and syncs its
// spare instead (as ToDiskThroughSpare, holding the spare's lock until the
// replace is committed or destroyed) and Commit exchanges the two and syncs
// the folder: no file is made or deleted. Destroyed uncommitted, it leaves
// the target as it was and the spare, a scratch file, holding the unsent text.
class PreparedReplace {
public:
    PreparedReplace(QString path, std::function<bool(QIODevice&)> write, bool throughSpare = false);
    ~PreparedReplace();
    PreparedReplace(const PreparedReplace&) = delete;
    PreparedReplace& operator=(const PreparedReplace&) = delete;

    void Prepare();
    bool Commit(QString* error = nullptr, int* errorNumber = nullptr);

private:
    QString m_path;
    std::function<bool(QIODevice&)> m_write;
    bool m_throughSpare = false;
    int m_fd = -1;          // the unnamed file or the locked spare, written and synced
    QByteArray m_spare;     // the spare's name when it was written; empty: the unnamed file
    bool m_prepared = false;
    bool m_tried = false;   // an unnamed file could be made, or the spare opened
    bool m_written = false;
    QString m_error;
    int m_errorNumber = 0;
};

// For tests: the steps of a replace that goes to disk (ToDisk, or
// ToDiskThroughSpare: Renamed is the exchange), in order,
// and of an overwrite in place with `sync` (Written, FileSynced).
enum class ReplaceStep { Written, FileSynced, Renamed, FolderSynced };
// Called after each step of every ToDisk replace or synced overwrite with the target's path, in
// the thread that replaces. A non-zero error number it returns makes the
// step fail as if the system call had given it. An empty hook: none.
using ReplaceStepHook = std::function<int(ReplaceStep step, const QString& path)>;
void SetReplaceStepHook(ReplaceStepHook hook);

// Why a file cannot be written at `path`, in the member's words (Chinese), for
// the message after a write failed. The reason is the one that the failed
// call gave (`errorNumber`, an errno): a full disk (ENOSPC, EDQUOT), no
// permission for the folder or the file (EACCES, EPERM), a read-only disk
// (EROFS), a missing folder or a file where a folder should be (ENOENT,
// ENOTDIR), a folder of the file's name (EISDIR); any other a write error with
// `systemReason` (the system's own words) in brackets. Only with no error
// number (0) is the reason looked up on the file system, a full disk never.
QString WriteFailureReason(const QString& path, int errorNumber, const QString& systemReason = {});
