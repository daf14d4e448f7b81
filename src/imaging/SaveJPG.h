#pragma once
// Writes a 24-bit picture as a JPEG file. The new file is written beside the
// target and renamed over it once complete, so a failed write leaves an
// existing file as it was; a file that is replaced hands its permissions and
// its last-access and last-write times on to the new one.
#include <QImage>
#include <QString>

class cDIBSection;

// What went wrong: error number 26001, the source "<program>.mIntelJPEGLibrary"
// and the description "Failed to initialise the IJL library: <code>" or
// "Failed to save to JPG <code>"; Reason says why in plain words.
struct JpegError {
    int Number = 0;
    QString Source;
    QString Description;
    QString Reason;
    // The code in the description.
    int Code = 0;
    // The error number (errno) of the file operation that failed; 0 when
    // none failed or it named none.
    int SystemError = 0;
};

// Codes in the descriptions beyond the encoder's own (Jpeg::Status).
enum SaveJpgCode : int {
    JpgCannotCreate = -4,  // the folder is missing or the target cannot be replaced
    JpgWriteFailed = -5,   // writing or renaming the new file failed
};

// True when the file was written. False, with `error` filled in, when the
// encoder cannot start, the picture is empty or the file cannot be written.
// The quality is 0 to 100 (the program writes 95).
bool SaveJPG(const cDIBSection& picture, const QString& path, int quality, JpegError* error = nullptr);
// The same for a picture in memory, encoded where its rows lie: a window that
// composed its picture with QPainter needs no copy into a cDIBSection first.
bool SaveJPG(const QImage& picture, const QString& path, int quality, JpegError* error = nullptr);

// Makes the encoder's buffer ready for a picture of this size, for a window
// to call while it waits for the member: the save that follows does not wait
// for fresh memory.
void PrepareSaveJPG(int width, int height);

// The member's message for a save that failed: the file and why, in Chinese.
QString SaveFailureMessage(const QString& path, const JpegError& error);

// The chosen name with ".jpg" appended unless it ends so (any letter case).
QString SaveTarget(const QString& chosen);
