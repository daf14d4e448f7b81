#pragma once
// The one way a picture file the member chooses comes into the program: the
// open box, then the file read whole as the decoder reads it, and refused at
// the choice with the reason when it cannot be shown (no file, an empty file,
// no picture the program reads, a file cut short or damaged, a picture larger
// than the program opens, or a file larger than the service takes). A refused
// file is told at once and the window changes nothing.
//
// Every place that lets the member choose a picture is a road, declared once
// where its window is made:
//   const PictureRoad kBackground{"frm店招图片设置", "cmdSearchBJ"};
//   const ChosenPicture chosen = ChoosePicture(kBackground, request);
// The roads are kept in a list (PictureRoads) so that each can be driven.
// The open box holds the rule by itself: a box whose filter offers pictures
// gives only files that pass this check, with the strictest road's options
// when no road opened it (FileDialog.h), so a road that calls the box
// directly still refuses at the choice, and is counted as undeclared.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/forms/FileDialog.h"

struct PictureRoad {
    struct Options {
        bool icons = false;         // icon and cursor files are pictures here too
        bool upload = false;        // the file goes to the service as it is: held to what it takes
        QStringList asIs;           // extensions taken without reading (".swf"): no pictures
        // The road's own refusal by the file's name and length, asked before
        // anything is read: a message, or "" to go on.
        std::function<QString(const QString& path, qint64 bytes)> sizeRule;
        QString title;              // the refusal box's title, when not the usual one
        // The road uses the picture's size, not its pixels (the file goes on
        // as it is, to a page or the service; a crop decodes it when asked):
        // a JPEG is then checked with a decode to an eighth of each side, and
        // ChosenPicture holds no picture (PutChosenPicture).
        bool sizeOnly = false;
    };
    PictureRoad(const char* form, const char* control, Options options);
    PictureRoad(const char* form, const char* control) : PictureRoad(form, control, Options()) {}
    // A road that is not listed: the open box's own check for a picture box
    // no road was declared for.
    struct Unlisted {};
    PictureRoad(Unlisted, Options options);
    PictureRoad(const PictureRoad&) = delete;
    PictureRoad& operator=(const PictureRoad&) = delete;

    QString form;     // the window, by its registered name
    QString control;  // the control that opens the box: "cmdSearch" or, in an array, "cmdSearch(0)"
    Options options;
};

// Every road of the program, in the order they were declared.
QList<const PictureRoad*> PictureRoads();

// The largest file a road that uploads takes: what fits in one request to the
// service (kMostBodyBytes) once written in base64 with room for the rest of
// the call.
qint64 MostUploadFileBytes();

struct ChosenPicture {
    QString path;      // the chosen file; empty when cancelled or refused
    QImage picture;    // the decoded picture; null for a file taken as it is, or a JPEG on a size-only road
    QString refusal;   // the message told, when refused
    bool deferred = false;  // a picture checked but not decoded: PutChosenPicture decodes it when asked for
    bool chosen() const { return !path.isEmpty(); }
};

// The open box, then OpenChosenPicture on the chosen file. Both are defined
// beside the open box (FileDialog.cpp): every open box, a road's or not, is
// shown and checked in one place.
ChosenPicture ChoosePicture(const PictureRoad& road, const FileDialog::Request& request);
// The open box with many files: each chosen file opened in turn; the refused
// ones are told one by one and left out.
QList<ChosenPicture> ChoosePictures(const PictureRoad& road, const FileDialog::Request& request);
// A file the member chose by other means (a drop, a typed path): decoded, or
// refused with the message shown.
ChosenPicture OpenChosenPicture(const PictureRoad& road, const QString& path);
// The same without the message: the refusal text, or "" with `picture` and
// `deferred` set as ChosenPicture's.
QString ChosenPictureRefusal(const PictureRoad& road, const QString& path, QImage* picture = nullptr,
                             bool* deferred = nullptr);

class ImageControl;
// Puts the chosen picture in a control that measures it and hands it to the
// crop: the decoded picture, or, where the road left it undecoded, the file,
// decoded when the picture is first asked for. False, with nothing changed,
// when the file can no longer be read as it was at the choice.
bool PutChosenPicture(ImageControl* control, const ChosenPicture& chosen);

// Test hooks: the roads that opened a file, in order, and forgetting them.
QList<const PictureRoad*> PictureRoadsTaken();
void ClearPictureRoadsTaken();
