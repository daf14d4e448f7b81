// Messenger codes laid out by the browser engine in the branch panel's box:
// the size each shows at, pictures loaded from where the code says, and
// whether it fits.
#include <gtest/gtest.h>


#include "PictureServer.h"
#include "platform/web/WebView.h"
#include "shell/ImCodeSizes.h"
#include "store/ImCodeFilter.h"

namespace {


class ImCodeSizesEngine : public ::testing::Test {
protected:
    void SetUp() override { WebView::setBackend(WebView::Backend::Engine); }
    void TearDown() override { WebView::setBackend(WebView::Backend::Headless); }
};

TEST_F(ImCodeSizesEngine, EachCodeIsMeasuredAsItShowsInItsBox)
{
    PictureServer server;
    const auto picture = [&](const char* name, const QString& more = {}) {
        return QStringLiteral("<img src=\"") + server.address(QLatin1String(name)) + QStringLiteral("\" border=\"0\"") +
               more + QStringLiteral(" />");
    };
    const struct {
        const char* what;
        QString code;
        QSize size;  // as shown; empty for nothing shown
        bool fits;
    } cases[] = {
        {"no code", QString(), QSize(), true},
        {"a button", picture("77x22.png"), QSize(77, 22), true},
        {"two buttons one over the other", picture("77x22.png") + "<br />" + picture("77x22.png"), QSize(77, 44), true},
        {"a picture as large as the box", picture("180x49.png"), QSize(180, 49), true},
        {"a picture taller than the box", picture("120x60.png"), QSize(120, 60), false},
        {"a picture its code makes taller", picture("77x22.png", QStringLiteral(" width=\"120\" height=\"70\"")),
         QSize(120, 70), false},
        {"a picture wider than the box", picture("200x20.png"), QSize(200, 20), false},
        {"three buttons one over the other",
         picture("77x22.png") + "<br />" + picture("77x22.png") + "<br />" + picture("77x22.png"), QSize(77, 66), false},
    };
    QStringList codes;
    for (const auto& c : cases)
        codes << FilterImCode(c.code);
    // The texts are measured too: a word wider than the box.
    codes << FilterImCode(QStringLiteral("<font size=\"7\">WWWWWWWWWW</font>"));
    const std::optional<QList<ShownImCode>> shown = ShowImCodes(nullptr, codes, kEnginePageMs);
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->size(), codes.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ((*shown)[i].size, cases[i].size);
        EXPECT_EQ((*shown)[i].fits, cases[i].fits);
    }
    EXPECT_FALSE(shown->last().fits);
    EXPECT_GT(shown->last().size.width(), kImCodeBoxWidth);

    // Only the codes that do not fit are told, each with its size.
    const QString lines = UnfitImCodeLines(*shown, [](int i) { return QStringLiteral("第%1段").arg(i); });
    EXPECT_TRUE(lines.contains(QStringLiteral("第4段的即时通讯代码显示出来有 120 × 60 像素"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("第7段的即时通讯代码显示出来有 77 × 66 像素"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("第3段"))) << lines.toStdString();
    EXPECT_EQ(lines.count(u'\n'), 4);
}

TEST_F(ImCodeSizesEngine, NoEngineMeasuresNothingAndNoCodeNeedsNone)
{
    EXPECT_TRUE(ShowImCodes(nullptr, {QString(), QString()}).has_value());
    WebView::setBackend(WebView::Backend::Headless);
    EXPECT_FALSE(ShowImCodes(nullptr, {QStringLiteral("<b>x</b>")}).has_value());
}

}  // namespace
