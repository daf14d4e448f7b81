// The shop-sign designer's pages. The pages are sent in GBK without a
// charset, as the other pages of the pages host are.
#include "localservice/handlers/SignPages.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "localservice/Handlers.h"
#include "platform/text/CodePage.h"

namespace localservice {

namespace {

// The picture is built from the constants in the header, so a test can compare against the same
// values. JPEG is lossy even at quality 95, so decoded pixels should be compared with some
// tolerance.
QByteArray defaultSignJpeg()
{
    QImage img(kDefaultSignWidth, kDefaultSignHeight, QImage::Format_RGB32);
    img.fill(kDefaultSignColour);
    QPainter p(&img);
    // With a height of 150 the band starts at y = 50 and is 50 pixels high, covering rows 50 to
    // 99.
    p.fillRect(0, kDefaultSignHeight / 3, kDefaultSignWidth, kDefaultSignHeight / 3, kDefaultSignBand);
    // The painter must let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 95);
    return bytes;
}

std::optional<PageReply> defaultSign(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(kDefaultSignPath, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Drawn and encoded once, at the first request; later requests get the same bytes.
    static const QByteArray bytes = defaultSignJpeg();
    return PageReply{200, "image/jpeg", bytes};
}

// "/shop2/<year and week>/setpic.html": the advert strip above the designer.
std::optional<PageReply> advert(ServiceState&, const PageRequest& r)
{
    // The sign designer shares the "/shop2/" folders with the other advert strips; only
    // "setpic.html" is answered here, and anything else is left to the next handler.
    static const QRegularExpression path(QStringLiteral("^/shop2/\\d{3,4}/setpic\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!path.match(r.path).hasMatch())
        return std::nullopt;
    QString body = QStringLiteral("<div class=ad><b>店招设计</b> 950×150 店铺招牌，背景、文字、艺术字一次完成。");
    const QString member = r.query.value(QStringLiteral("k2"));
    // Without k2 the bracketed member part is left out, so no empty brackets appear.
    if (!member.isEmpty())
        body += QStringLiteral(" <span class=who>（") + Escaped(member) + QStringLiteral("）</span>");
    body += QStringLiteral("</div>");
    // With the browser's default box sizing the strip is 44 + 2 * 30 + 1 = 105 pixels high;
    // padding and border come on top of the height given here.
    return PlainPage(QStringLiteral("广告"),
                QStringLiteral(".ad{padding:30px 18px;font-size:15px;background:#fff8f2;height:44px;"
                               "border-bottom:1px solid #e5c9b5}b{color:#c0501b;margin-right:10px}.who{color:#999}"),
                body);
}

std::optional<PageReply> help(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/setsign.html"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Question and answer pairs, put into the page without escaping, so a "<" or "&" in a new
    // entry must be written as an entity. The sign size in the first answer is typed by hand and
    // does not follow kDefaultSignWidth and kDefaultSignHeight.
    static const char* const kQuestions[][2] = {
        {"店招图片的尺寸是多少？", "店铺招牌图片为 950×150 像素，设计区域的大小与之相同。"},
        {"背景图片太大怎么办？", "选择“按图像比例缩小并剪裁（推荐）”，在剪裁窗口中选取需要的部分。"},
        {"保存的图片在哪里？", "保存时选择的位置；下次保存时会自动提供上次保存的文件名。"},
    };
    QString body = QStringLiteral("<h1>常见问题解答</h1>");
    for (const auto& qa : kQuestions)
        body += QStringLiteral("<h2>") + QString::fromUtf8(qa[0]) + QStringLiteral("</h2><p>") +
                QString::fromUtf8(qa[1]) + QStringLiteral("</p>");
    return PlainPage(QStringLiteral("常见问题解答"),
                QStringLiteral("body{padding:12px 18px}h1{font-size:20px;color:#c0501b}h2{font-size:15px}"), body);
}

// The same layout as help(), but for the area settings window; the style is a separate copy, so a
// change of look has to be made in both.
std::optional<PageReply> areaHelp(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/setpicqa.html"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    static const char* const kQuestions[][2] = {
        {"区域的大小是多少？", "设置窗口顶端显示当前区域的宽和高（像素），预览按实际大小显示。"},
        {"前景图片比区域大怎么办？", "前景图片的宽和高不能大于区域的宽和高，较大的图片可以剪裁或缩小。"},
        {"修改后网站为什么没有变化？", "点击“应用到网站中”后修改才会发布到网站。"},
    };
    QString body = QStringLiteral("<h1>常见问题解答</h1>");
    for (const auto& qa : kQuestions)
        body += QStringLiteral("<h2>") + QString::fromUtf8(qa[0]) + QStringLiteral("</h2><p>") +
                QString::fromUtf8(qa[1]) + QStringLiteral("</p>");
    return PlainPage(QStringLiteral("常见问题解答"),
                QStringLiteral("body{padding:12px 18px}h1{font-size:20px;color:#c0501b}h2{font-size:15px}"), body);
}

}  // namespace

// The default sign is answered on the static host only, the three pages on the pages host only.
void RegisterSignPageHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Static}, kDefaultSignPath, defaultSign);
    table.addPages({HostKind::Pages}, QStringLiteral("/shop2/"), advert);
    table.addPages({HostKind::Pages}, QStringLiteral("/setsign.html"), help);
    table.addPages({HostKind::Pages}, QStringLiteral("/setpicqa.html"), areaHelp);
}

}  // namespace localservice
