#pragma once
// The Chinese font names the windows and pages ask for (宋体, 黑体, 隶书,
// 华文新魏) exist on Linux only through the fontconfig alias file installed
// with the program (fonts/fonts.conf below the install root).
#include <QList>
#include <QString>
#include <QStringList>

// The alias file, or the empty text when it is not installed.
QString FontAliasFile();

// Points fontconfig at the alias file by setting FONTCONFIG_FILE for this
// process and the processes it starts (the web views' renderers). Call it in
// main() before the QApplication is created; fontconfig reads its
// configuration once. A FONTCONFIG_FILE that is already set is left alone.
// Returns true when the variable names the alias file afterwards. The Qt font
// substitutions (below) are installed in either case.
bool InstallFontAliases();

// One alias of the alias file: the name the program asks for and the
// installed families that stand in for it, in order of preference.
struct FontAlias {
    QString family;
    QStringList prefer;
};
// The aliases of the alias file, in its order; none when it is missing or
// cannot be read.
QList<FontAlias> FontAliases();
// The same from any file in the alias file's form.
QList<FontAlias> ReadFontAliases(const QString& path);

// Makes the program's own windows resolve the alias names as fontconfig does
// for the web views: each alias becomes a Qt font substitution by its
// preferred families. Qt otherwise takes fontconfig's fallback family and
// keeps the requested weight, so "Arial Black" would come out as a regular
// face. InstallFontAliases calls it; calling it again changes nothing.
void InstallFontSubstitutions();

// The names of the screen fonts that the font lists offer: the installed
// families as the font database lists them, then each alias name that is not
// among them (names compared without regard to letter case).
QStringList ScreenFonts();
