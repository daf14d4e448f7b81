#pragma once
// The Chinese font names the windows and pages ask for (宋体, 黑体, 隶书,
// 华文新魏) exist on Linux only through the fontconfig alias file installed
// with the program (fonts/fonts.conf below the install root).
#include <QString>

// The alias file, or the empty text when it is not installed.
QString FontAliasFile();

// Points fontconfig at the alias file by setting FONTCONFIG_FILE for this
// process and the processes it starts (the web views' renderers). Call it in
// main() before the QApplication is created; fontconfig reads its
// configuration once. A FONTCONFIG_FILE that is already set is left alone.
// Returns true when the variable names the alias file afterwards.
bool InstallFontAliases();
