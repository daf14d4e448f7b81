#pragma once
// The area designer's picture rules without a window: when a chosen picture
// is larger than the area, how a GIF foreground is fitted into it, which
// material gallery an area opens, what writing text differs in between the
// two layers, and the album uploads of the areas whose pictures are a series.
#include <QSize>
#include <QString>

#include <optional>

// The foreground row as a stored foreground sets it: the size boxes (the
// area's size when there is no foreground), the position lists (centred
// without a foreground, as the area code says with one) and the Flash box
// (shown for a Flash file, ticked as its code says).
struct AreaForegroundShown {
    QString width;
    QString height;
    std::optional<int> vertical;
    std::optional<int> horizontal;
    bool flash = false;
    std::optional<bool> transparent;
};
AreaForegroundShown ReadAreaForeground(const QString& picture, const QString& width, const QString& height,
                                       const QString& code, const QString& areaWidth, const QString& areaHeight);

// A measured picture that is wider or taller than the area prompts for a
// crop; one that fits is used as it is.
bool LargerThanArea(int width, int height, int areaWidth, int areaHeight);

// A GIF foreground fitted into the area with its proportions kept: first to
// the area's width, then to its height. `item5`/`item6` are the foreground
// size items as the fit writes them (the quotient as text, "" where the fit
// left the item alone); `width`/`height` the size boxes' values (the
// quotients rounded, a half to the even neighbour).
struct GifFit {
    QString item5;
    QString item6;
    int width = 0;
    int height = 0;
};
GifFit FitGifToArea(int width, int height, int areaWidth, int areaHeight);

// The material gallery of an area: 16, 17, 19 and 27 share gallery 7; 11, 12
// and 13 gallery 10; every other area has its own.
int MaterialGalleryNumber(int area);
// "http://" + the pages host + "/shop/sc01/bj" (background) or "qj"
// (foreground) + the gallery + ".aspx".
QString MaterialGalleryUrl(int area, bool foreground);

// What writing text on a layer works with.
struct WriteTextLayer {
    QString flag;        // labXZFlag while the tool is open: "0" background, "1" foreground
    int item = 3;        // the DialogParams item of the picture
    int row = 0;         // the UploadList row
    int mode = 0;        // CreateCutPicHtml's mode
};
WriteTextLayer WriteTextLayerOf(bool foreground);
// The size at which a picture that is not a local file is rendered for the
// tool: the area's for the background; the size boxes' whole numbers for the
// foreground, the area's size when a box is empty, not a number or not above 0.
QSize WriteTextPageSize(bool foreground, int areaWidth, int areaHeight, const QString& boxWidth,
                        const QString& boxHeight);

// The album upload of a button of cmdUploadAreaPic (index 0 to 3) on `area`:
// the builder's labWidth and labHeight (twips), the album, its caption and
// the explanation (CR is the single character 13). Areas 23 and 24 upload
// into the current category's slides, the albums their preview shows.
struct AreaAlbumUpload {
    QString width;
    QString height;
    QString album;
    QString caption;
    QString info;
};
AreaAlbumUpload AreaAlbumUploadFor(int index, int area, const QString& category);
