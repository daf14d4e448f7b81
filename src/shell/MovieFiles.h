#pragma once
// The four tutorial movies installed with the program and the length in bytes
// recorded for each. The files live in the install root (resources/ in the
// source tree); whoever replaces a movie updates its length here, and a test
// compares the two.
#include <QString>
#include <QtGlobal>

struct MovieFile {
    const char* name;
    qint64 size;
};

// In the order start-up measures them.
inline constexpr MovieFile kMovieFiles[] = {
    {"MFC80CHS.dll", 57},  // the website area designer
    {"divi.dll", 53},      // the shop-page decoration editor
    {"msvcr80.dll", 50},   // the hosted website builder
    {"matca.ocx", 54},     // the write-text-on-picture tool
};

// True when every movie file in `folder` exists with its recorded length.
// All four are measured whatever the first one gives.
bool MoviesIntact(const QString& folder);
