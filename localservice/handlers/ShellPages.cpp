// The pages the client's shell shows: the start page and the four tab pages of
// the main window, the login window's adverts, the system notice pages, the
// password-recovery page, a member's site and the service's main web page.
// Sent in GBK without a charset, as the client reads such pages; a published
// site goes out as its page declares itself.
#include <QRegularExpression>

#include "localservice/Handlers.h"
#include "localservice/Members.h"
#include "localservice/SiteStore.h"
#include "platform/text/CodePage.h"
#include "platform/text/FilterEffects.h"

namespace localservice {

namespace {

PageReply page(const QString& title, const QString& body)
{
    const QString html =
        QStringLiteral("<html><head><title>") + Escaped(title) +
        QStringLiteral("</title><style>"
                       "body{font-family:sans-serif;margin:0;padding:12px 18px;color:#333;background:#fff}"
                       "h1{font-size:20px;color:#c0501b;margin:4px 0 10px}"
                       "p,li{font-size:14px;line-height:1.7}"
                       ".box{border:1px solid #e5c9b5;background:#fff8f2;padding:8px 14px;margin:8px 0}"
                       "</style></head><body>") +
        body + QStringLiteral("</body></html>");
    PageReply reply;
    reply.contentType = "text/html";
    reply.body = CodePage::encode(html);
    return reply;
}

QString memberLine(const PageRequest& r)
{
    const QString host = r.query.value(QStringLiteral("k2"));
    return host.isEmpty() ? QString() : QStringLiteral("<p>会员主机：") + Escaped(host) + QStringLiteral("</p>");
}

struct TabPage {
    const char* path;
    const char* title;
    const char* text;
};
const TabPage kTabPages[] = {
    {"/vlmav2/shop.aspx", "网店装修", "制作店铺招牌、自定义内容区、宝贝描述模板和左侧边栏，生成代码后粘贴到网店后台。"},
    {"/vlmav2/website.aspx", "网店官网", "用模板快速建立您自己的网店官网，编辑每个区域的图片和文字，一键发布。"},
    {"/vlmav2/picture.aspx", "图片处理", "剪裁、缩放、加边框和水印；把图片上传到您的图片空间并管理相册。"},
    {"/vlmav2/myKova.aspx", "我的账户", "查看账户信息，修改登录密码。"},
};

std::optional<PageReply> pagesHost(ServiceState&, const PageRequest& r)
{
    const QString path = r.path;
    if (path.compare(QLatin1String("/vlma.html"), Qt::CaseInsensitive) == 0)
        return page(QStringLiteral("Velmora"),
                    QStringLiteral("<h1>欢迎使用Velmora</h1>") + memberLine(r) +
                        QStringLiteral("<div class=box><p>在上方选择功能：</p><ul>"
                                       "<li>网店装修：招牌、自定义内容区、宝贝描述、左侧边栏</li>"
                                       "<li>网店官网：建立和发布您的网站</li>"
                                       "<li>图片处理：图像编辑和图片空间</li>"
                                       "<li>我的账户：修改密码</li></ul></div>"));
    for (const TabPage& t : kTabPages)
        if (path.compare(QLatin1String(t.path), Qt::CaseInsensitive) == 0)
            return page(QString::fromUtf8(t.title), QStringLiteral("<h1>") + QString::fromUtf8(t.title) +
                                                        QStringLiteral("</h1><p>") + QString::fromUtf8(t.text) +
                                                        QStringLiteral("</p>"));
    static const QRegularExpression advert(QStringLiteral("^/shop2/\\d+/loginad2_(\\d)\\.html$"));
    const QRegularExpressionMatch m = advert.match(path);
    if (m.hasMatch())
        return page(QStringLiteral("广告"), QStringLiteral("<h1>Velmora 网店装修好帮手</h1><p>推荐 ") + m.captured(1) +
                                                QStringLiteral("：免费注册即可使用全部装修模板。</p>"));
    if (path.startsWith(QLatin1String("/notice/")))
        return page(QStringLiteral("系统公告"),
                    QStringLiteral("<h1>系统公告</h1><p>Velmora服务已升级，新增网店官网模板。</p>") + memberLine(r));
    return std::nullopt;
}

std::optional<PageReply> recovery(ServiceState& state, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/getbackpassword.aspx"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString name = r.query.value(QStringLiteral("name")).trimmed();
    const QString email = r.query.value(QStringLiteral("email")).trimmed();
    QString result;
    if (!name.isEmpty()) {
        const std::optional<QStringList> member = FindMember(state, name);
        result = member && member->value(MemberField::Email).compare(email, Qt::CaseInsensitive) == 0
                     ? QStringLiteral("<div class=box>重设密码的方法已发送到您的注册邮箱，请查收。</div>")
                     : QStringLiteral("<div class=box>用户名和注册邮箱不符，请检查后再试。</div>");
    }
    return page(QStringLiteral("找回密码"),
                QStringLiteral("<h1>找回密码</h1>") + result +
                    QStringLiteral("<form method=get action=/getbackpassword.aspx>"
                                   "<p>用户名：<input name=name></p><p>注册邮箱：<input name=email></p>"
                                   "<p><input type=submit value=\"找回密码\"></p></form>"));
}

// The published page with the script that draws its glow and shadow text
// effects, as the builder's views draw them: at the end of its body (after
// the last "</body>", or at the very end for a page without one). The stored
// page stays as it was published.
QString WithTextEffects(const QString& page)
{
    const QString script = QStringLiteral("<script>") + FilterEffects::script() + QStringLiteral("</script>");
    const qsizetype end = page.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    if (end < 0)
        return page + script;
    return page.left(end) + script + page.mid(end);
}

// "www." or "site." + sub-domain + the service's domain: the site of the member
// who registered that sub-domain, as last published, in the code page and with
// the charset the published page declares; before a first publish a placeholder.
// The service's own web host ("www" + the domain) gets the service's main page.
std::optional<PageReply> memberSite(ServiceState& state, const PageRequest& r)
{
    if (IsPublicSiteHost(r.host))
        return page(QStringLiteral("Velmora"), QStringLiteral("<h1>Velmora官方网站</h1>"
                                                            "<p>网店装修、网店官网和图片空间，一个软件全部搞定。</p>"));
    const QString sub = MemberSiteSubDomain(r.host);
    if (sub.isEmpty())
        return std::nullopt;
    const QString path = r.path.toLower();
    if (path != QLatin1String("/") && path != QLatin1String("/index.html") && path != QLatin1String("/index.htm"))
        return std::nullopt;
    for (const QStringList& m : ReadMembers(state)) {
        if (m.value(MemberField::Domain).toLower() != sub)
            continue;
        const StoredSite site = LoadMemberSite(state, m.value(MemberField::Name));
        if (site.exists && !site.page.isEmpty())
            return PageReply{200, "text/html; charset=gb2312", CodePage::encode(WithTextEffects(site.page))};
        return page(m.value(MemberField::Nick) + QStringLiteral("的网店官网"),
                    QStringLiteral("<h1>") + Escaped(m.value(MemberField::Nick)) +
                        QStringLiteral("的网店官网</h1><p>欢迎光临本店！</p>"));
    }
    PageReply none = page(QStringLiteral("网站不存在"), QStringLiteral("<h1>该网站尚未开通</h1>"));
    none.status = 404;
    return none;
}

}  // namespace

void RegisterShellPageHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/"), pagesHost);
    table.addPages({HostKind::Account}, QStringLiteral("/getbackpassword.aspx"), recovery);
    table.addPages({HostKind::Unknown}, QStringLiteral("/"), memberSite);
}

}  // namespace localservice
