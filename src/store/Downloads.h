#pragma once
// Plain HTTP downloads of pictures, thumbnails and template records. Every
// request goes to the server (no cache) and reads the body in pieces of at
// most 2048 bytes. A download counts only when the server answers with a
// success status and the whole body arrives; it is written beside the target
// and renamed into place, so a failed download leaves an older file as it was.
// A redirect is followed only to another host of the service (a host label
// followed by ServiceDomain); one that leads elsewhere fails the download.
//
// A local file that cannot be written (a missing folder, a full disk) throws
// FileError (store/RecordTable.h), as the record layer does.
#include <QString>

#include "platform/forms/ProgressSink.h"

// Works off DownloadQueue() (store/TextGrid.h): for each data row fetches the
// address of column 0 into the file of column 1 and writes "1" into column 4
// when the file came and is not empty, "0" otherwise. Moves the bar from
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
