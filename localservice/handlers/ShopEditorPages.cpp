// The shop-page editor's pages on the pages host: template records, adverts
// and the suggestion page. The pages are sent in GBK without a charset, as the
// shell's pages are.
#include "localservice/handlers/ShopEditorPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "localservice/Handlers.h"
#include "platform/text/CodePage.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

namespace localservice {

namespace {

// Relative to the data folder; ServiceState::path() makes the full path. Only the file's existence
// counts, its content is not read.
const QString kRecordSwitchFile = QStringLiteral("switches/record-without-template");

// "/shop/10001.gif": a record. Gallery pages lie deeper and are not ours.
std::optional<PageReply> templateRecord(ServiceState& state, const PageRequest& r)
{
    // The id is a single path segment: "/shop/10001.gif" yields "10001", while "/shop/a/10001.gif"
    // does not match. Letter case is ignored in the path but not in the id, which
    // TemplateRecordFile compares exactly.
    static const QRegularExpression recordPath(QStringLiteral("^/shop/([^/]+)\\.gif$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = recordPath.match(r.path);
    if (!m.hasMatch())
        return std::nullopt;
    // The switch is looked up on each request, so turning it on or off takes effect with the next
    // download.
    const std::optional<QByteArray> record =
        TemplateRecordFile(m.captured(1), StaticHostLike(r.host), RecordsWithoutTemplateTable(state));
    // Another id falls through to the service's 404, or to a record a test
    // serves itself.
    if (!record)
        return std::nullopt;
    // Despite the .gif in the address, the bytes are scrambled record text, hence no image type.
    return PageReply{200, "application/octet-stream", *record};
}

// The tall advert page of the editor's strip: ten rows, one per page.
std::optional<PageReply> advertPages(ServiceState&, const PageRequest& r)
{
    // Other handlers share the "/shop2/" route, so the file name decides whose page it is.
    // "/shop2/2405/wdzxad.html" matches; a folder of two or five digits does not.
    static const QRegularExpression advertPath(QStringLiteral("^/shop2/\\d{3,4}/wdzxad\\.html$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!advertPath.match(r.path).hasMatch())
        return std::nullopt;
    // The bound ties the list to kAdvertRows: an extra text does not compile, but a missing one
    // leaves a null pointer and so a row without text.
    static const char* const kAdverts[kAdvertRows] = {
        "新版模板上线：春季新品自定义区模板免费使用",  "宝贝描述模板：三步装修出专业详情页",
        "左侧边栏模板：分类导航一目了然",              "图片空间扩容活动进行中",
        "店铺招牌设计：950 x 150 一键生成",            "客服旺旺按钮：让买家随时找到您",
        "热卖推荐区：把好货放在最显眼的位置",          "背景音乐：给店铺加一段轻音乐",
        "网店官网：用模板快速建立您自己的网站",        "装修教程：每周更新的视频教程",
    };
    QString body;
    // Index 0 becomes id ad1 with the number 1, index 9 becomes ad10. The advert text goes in with
    // the last arg(), so a "%1" inside it would not be taken for a placeholder.
    for (int i = 0; i < kAdvertRows; ++i)
        body += QStringLiteral("<div class=row id=ad%1><b>%2</b> %3</div>")
                    .arg(i + 1)
                    .arg(i + 1)
                    .arg(Escaped(QString::fromUtf8(kAdverts[i])));
    // border-box counts the 24 pixel paddings and the border into the row height, so each row is
    // exactly kAdvertRowHeight high and row n starts n * 70 pixels below the first.
    return PlainPage(QStringLiteral("广告"),
                QStringLiteral(".row{box-sizing:border-box;height:%1px;overflow:hidden;padding:24px 16px;"
                               "font-size:15px;border-bottom:1px solid #e5c9b5}"
                               ".row:nth-child(odd){background:#fff8f2}b{color:#c0501b;margin-right:8px}")
                    .arg(kAdvertRowHeight),
                body);
}

std::optional<PageReply> toolbarAdvert(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/wdzxad.aspx"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return PlainPage(QStringLiteral("广告"), QStringLiteral("p{font-size:12px;margin:6px 8px;color:#c0501b}"),
                QStringLiteral("<p>Velmora 网店装修：模板库每周更新</p>"));
}

// Serves both the empty form and its own submission: the form sends a GET back to this address,
// and a non-empty text adds the thank-you box above a fresh form.
std::optional<PageReply> suggestion(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/suggest.aspx"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString member = r.query.value(QStringLiteral("k2"));
    const QString text = r.query.value(QStringLiteral("text")).trimmed();
    QString body = QStringLiteral("<h1>意见与建议</h1>");
    if (!member.isEmpty())
        body += QStringLiteral("<p>会员主机：") + Escaped(member) + QStringLiteral("</p>");
    // The text was trimmed, so sending only blanks shows the plain form again.
    if (!text.isEmpty())
        body += QStringLiteral("<div class=box>谢谢！您的建议已收到。</div>");
    // A GET form replaces the query of its address with its own fields, so k1 and k2 must travel
    // as hidden inputs or they would be gone after the first submission.
    body += QStringLiteral("<form method=get action=/suggest.aspx><input type=hidden name=k1 value=\"") +
            Escaped(r.query.value(QStringLiteral("k1"))) + QStringLiteral("\"><input type=hidden name=k2 value=\"") +
            Escaped(member) +
            QStringLiteral("\"><p><textarea name=text rows=6 cols=60></textarea></p>"
                           "<p><input type=submit value=\"提交建议\"></p></form>");
    return PlainPage(QStringLiteral("意见与建议"),
                QStringLiteral("body{padding:12px 18px}h1{font-size:20px;color:#c0501b}"
                               ".box{border:1px solid #e5c9b5;background:#fff8f2;padding:8px 14px}"),
                body);
}

}  // namespace

// Both changes are made on the plain text and the scrambling comes last, since neither the picture
// addresses nor the table marker could be found in the encoded bytes.
std::optional<QByteArray> TemplateRecordFile(const QString& id, const QString& staticHost, bool withoutTemplateTable)
{
    for (const DemoTemplate& t : DemoTemplates()) {
        if (t.id != id)
            continue;
        QString text = RewriteDemoPictures(t.recordText, staticHost);
        // The whole marker is replaced, not the bare word, so "Template" elsewhere in the record
        // stays as it is.
        if (withoutTemplateTable)
            text.replace(QStringLiteral("<//R>Template<///T>"), QStringLiteral("<//R>Sample<///T>"));
        return EncodeText(text, DataKey);
    }
    return std::nullopt;
}

// Repeating a call is harmless: removing an absent file does nothing, and an existing one is just
// emptied again.
void SetRecordsWithoutTemplateTable(ServiceState& state, bool on)
{
    const QString path = state.path(kRecordSwitchFile);
    if (!on) {
        QFile::remove(path);
        return;
    }
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // Opening alone creates the empty file, and that is the whole switch. If it cannot be opened,
    // the switch stays as it was.
    if (f.open(QIODevice::WriteOnly))
        f.close();
}

bool RecordsWithoutTemplateTable(ServiceState& state) { return QFile::exists(state.path(kRecordSwitchFile)); }

// The routes are prefixes and each handler checks the full path itself. The closing slash keeps
// "/shop/" from covering "/shop2/".
void RegisterShopEditorPageHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/shop/"), templateRecord);
    table.addPages({HostKind::Pages}, QStringLiteral("/shop2/"), advertPages);
    table.addPages({HostKind::Pages}, QStringLiteral("/wdzxad.aspx"), toolbarAdvert);
    table.addPages({HostKind::Pages}, QStringLiteral("/suggest.aspx"), suggestion);
}

}  // namespace localservice
