/*
 * Switches on remote access for local pages through the view's engine settings; a null view or one
 * of another type is left untouched.
 */
#include "shopeditor/LocalPageViews.h"

#include "platform/web/WebView.h"

#ifdef VELMORA_HAVE_WEBENGINE
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/web/EngineWebView.h"
#endif

void LetLocalPageLoadRemote(WebView* view)
{
#ifdef VELMORA_HAVE_WEBENGINE
    if (auto* engine = dynamic_cast<EngineWebView*>(view))
        engine->engineView()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
#else
    (void)view;
#endif
}
