/*
 * Pulls in the form headers of ten modules and runs their registration functions through one
 * inline call, so a test can fill the form registry without naming the modules itself.
 */
#pragma once
// Every window of the program, as the program registers them.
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

// A new module needs its header above and its call here; if the call is missing, this function
// leaves that module's windows unregistered, and a test that loops over the registered names skips
// them without failing.
inline void RegisterEveryForm()
{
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
