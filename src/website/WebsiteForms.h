#pragma once
// Registers the windows of this folder with the form registry. Call it after
// RegisterShellForms(): a real window replaces the shell's placeholder.
void RegisterWebsiteForms();
