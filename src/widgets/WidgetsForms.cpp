#include "widgets/WidgetsForms.h"

#include "platform/forms/Form.h"

void RegisterWidgetsForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
}
