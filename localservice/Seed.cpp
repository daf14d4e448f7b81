#include "localservice/Seed.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QPainter>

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
}

}  // namespace localservice
