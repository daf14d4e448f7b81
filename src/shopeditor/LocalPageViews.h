#pragma once
// The editor's working pages are files in the member's folder whose pictures
// live on the web.
class WebView;

// Lets a view's local pages load pictures and other parts from the web, which
// the engine blocks by default; nothing for a view without the engine.
void LetLocalPageLoadRemote(WebView* view);
