#pragma once
// Registers the windows of this folder with the form registry, by the names
// other windows open them with. Call it after RegisterShellForms().
void RegisterAreaDesignerForms();
