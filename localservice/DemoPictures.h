#pragma once
// The demo pictures of the static host. The demo templates name their pictures
// on example.com hosts, which no client can reach; when a record is handed out
// those addresses are turned into addresses on the static host, which makes a
// small picture for each such path itself: the same picture for the same path,
// of the type its ending says.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

#include "localservice/HostRoute.h"

namespace localservice {

// The folder of the static host that serves them.
inline const QString kDemoPictureFolder = QStringLiteral("/demo/");
// The size of every demo picture.
inline constexpr int kDemoPictureWidth = 120;
inline constexpr int kDemoPictureHeight = 90;

struct DemoPicture {
    QByteArray contentType;
    QByteArray bytes;
};

// The picture for a path of the static host ("/demo/tpl/10001/thumb.jpg"), or
// nothing for a path outside the folder, with an empty, "." or ".." segment or
// a character other than letters, digits, "_", "-" and ".", longer than 256
// characters, or not ending in ".jpg", ".jpeg", ".gif" or ".png".
std::optional<DemoPicture> MakeDemoPicture(const QString& path);

// Every picture address on an example.com host in `text` (an address ending in a
// picture type) as the same path below the static host's demo folder:
// "http://img.example.com/shop/b1.jpg" -> "http://" + staticHost + "/demo/shop/b1.jpg".
// Links, music and other addresses stay as they are.
QString RewriteDemoPictures(const QString& text, const QString& staticHost);

// The static host of the domain and port a request came to
// ("home.velmora.localhost:8710" -> "static.velmora.localhost:8710").
QString StaticHostLike(const HostInfo& like);

// A GIF89a of the picture, with a palette of its own colours; empty when the
// picture has more than 256 colours or no pixels.
QByteArray EncodeGif(const QImage& image);

}  // namespace localservice
