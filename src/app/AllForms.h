#pragma once
// Registers every window of the program with the form registry, as the
// program does at start-up.
void RegisterAllForms();
