#pragma once
// The upload pass of the site's picture-slot dialogs, without widgets: every
// slot with a pending picture is uploaded into the dialog's album under its
// fixed name; a success applies the album's stamp and gives the slot its
// address, anything else leaves the slot as it was. Each attempt adds one
// line to the report the dialog shows.
#include <QString>

#include <functional>

struct SlotUploadRow {
    QString album;
    std::function<QString(int slot)> fileName;
    std::function<QString(int slot)> memo;
    // The report lines: prefix + (slot + 1) + ending.
    QString linePrefix;
    QString successEnding;
    QString failureEnding;
};

struct SlotUploadHooks {
    int slots = 0;
    std::function<QString(int slot)> pending;
    // A stored picture: the slot takes its address (and, as its dialog
    // wants, drops the pending picture).
    std::function<void(int slot, const QString& address)> uploaded;
};

// The address of a picture uploaded under `fileName` from `localPath`: the
// album's folder, the name and the file's extension in lower case (the
// service stores the extension it is sent, which is the lower-case one).
QString SlotPictureAddress(const QString& album, const QString& fileName, const QString& localPath);

// Runs the pass in slot order; returns the report (every line ended by CR).
QString UploadSlotPictures(const SlotUploadRow& row, const SlotUploadHooks& hooks);
