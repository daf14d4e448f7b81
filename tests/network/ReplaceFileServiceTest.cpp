// The stand-in's replacement of a stored file: new bytes at the same address,
// the file's row brought up to date, a new album stamp, and the refusals.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMutexLocker>

#include "ServiceFixture.h"
#include "localservice/Members.h"
#include "platform/http/Http.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

// Gives the bytes of a w by h picture of one colour in the given format, made in memory, so a test
// can compare what the service stores byte for byte. A failed save is not reported here; it would
// show as empty or partial bytes.
QByteArray encoded(int w, int h, const char* format, QRgb colour = qRgb(200, 30, 30))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Each helper makes a real service call as the demo member, so the tests see only what the service
// answers or serves. Uploads here bypass the client's album lists and their caches.
class ReplaceFileServiceTest : public ServiceTest {
protected:
    QString url() const { return ServiceWsdlUrl(ServiceHost(HostRole::Picture), QStringLiteral("shopimgser001")); }

    CallOutcome call(const QString& method, QList<QVariant> more)
    {
        // These three arguments lead each call made here, in this order; LoginField(5) goes where
        // the service expects the password digest. The caller's own arguments follow in the order
        // of the method's parameters.
        QList<QVariant> args{QStringLiteral("demo"), LoginField(5), QStringLiteral("www1001")};
        args.append(more);
        return CallService(url(), method, args);
    }
    Table files(const QString& album)
    {
        const CallOutcome o = call(QStringLiteral("GetDirFileInfo"), {album});
        return ParseTable(QStringLiteral("FileInfo"), RestoreWireText(o.answer, WirePrefix::Data, false));
    }
    // Uploads a picture into the album and returns its row of the file list.
    QStringList uploaded(const QString& album, const QByteArray& bytes, const QString& ext)
    {
        const CallOutcome o = call(QStringLiteral("UploadFile01"),
                                   {album, QStringLiteral("0"), QString(), ext, QStringLiteral("memo"), bytes});
        // EXPECT does not stop the helper, so after a failed upload the row returned is an older
        // file's, or empty if the album has none.
        EXPECT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
        // Relies on the service listing the newest file first.
        return files(album).value(0);
    }
    QString replace(const QString& album, const QString& ext, const QString& address, const QByteArray& bytes)
    {
        // The raw answer is returned, since some tests parse its table and others compare it with
        // an error code.
        return call(QStringLiteral("UploadFile02"), {album, QStringLiteral("name"), ext, address, bytes}).answer;
    }
};

TEST_F(ReplaceFileServiceTest, NewBytesKeepTheAddressAndTheFileRowTakesTheNewMeasures)
{
    // Width, height and colour all differ between the two pictures, so a value left over from the
    // first cannot pass for one of the second.
    const QStringList before = uploaded(QStringLiteral("wwwshop"), encoded(300, 200, "JPG"), QStringLiteral(".jpg"));
    const QByteArray bytes = encoded(90, 140, "JPG", qRgb(10, 200, 10));
    const QString answer = replace(QStringLiteral("wwwshop"), QStringLiteral(".jpg"), before.value(0), bytes);
    ASSERT_TRUE(IsDataSuccess(answer)) << answer.toStdString();
    EXPECT_FALSE(answer.contains(QLatin1String("</F>"))) << "the table comes in the wire form";
    const Table newFile = ParseTable(QStringLiteral("NewFile"), RestoreWireText(answer, WirePrefix::Data));
    ASSERT_EQ(newFile.size(), 1);
    const QStringList n = newFile.at(0);
    // The size is in KB, rounded up: 1024 bytes give 1, and 1025 give (1025 + 1023) / 1024 = 2.
    EXPECT_EQ(n.value(0), QString::number((bytes.size() + 1023) / 1024));
    EXPECT_EQ(n.value(2), "90");
    EXPECT_EQ(n.value(3), "140");
    EXPECT_EQ(n.value(4), serviceMember().value(MemberField::AlbumStamp));

    // Fetched at the address from before the replacement, which shows that the address still holds
    // and now serves the new bytes.
    const Http::Response picture = Http::get(before.value(0));
    ASSERT_TRUE(picture.succeeded());
    EXPECT_EQ(picture.body, bytes);
    const Http::Response thumb = Http::get(before.value(0) + QStringLiteral(".jpg"));
    ASSERT_TRUE(thumb.succeeded());
    // Unlike field 0, the thumbnail's size is in bytes, not KB.
    EXPECT_EQ(QString::number(thumb.body.size()), n.value(1));

    const Table after = files(QStringLiteral("wwwshop"));
    // The album may hold other files, so the row is looked up by address. The count catches both a
    // lost row (0) and one added beside the old (2).
    int matches = 0;
    for (const QStringList& row : after) {
        if (row.value(0) != before.value(0))
            continue;
        ++matches;
        // These fields must survive the replacement, although the call sends a name of its own.
        for (int field : {1, 3, 9})
            EXPECT_EQ(row.value(field), before.value(field)) << "field " << field;
        // The answer and the file list order their fields differently: the answer's 0 and 1 are
        // the row's 2 and 4.
        EXPECT_EQ(row.value(2), n.value(0));
        EXPECT_EQ(row.value(4), n.value(1));
        EXPECT_EQ(row.value(7), "90");
        EXPECT_EQ(row.value(8), "140");
    }
    EXPECT_EQ(matches, 1);
    EXPECT_EQ(after.size(), files(QStringLiteral("wwwshop")).size());
}

TEST_F(ReplaceFileServiceTest, TheAlbumIsFoundInAnyLetterCase)
{
    const QStringList before = uploaded(QStringLiteral("wwwshop"), encoded(30, 20, "JPG"), QStringLiteral(".jpg"));
    const QString answer = replace(QStringLiteral("WWWShop"), QStringLiteral(".jpg"), before.value(0), encoded(40, 40, "JPG"));
    EXPECT_TRUE(IsDataSuccess(answer)) << answer.toStdString();
}

TEST_F(ReplaceFileServiceTest, RefusalsLeaveTheStoredFileAsItWas)
{
    const QByteArray original = encoded(30, 20, "JPG");
    const QStringList jpg = uploaded(QStringLiteral("wwwshop"), original, QStringLiteral(".jpg"));
    // A file that is stored, but in another album. Were it empty, its case below would only repeat
    // the one for an empty address.
    const QString other = files(QStringLiteral("wwwgoods")).value(0).value(0);
    ASSERT_FALSE(other.isEmpty());
    // Taken after the upload, which moves the stamp itself.
    const QString stamp = serviceMember().value(MemberField::AlbumStamp);
    struct Case {
        const char* name;
        QString album;
        QString ext;
        QString address;
        QByteArray bytes;
        const char* answer;
    };
    // Error_0002 answers an album or address that does not match, Error_0003 bytes or a type that
    // do not fit the stored file. The ".png" case has bytes and extension that agree, and is
    // refused because the stored file is a JPEG.
    const Case cases[] = {
        {"unknown album", QStringLiteral("nosuch"), QStringLiteral(".jpg"), jpg.value(0), encoded(5, 5, "JPG"), "Error_0002"},
        {"address of another album", QStringLiteral("wwwshop"), QStringLiteral(".jpg"), other, encoded(5, 5, "JPG"), "Error_0002"},
        {"address not stored", QStringLiteral("wwwshop"), QStringLiteral(".jpg"), jpg.value(0) + QStringLiteral("x"),
         encoded(5, 5, "JPG"), "Error_0002"},
        {"empty address", QStringLiteral("wwwshop"), QStringLiteral(".jpg"), QString(), encoded(5, 5, "JPG"), "Error_0002"},
        {"not a picture", QStringLiteral("wwwshop"), QStringLiteral(".jpg"), jpg.value(0), QByteArray("plain text"), "Error_0003"},
        {"a PNG under the JPEG's type", QStringLiteral("wwwshop"), QStringLiteral(".jpg"), jpg.value(0), encoded(5, 5, "PNG"),
         "Error_0003"},
        {"another type named", QStringLiteral("wwwshop"), QStringLiteral(".png"), jpg.value(0), encoded(5, 5, "PNG"), "Error_0003"},
        {"no bytes", QStringLiteral("wwwshop"), QStringLiteral(".jpg"), jpg.value(0), QByteArray(), "Error_0003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replace(c.album, c.ext, c.address, c.bytes), QString::fromLatin1(c.answer)) << c.name;

    // One check after the loop covers all the cases, as they all ran against the same stored file.
    EXPECT_EQ(Http::get(jpg.value(0)).body, original);
    EXPECT_EQ(serviceMember().value(MemberField::AlbumStamp), stamp);
}

TEST_F(ReplaceFileServiceTest, AFullSpaceRefusesAFileThatGrowsButNotOneThatShrinks)
{
    // BMP is used because its size follows the pixel count: 600 x 600 needs about 2.25 times the
    // bytes of 400 x 400, and 20 x 20 about a 400th.
    const QStringList jpg = uploaded(QStringLiteral("wwwshop"), encoded(400, 400, "BMP"), QStringLiteral(".bmp"));
    QStringList member = serviceMember();
    {
        // The service works on the same state, so the change is made under its mutex; the block
        // ends before the next calls, which must not find it held.
        QMutexLocker lock(&service().state().mutex());
        // A limit equal to the space in use leaves no room at all.
        member[MemberField::SpaceLimitKB] = member.value(MemberField::SpaceUsedKB);
        UpdateMember(service().state(), member);
    }
    EXPECT_EQ(replace(QStringLiteral("wwwshop"), QStringLiteral(".bmp"), jpg.value(0), encoded(600, 600, "BMP")),
              "Error_0004");
    // Accepted though the space is still full: what counts is the growth over the file replaced,
    // not the whole size of the new one.
    EXPECT_TRUE(IsDataSuccess(replace(QStringLiteral("wwwshop"), QStringLiteral(".bmp"), jpg.value(0), encoded(20, 20, "BMP"))));
}

}  // namespace
