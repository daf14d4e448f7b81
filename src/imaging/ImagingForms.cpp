#include "imaging/ImagingForms.h"

#include "platform/forms/Form.h"

void RegisterImagingForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
}
