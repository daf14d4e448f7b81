#pragma once
// The image editor's windows, registered by name.
void RegisterImageEditorForms();
