#pragma once
// What the builder hands the dialogs it opens through DialogParams: the
// area designer and the recommended goods dialog the area with its size and
// its ten fields of the working version; the hot panel, branch shops and
// goods dialogs their area with the size of their pictures; the colour
// dialog the colour's field, its working and published values and its
// title, and the frame page its previews start from.
#include <QString>
#include <QStringList>

// 14 items: the area, its width and height, its fields from the working version.
QStringList AreaDialogArgs(int area);
// 14 items: the area and its pictures' width and height, the rest empty.
QStringList PictureDialogArgs(int area, int width, int height);

struct ColourDialogChoice {
    int field = 0;
    QString backPage;  // the page its previews start from
    QString title;
};
// Colour button 0 to 3: the branch shops' frame, the middle block's, the
// goods section's and the page's background.
ColourDialogChoice ColourDialogOf(int index);
// 5 items: the field, its working and published values, the title, "".
QStringList ColourDialogArgs(int index);
