#include "AllForms.h"

#include "imaging/ImagingForms.h"
#include "picspace/PicspaceForms.h"
#include "shell/ShellForms.h"
#include "shopeditor/ShopeditorForms.h"
#include "tutorial/TutorialForms.h"
#include "widgets/WidgetsForms.h"

void RegisterAllForms()
{
    // The shell first: its placeholders give way to the real windows.
    RegisterShellForms();
    RegisterImagingForms();
    RegisterTutorialForms();
    RegisterShopeditorForms();
    RegisterWidgetsForms();
    RegisterPicspaceForms();
}
