#include "platform/web/WebView.h"

#include "platform/web/HeadlessWebView.h"
#ifdef VELMORA_HAVE_WEBENGINE
#include "platform/web/EngineWebView.h"
#endif

namespace {
WebView::Backend defaultBackend()
{
#ifdef VELMORA_HAVE_WEBENGINE
    if (qEnvironmentVariable("VELMORA_WEB") != QLatin1String("headless"))
        return WebView::Backend::Engine;
#endif
    return WebView::Backend::Headless;
}

WebView::Backend g_backend = defaultBackend();
}  // namespace

void WebView::setBackend(Backend backend) { g_backend = backend; }
WebView::Backend WebView::backend() { return g_backend; }

WebView* WebView::create(QWidget* parent, const QString& name)
{
    WebView* view = nullptr;
#ifdef VELMORA_HAVE_WEBENGINE
    if (g_backend == Backend::Engine)
        view = new EngineWebView(parent);
#endif
    if (!view)
        view = new HeadlessWebView(parent);
    view->setObjectName(name);
    return view;
}
