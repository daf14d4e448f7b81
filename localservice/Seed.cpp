#include "localservice/Seed.h"

#include <QBuffer>
#include <QList>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "localservice/DemoPictures.h"
#include "localservice/Digests.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "store/PasswordDigests.h"

namespace localservice {

namespace {

struct SeedPicture {
    const char* album;
    const char* memo;
    QRgb color;
    int width;
    int height;
    const char* format;  // "JPG" or "PNG"
};

// The demo member's pictures, uploaded in this order (so the last is listed first).
const SeedPicture kDemoPictures[] = {
    {"wwwshop", "店招背景", qRgb(196, 64, 52), 950, 150, "JPG"},
    {"wwwshop", "促销横幅", qRgb(52, 120, 196), 750, 250, "JPG"},
    {"wwwgoods", "商品图片", qRgb(240, 200, 60), 600, 600, "JPG"},
    {"dadivir", "网站背景", qRgb(90, 170, 90), 300, 200, "PNG"},
};
// Albums the member made itself (empty at first).
const char* const kDemoAlbums[] = {"我的相册"};

QStringList demoMember()
{
    QStringList row(MemberField::Count, QString());
    row[MemberField::Name] = kDemoMember;
    row[MemberField::Nick] = QStringLiteral("演示会员");
    row[MemberField::Email] = QStringLiteral("demo@velmora.localhost");
    row[MemberField::Registered] = QDate::currentDate().toString(Qt::ISODate);
    row[MemberField::Level] = QStringLiteral("1");
    row[MemberField::Digest] = PasswordDigest(kDemoPassword);
    row[MemberField::HostPrefix] = kDemoHostPrefix;
    row[MemberField::SpaceUsedKB] = QStringLiteral("0");
    row[MemberField::SpaceLimitKB] = QStringLiteral("102400");
    row[MemberField::PictureFolder] = QStringLiteral("p1001");
    row[MemberField::MemberKey] = QStringLiteral("k1001");
    row[MemberField::SilenceNotice] = QStringLiteral("0");
    row[MemberField::SiteValue] = QStringLiteral("0");
    row[MemberField::Product] = QStringLiteral("3");
    return row;
}

QByteArray picture(const SeedPicture& p)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    image.fill(p.color);
    {
        QPainter painter(&image);
        painter.fillRect(0, p.height * 2 / 3, p.width, p.height / 3, QColor(p.color).darker(140));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, p.format, qstrcmp(p.format, "JPG") == 0 ? 90 : -1);
    return bytes;
}

// A small picture of one colour with a darker band, encoded as `format`.
QByteArray smallPicture(QRgb color, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    {
        QPainter painter(&image);
        painter.fillRect(0, height * 2 / 3, width, height / 3, QColor(color).darker(140));
        painter.fillRect(width / 8, height / 6, width / 4, height / 4, QColor(color).lighter(150));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "GIF") == 0)
        return EncodeGif(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
    image.save(&buffer, format, qstrcmp(format, "JPG") == 0 ? 85 : -1);
    return bytes;
}

// A Flash file's header and a few bytes: the service stores it, no one plays it here.
QByteArray flashFile()
{
    QByteArray bytes("FWS\x0a", 4);
    const quint32 length = 64;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((length >> (8 * i)) & 0xFF));
    bytes.append(QByteArray(int(length) - bytes.size(), '\0'));
    return bytes;
}

struct DemoAlbum {
    const char* name;
    int jpgs;
    int width;
    int height;
    bool otherKinds;  // a GIF, a PNG and a Flash file besides the JPEGs
};

// Albums that show every group of the manager's tree and every kind of tile:
// a member album of more than one page, a second member album, a website
// scroller album and an independent-site album.
const DemoAlbum kDemoFileAlbums[] = {
    {"店铺实拍", 19, 160, 120, true},
    {"新品预览", 3, 120, 160, false},
    {"dadivir网店官网六图滚动", 6, 100, 40, false},
    {"wwwsite首页", 2, 160, 90, false},
};

// The files of the demo albums, made once in a process: every new data
// folder of the stand-in (one per test) reuses the same bytes.
const QList<QList<PictureStore::NewFile>>& demoAlbumFiles()
{
    static const QList<QList<PictureStore::NewFile>> files = [] {
        static const char* const kMemos[] = {"门店外景", "春季新品", "柜台陈列", "模特实拍", "细节展示",
                                             "包装盒",   "赠品",     "仓库一角", "打包发货", "客服团队"};
        QList<QList<PictureStore::NewFile>> all;
        int n = 0;
        for (const DemoAlbum& a : kDemoFileAlbums) {
            QList<PictureStore::NewFile> list;
            auto add = [&](const QString& name, const QByteArray& bytes, const QString& memo, bool picture = true) {
                PictureStore::NewFile f;
                f.name = name;
                f.memo = memo;
                f.bytes = bytes;
                f.sizeKB = (bytes.size() + 1023) / 1024;
                if (picture) {
                    QImage image;
                    image.loadFromData(bytes);
                    f.thumb = MakeThumbnail(image);
                    f.width = image.width();
                    f.height = image.height();
                }
                list << f;
            };
            for (int i = 1; i <= a.jpgs; ++i, ++n) {
                const QRgb color = qRgb(60 + (n * 37) % 180, 80 + (n * 53) % 160, 90 + (n * 71) % 150);
                add(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                    smallPicture(color, a.width, a.height, "JPG"), QString::fromUtf8(kMemos[n % 10]));
            }
            // Added last, so listed first: every kind of tile on the first page.
            if (a.otherKinds) {
                add(QStringLiteral("logo.png"), smallPicture(qRgb(40, 90, 200), 120, 120, "PNG"), QStringLiteral("店标"));
                add(QStringLiteral("banner.gif"), smallPicture(qRgb(230, 120, 30), 160, 60, "GIF"), QStringLiteral("动态横幅"));
                add(QStringLiteral("intro.swf"), flashFile(), QStringLiteral("店铺介绍动画"), false);
            }
            all << list;
        }
        return all;
    }();
    return files;
}

}  // namespace

void KeepPasswordsAsMd5(ServiceState& state)
{
    Table members = ReadMembers(state);
    bool changed = false;
    for (QStringList& row : members) {
        if (row.size() <= MemberField::Digest)
            continue;
        const QString kept = Md5FromDigest(row.at(MemberField::Digest));
        if (kept != row.at(MemberField::Digest) && IsMd5Hex(kept)) {
            row[MemberField::Digest] = kept;
            changed = true;
        }
    }
    if (changed)
        WriteMembers(state, members);
}

void SeedDataFolder(ServiceState& state)
{
    if (QFile::exists(state.path(QStringLiteral("records/members.dat")))) {
        KeepPasswordsAsMd5(state);
        return;
    }
    QStringList member = demoMember();
    WriteMembers(state, {member});
    PictureStore space(state, member);
    Table albums = space.albums();
    for (const char* name : kDemoAlbums)
        space.createAlbum(albums, QString::fromUtf8(name));
    for (const SeedPicture& p : kDemoPictures) {
        member = *FindMember(state, kDemoMember);
        PictureStore(state, member)
            .store(QString::fromUtf8(p.album), QStringLiteral("0"), QString(),
                   QLatin1Char('.') + QString::fromLatin1(p.format).toLower(), QString::fromUtf8(p.memo), picture(p));
    }
    for (int i = 0; i < int(std::size(kDemoFileAlbums)); ++i) {
        member = *FindMember(state, kDemoMember);
        PictureStore(state, member).addFiles(QString::fromUtf8(kDemoFileAlbums[i].name), demoAlbumFiles().at(i));
    }
}

}  // namespace localservice
