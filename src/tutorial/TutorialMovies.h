#pragma once
// The four tutorial movies installed with the program: per movie its file
// name, the length in bytes recorded for it, the window that plays it, the
// frames at which its pages end, its frame count and its own size in pixels.
// The files live in the install root (resources/ in the source tree). They
// are drawn by velmora-moviegen from this table and the page texts in
// moviegen/pages/; scripts/make-movies remakes them and writes their lengths
// here, and tests compare the two.
#include <QString>
#include <QtGlobal>

#include <span>

struct MovieFile {
    const char* name;
    qint64 size;
    const char* hostForm;  // UTF-8
    std::span<const int> pageMarks;  // ascending: the last frame of pages 1 to N
    int totalFrames;
    int width;
    int height;
};

namespace TutorialMovieData {
inline constexpr int kAreaDesignerMarks[] = {105, 200, 300, 400, 500, 600, 700, 800, 905};
inline constexpr int kShopEditorMarks[] = {210,  285,  470,  605,  720,  835,  955, 1070,
                                           1255, 1455, 1565, 1615, 1815, 2000, 2168};
inline constexpr int kWebsiteMarks[] = {125,  520,  620,  730,  810,  898,  990,  1060,
                                        1125, 1210, 1300, 1378, 1482, 1550, 1620, 1710};
inline constexpr int kWriteTextMarks[] = {225, 330, 480, 890, 1000, 1090};
}  // namespace TutorialMovieData

// In the order start-up measures them. The lengths are those of the files in
// resources/.
inline constexpr MovieFile kMovieFiles[] = {
    {"MFC80CHS.dll", 530774, "frm图片设置", TutorialMovieData::kAreaDesignerMarks, 907, 852, 147},
    {"divi.dll", 1229148, "frm网店网页装修", TutorialMovieData::kShopEditorMarks, 2170, 1026, 191},
    {"msvcr80.dll", 1191822, "frm网店官网", TutorialMovieData::kWebsiteMarks, 1712, 1026, 191},
    {"matca.ocx", 448165, "frm在图片上写字", TutorialMovieData::kWriteTextMarks, 1092, 1026, 191},
};

// The row of the window that plays a movie, or nullptr.
const MovieFile* MovieFileForForm(const QString& formName);

// True when every movie file in `folder` exists with its recorded length.
// All four are measured whatever the first one gives.
bool MoviesIntact(const QString& folder);
