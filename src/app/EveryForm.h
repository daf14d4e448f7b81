#pragma once
// Every window of the program. main() registers them here, and the tests
// that go over every window call the same function, so a window the program
// has is a window they meet.
#include "areadesigner/AreaDesignerForms.h"
#include "imageeditor/ImageEditorForms.h"
#include "imaging/ImagingForms.h"
#include "picspace/PicspaceForms.h"
#include "shell/ShellForms.h"
#include "shopeditor/ShopeditorForms.h"
#include "sitecontent/SiteContentForms.h"
#include "tutorial/TutorialForms.h"
#include "website/WebsiteForms.h"
#include "widgets/WidgetsForms.h"

inline void RegisterEveryForm()
{
    // The shell first: its placeholders give way to the real windows.
    RegisterShellForms();
    RegisterImagingForms();
    RegisterTutorialForms();
    RegisterShopeditorForms();
    RegisterWidgetsForms();
    RegisterPicspaceForms();
    RegisterSiteContentForms();
    RegisterAreaDesignerForms();
    RegisterWebsiteForms();
    RegisterImageEditorForms();
}
