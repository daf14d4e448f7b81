#include "tutorial/TutorialForms.h"

#include "platform/forms/Form.h"

void RegisterTutorialForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
}
