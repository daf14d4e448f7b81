/*
 * Holds the routes by which requests reach their handlers, and the common frame for small pages. A
 * method is found by one hashed key, while a page is found by trying the routes in the order they
 * were added until one gives a reply. RegisterAllHandlers lets the families fill the table, so the
 * order of its calls is also the order in which pages are tried.
 */
#include "localservice/Handlers.h"

#include "platform/text/CodePage.h"

namespace localservice {

PageReply PlainPage(const QString& title, const QString& style, const QString& body)
{
    // The title is escaped here; style and body go in as markup, so callers escape the text they
    // put into them.
    const QString html = QStringLiteral("<html><head><title>") + Escaped(title) +
                         QStringLiteral("</title><style>body{font-family:sans-serif;margin:0;color:#333;background:#fff}") +
                         style + QStringLiteral("</style></head><body>") + body + QStringLiteral("</body></html>");
    return PageReply{200, "text/html", CodePage::encode(html)};
}

void HandlerTable::addMethod(const QString& service, const QString& method, MethodHandler handler)
{
    // The service part alone is folded to lower case: "Pic" with "Upload" is kept as "pic/Upload".
    // A second handler under the same key replaces the first.
    m_methods.insert(service.toLower() + QLatin1Char('/') + method, std::move(handler));
}

void HandlerTable::addPages(const QList<HostKind>& hosts, const QString& pathPrefix, PageHandler handler)
{
    m_pages.append({hosts, pathPrefix, std::move(handler)});
}

const MethodHandler* HandlerTable::method(const QString& service, const QString& method) const
{
    const auto it = m_methods.constFind(service.toLower() + QLatin1Char('/') + method);
    // Points into the table, so it must not be kept across a later addMethod.
    return it == m_methods.constEnd() ? nullptr : &it.value();
}

std::optional<PageReply> HandlerTable::page(ServiceState& state, const PageRequest& request) const
{
    for (const PageRoute& route : m_pages) {
        if (!route.hosts.contains(request.host.kind) || !request.path.startsWith(route.prefix, Qt::CaseInsensitive))
            continue;
        // An empty reply passes the request on to the next matching route, so a family can decline
        // a path under its own prefix.
        if (std::optional<PageReply> reply = route.handler(state, request))
            return reply;
    }
    return std::nullopt;
}

void RegisterAllHandlers(HandlerTable& table)
{
    RegisterPictureSpaceHandlers(table);
    RegisterLoginHandlers(table);
    RegisterSiteDomainHandlers(table);
    RegisterShellPageHandlers(table);
    RegisterAccountHandlers(table);
    RegisterGalleryHandlers(table);
    RegisterSiteTemplateGallery(table);
    RegisterShopEditorPageHandlers(table);
    RegisterStaticHostHandlers(table);
    RegisterMaterialPageHandlers(table);
    RegisterSignPageHandlers(table);
    RegisterWebsiteHandlers(table);
    RegisterSitePageHandlers(table);
    RegisterImageEditorPageHandlers(table);
}

}  // namespace localservice
