// What the builder hands the dialogs it opens, and the previews they open on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "platform/system/Paths.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/MemberContext.h"
#include "website/BuilderDialogArgs.h"
#include "website/BuilderViews.h"

using BuilderDialogArgsTest = DataRootTest;

TEST_F(BuilderDialogArgsTest, EachDialogTakesItsAreaSizeAndFields)
{
    // Working and published values differ by prefix and each field by its number, so a value taken
    // from the wrong version or offset fails the comparison below.
    const int b = GetAreaFieldBase(18);
    for (int i = 0; i < 10; ++i) {
        SetSiteField(WorkingVersion, b + i, QStringLiteral("w%1").arg(i));
        SetSiteField(PublishVersion, b + i, QStringLiteral("p%1").arg(i));
    }
    const QStringList area = AreaDialogArgs(18);
    // One area number, two sizes, ten fields at 3 to 12 and an empty last entry make 14; the
    // assert stops the test before a shorter list is indexed past its end.
    ASSERT_EQ(area.size(), 14);
    EXPECT_EQ(area[0], QStringLiteral("18"));
    EXPECT_EQ(area[1], QString::number(GetAreaWidth(18)));
    EXPECT_EQ(area[2], QString::number(GetAreaHeight(18)));
    EXPECT_EQ(area.mid(3, 10), (QStringList{"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9"}));
    EXPECT_TRUE(area[13].isEmpty());

    // Three given values and eleven empty ones give the same length of 14 as the area list.
    EXPECT_EQ(PictureDialogArgs(6, 50, 50), (QStringList{"6", "50", "50"} + QStringList(11, QString())));

    SetSiteField(WorkingVersion, 335, QStringLiteral("#00FF00"));
    SetSiteField(PublishVersion, 335, QStringLiteral("#0000FF"));
    // Index 2 selects field 335, and the working colour comes before the published one.
    EXPECT_EQ(ColourDialogArgs(2),
              (QStringList{"335", "#00FF00", "#0000FF", QStringLiteral("[商品围框颜色设置]"), QString()}));
    // The last entry breaks the run: index 3 gives 331 and plain "b", not 336 and "b4".
    const int fields[] = {333, 334, 335, 331};
    const char* pages[] = {"b1", "b2", "b3", "b"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ColourDialogOf(i).field, fields[i]) << i;
        EXPECT_EQ(ColourDialogOf(i).backPage, QString::fromLatin1(pages[i])) << i;
    }
}

TEST_F(BuilderDialogArgsTest, PreviewsStartFromTheirPageOrAreLeftOut)
{
    UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
    QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
    WriteSitePage(QStringLiteral("b3"), QStringLiteral("<p>frame</p>"));
    // Only setpic exists beforehand, so the next call has to overwrite one preview and create the
    // other.
    WriteSitePage(QStringLiteral("setpic"), QStringLiteral("<p>stale</p>"));
    StartPreviewsFrom(QStringLiteral("b3"), {QStringLiteral("setpic"), QStringLiteral("viewcolor")});
    EXPECT_EQ(readFileBytes(SitePagePath(QStringLiteral("setpic"))), QByteArray("<p>frame</p>"));
    EXPECT_EQ(readFileBytes(SitePagePath(QStringLiteral("viewcolor"))), QByteArray("<p>frame</p>"));
    // A missing page leaves no stale preview behind.
    StartPreviewsFrom(QStringLiteral("7"), {QStringLiteral("setpic")});
    // The earlier call left a copy of b3 here, so its absence proves removal.
    EXPECT_FALSE(QFile::exists(SitePagePath(QStringLiteral("setpic"))));
}
