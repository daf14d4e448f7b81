#include "picspace/PicspaceForms.h"

#include "platform/forms/Form.h"

void RegisterPicspaceForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
}
