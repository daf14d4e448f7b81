#pragma once
// Registers the windows of this folder with the form registry, by the names
// other windows open them with. Call it after RegisterShellForms(): a real
// window replaces the shell's placeholder of the same name.
void RegisterSiteContentForms();
