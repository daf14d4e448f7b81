#pragma once
// Plain HTTP downloads of pictures, thumbnails and template records. Every
// request goes to the server (no cache) and reads the body in pieces of at
// most 2048 bytes. A download counts only when the server answers with a
// success status and the whole body arrives; it is written beside the target
// and renamed into place, so a failed download leaves an older file as it was.
// A redirect is followed only to another host of the service (a host label
// followed by ServiceDomain); one that leads elsewhere fails the download.
//
// No download is longer than the largest file the service holds: a file
// reaches the service in one call, whose request it reads up to 64 MiB with
// the file inside as base64, so at most three quarters of that. A longer
// answer fails the download, the member is told in a message box titled
// "错误提示", and an older file stays as it was. That bound is also what ends
// the transport's deadline for a server that streams for ever at its rate:
// with the program's time-outs a download takes at most 60 s plus the 48 MiB
// at 2 KiB a second, 6 h 50 min (see Http::Timeouts).
//
// A local file that cannot be written (a missing folder, a full disk) throws
// FileError (store/RecordTable.h), as the record layer does.
#include <QString>

#include "platform/forms/ProgressSink.h"

inline constexpr qint64 kMostDownloadBytes = qint64(48) << 20;
// The bound in force; tests set a smaller one, and 0 or less puts
// kMostDownloadBytes back.
qint64 MostDownloadBytes();
void SetMostDownloadBytes(qint64 bytes);

// Works off DownloadQueue() (store/TextGrid.h): for each data row fetches the
// address of column 0 into the file of column 1, accepting at most the bytes
// column 2 names (a whole number; empty: the bound in force, which also caps
// it), and writes "1" into column 4 when the file came and is not empty, "0"
// otherwise; one message at most tells of files over their bound. Moves the bar from
// where it stands to `percent` of its maximum, row by row; hides it at the end
// when percent is 100.
void DownloadQueuedFiles(ProgressSink& bar, qint16 percent);

// Fetches one address into one file. True when the file came, is not empty and
// passes IsValidDownload; otherwise false and an older file stays as it was.
bool DownloadUrlToFile(const QString& url, const QString& path);

// True when the file exists and is not an HTML page ("<HTML>" in any letter
// case). A file that cannot be read is reported in a message box titled
// "错误提示" (a sentence in Chinese, then the file and the reason) and gives false; a missing file gives false silently. The file
// is read piece by piece, so its size does not matter.
bool IsValidDownload(const QString& path);
