// The material pages: sign backgrounds ("/shop/sc01/bj0.aspx"), area
// backgrounds ("bj<n>"), area foregrounds ("qj<n>", with a size block) and
// branch banners ("fd"). Each shows a grid of pictures that the static host
// draws itself at the material's own size.
#include "localservice/handlers/MaterialPages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "localservice/DemoPictures.h"
#include "localservice/Handlers.h"
#include "localservice/MaterialPick.h"

namespace localservice {

namespace {

// Serves pages of pickable pictures and draws those pictures on request, with the address as the
// only link between the two. materialPage chooses a list by the page's path and writes each
// material's index, width and height into a picture address. When that address is requested,
// materialPicture gets the size back through MaterialPictureSize and paints an image from it, so
// the format built in one place and the pattern in the other must change together. A switch file,
// read anew for each page, can replace the normal page by one of two faulty ones; the pictures
// take no notice of it.
const QString kSwitchFile = QStringLiteral("switches/material-pages");
// Longest side that a picture address may ask for. The pattern alone would let 9999 x 9999
// through; with this bound an image takes at most 2184 x 2184 x 4 bytes, about 19 MB.
constexpr int kLargest = 2184;

// An entry's place in its list becomes the index in its picture's address, so reordering a list
// changes addresses and colours.
struct Material {
    int width;
    int height;
    const char* caption;
    const char* sizeBlock;  // foregrounds only; "" for none
};

// The foregrounds' last entry has no size block: it fills the area.
const Material kSignBackgrounds[] = {
    {950, 150, "暖橙横幅", ""}, {950, 150, "青绿横幅", ""}, {950, 150, "深蓝横幅", ""}, {950, 150, "素雅灰", ""},
};
// Shown for each "bj" number except 0. The number is part of the picture's path, so "bj1" and
// "bj2" offer the same sizes under different addresses.
const Material kAreaBackgrounds[] = {
    {300, 200, "米色底纹", ""}, {300, 200, "浅蓝底纹", ""}, {300, 200, "粉色底纹", ""}, {300, 200, "浅绿底纹", ""},
};
// The size block starts with the entry's own width and height, so the two must be changed
// together.
const Material kForegrounds[] = {
    {300, 200, "大号饰框", "300,200,1,2,"},
    {120, 80, "小号饰角", "120,80,2,1,"},
    {160, 60, "标题条", "160,60,0,0,"},
    {200, 100, "随区域缩放", ""},
};
const Material kBanners[] = {
    {750, 120, "分店横幅一", ""}, {750, 120, "分店横幅二", ""}, {750, 120, "分店横幅三", ""},
};

// Takes the array by reference so that N is deduced and lists of different lengths need no count.
template <size_t N>
QList<Material> list(const Material (&a)[N])
{
    return QList<Material>(std::begin(a), std::end(a));
}

std::optional<PageReply> materialPage(ServiceState& state, const PageRequest& r)
{
    // Only the first alternative has groups; for "fd.aspx" both captures are empty, which the
    // first branch below relies on.
    static const QRegularExpression pagePath(QStringLiteral("^/shop/sc01/(bj|qj)(\\d{1,3})\\.aspx$|^/shop/sc01/fd\\.aspx$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pagePath.match(r.path);
    if (!m.hasMatch())
        return std::nullopt;
    const QString kind = m.captured(1).toLower();
    const QString number = m.captured(2);
    QString name;
    QString title;
    QList<Material> materials;
    if (kind.isEmpty()) {
        name = QStringLiteral("fd");
        title = QStringLiteral("素材库：分店横幅");
        materials = list(kBanners);
    } else if (kind == QLatin1String("qj")) {
        // Going through a number drops leading zeros: "qj007" becomes "qj7".
        name = QStringLiteral("qj") + QString::number(number.toInt());
        title = QStringLiteral("素材库：区域前景");
        materials = list(kForegrounds);
    } else if (number.toInt() == 0) {
        name = QStringLiteral("bj0");
        title = QStringLiteral("素材库：店招背景");
        materials = list(kSignBackgrounds);
    } else {
        name = QStringLiteral("bj") + QString::number(number.toInt());
        title = QStringLiteral("素材库：区域背景");
        materials = list(kAreaBackgrounds);
    }

    // Read only once the path has matched, so a path that is not a material page never touches the
    // switch file.
    const MaterialPageMode mode = GetMaterialPageMode(state);
    if (mode == MaterialPageMode::WithoutMarks) {
        // What a member sees when the library's server has trouble.
        return PageReply{200, "text/html; charset=utf-8",
                         QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body><h1>服务器繁忙</h1><p>素材暂时无法显示。</p></body></html>\n")
                             .arg(title)
                             .toUtf8()};
    }

    const QString staticHost = StaticHostLike(r.host);
    QList<PickEntry> entries;
    int index = 0;
    for (const Material& mat : materials) {
        ++index;
        // The ending also decides how materialPicture encodes the image.
        const QString ending = kind == QLatin1String("qj") ? QStringLiteral(".gif") : QStringLiteral(".jpg");
        // The second foreground on page "qj3" gets "/material/qj3/2_120x80.gif" on the static
        // host.
        const QString address = QStringLiteral("http://") + staticHost + kMaterialFolder + name + QLatin1Char('/') +
                                QString::number(index) + QLatin1Char('_') + QString::number(mat.width) +
                                QLatin1Char('x') + QString::number(mat.height) + ending;
        // The address serves twice, as the value that a click hands over and as the thumbnail.
        entries.append({address, QString::fromUtf8(mat.caption), address, QString::fromUtf8(mat.sizeBlock)});
    }
    PageReply reply = MaterialPickReply(title, entries);
    // Depends on the exact script text that MaterialPickReply writes: if that text changes, the
    // replacement finds nothing and the page stays a normal one.
    if (mode == MaterialPageMode::CloseWithoutOpen) {
        // The page's script builds "{{{" from pieces; cut the opening one out.
        reply.body.replace("var text='{{'+'{'+", "var text=");
    }
    return reply;
}

// A picture of our own: bands of colour by the material's index, with its size
// written on it, encoded as its ending says.
QImage drawMaterial(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const uint seed = qHash(path);
    // Hue runs from 0 to 359 and saturation from 90 to 169. A hash of 1000 gives hue 280 and
    // saturation 130.
    const QColor base = QColor::fromHsv(int(seed % 360), 90 + int(seed % 80), 200);
    image.fill(base);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(base.darker(130));
    // Stripes 20 wide, one every 40 pixels: a width of 300 gets eight, the last from 280. The
    // painter clips what runs over the edge.
    for (int x = 0; x < size.width(); x += 40)
        p.drawRect(x, 0, 20, size.height());
    // Without smoothing, so that a GIF keeps to a few colours.
    QFont font = p.font();
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
    // Painting must be over before the image is handed back.
    p.end();
    return image;
}

std::optional<PageReply> materialPicture(ServiceState&, const PageRequest& r)
{
    const QSize size = MaterialPictureSize(r.path);
    if (!size.isValid())
        return std::nullopt;
    const QImage image = drawMaterial(r.path, size);
    if (r.path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        const QByteArray gif = EncodeGif(image);
        // Empty output means that the encoding failed, and then there is no page.
        if (!gif.isEmpty())
            return PageReply{200, "image/gif", gif};
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        return std::nullopt;
    return PageReply{200, "image/jpeg", bytes};
}

}  // namespace

// The returned default QSize is -1 x -1, for which isValid() is false; materialPicture tests just
// that.
QSize MaterialPictureSize(const QString& path)
{
    static const QRegularExpression picturePath(
        QStringLiteral("^/material/(?:bj\\d{1,3}|qj\\d{1,3}|fd)/\\d{1,2}_(\\d{1,4})x(\\d{1,4})\\.(?:jpg|gif)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = picturePath.match(path);
    if (!m.hasMatch())
        return {};
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    // The pattern accepts "0x80", so zero has to be refused here.
    if (w < 1 || h < 1 || w > kLargest || h > kLargest)
        return {};
    return {w, h};
}

void SetMaterialPageMode(ServiceState& state, MaterialPageMode mode)
{
    const QString path = state.path(kSwitchFile);
    // Normal is stored as the absence of the file, which GetMaterialPageMode reads back as Normal.
    if (mode == MaterialPageMode::Normal) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(mode == MaterialPageMode::WithoutMarks ? "without-marks" : "close-without-open");
}

MaterialPageMode GetMaterialPageMode(ServiceState& state)
{
    QFile f(state.path(kSwitchFile));
    if (!f.open(QIODevice::ReadOnly))
        return MaterialPageMode::Normal;
    // Trimming lets a file edited by hand end in a line break. The words must equal those that
    // SetMaterialPageMode writes; other text counts as Normal.
    const QByteArray text = f.read(64).trimmed();
    if (text == "without-marks")
        return MaterialPageMode::WithoutMarks;
    if (text == "close-without-open")
        return MaterialPageMode::CloseWithoutOpen;
    return MaterialPageMode::Normal;
}

void RegisterMaterialPageHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/shop/sc01/"), materialPage);
    table.addPages({HostKind::Static}, kMaterialFolder, materialPicture);
}

}  // namespace localservice
