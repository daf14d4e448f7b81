#pragma once
// Registers the shell's windows with the form registry, and an empty
// placeholder for each window the main window opens that comes with a later
// part of the program (a real registration replaces it). Also points the
// network-error hook of the service calls at frmNetError.
void RegisterShellForms();
