#include "shopeditor/ShopeditorForms.h"

#include "platform/forms/Form.h"

void RegisterShopeditorForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
}
