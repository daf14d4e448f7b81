#pragma once
// Choosing the area designer's pictures: the file box and its size refusal,
// measuring the picture, the crop offered for one larger than the area, a
// GIF foreground fitted to the area, the material library and the album
// uploads of the areas whose pictures are a series. What is chosen goes into
// the dialog exchange (DialogParams 3 to 6, UploadList) as the update run and
// the crop tools read it; the designer shows the outcome.
#include <QString>

#include <optional>

#include "store/PictureSpace.h"

class ImageControl;
class QLabel;
class QLineEdit;

class AreaPictureChooser {
public:
    static inline const QString kBackgroundFilter =
        QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png");
    static inline const QString kForegroundFilter =
        QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.swf;*.png)|*.jpg;*.gif;*.bmp;*.swf;*.png");

    // `measure` is the hidden picture control that reads a picture's size.
    explicit AreaPictureChooser(ImageControl* measure) : m_measure(measure) {}

    // The area's working picture for `stem` ("shopb", "shopp") in the temp folder.
    static QString tempPicture(const QString& stem, int area);

    // The background road: a file asked for, refused when too large, cropped
    // when larger than the area. The picture the area shows (DialogParams 3
    // and UploadList row 0 hold it), or nothing when none was chosen or it was
    // refused (message shown, `box` emptied).
    std::optional<QString> chooseBackground(QLineEdit* box, int area);

    // The foreground road, after the one-time notice of setting 39.
    struct Foreground {
        QString type;        // the file's extension: ".swf", ".gif", ".png", ...
        bool flash = false;     // a Flash file: its transparency can be chosen
        bool writable = false;  // text can be written on it (not Flash, not PNG)
        QString boxWidth;    // what the size boxes show
        QString boxHeight;
    };
    std::optional<Foreground> chooseForeground(QLineEdit* box, int area);

    // Opens the material library of the area's gallery for a layer; the
    // library reads the gallery from `galleryUrl` and a new gallery needs a
    // new window (`galleryFlag` names the one loaded).
    static void materialLibrary(int area, bool foreground, QLabel* galleryUrl, QLabel* galleryFlag);

    // The write-text road: the tool opens on the layer's picture, a local
    // file as it is, any other captured as the area shows it. True when the
    // tool wrote its text (reported through `flag`, which names the layer
    // while the tool is open; `picture` hands it the picture); the layer's
    // DialogParams item and UploadList row then hold the new picture.
    struct WriteText {
        bool foreground = false;
        bool localFile = false;      // the layer's box names a file of this machine
        QString boxWidth, boxHeight;  // the foreground's size boxes
        bool flashTransparent = false;
    };
    static bool writeText(const WriteText& w, QLabel* flag, QLabel* picture);

    // Marks the pictures chosen since the last apply (background, foreground)
    // for the update run's upload: UploadList rows 0 and 1 with the album,
    // name and address each goes to.
    static void markUploads(int area, const QString& category, bool background, bool foreground);

    // The upload window for album button `index` of `area`.
    static void uploadAlbum(int index, int area, const QString& category);

private:
    QString askPictureFile(QLineEdit* box, const QString& filter, ChosenFile& rule);
    // The measured picture's size in pixels.
    int measuredWidth() const;
    int measuredHeight() const;

    ImageControl* m_measure;
};
