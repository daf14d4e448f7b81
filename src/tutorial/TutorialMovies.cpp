/*
 * Answers two questions from the kMovieFiles table: which movie a window plays, and whether a
 * folder holds every movie at its recorded byte length.
 */
#include "tutorial/TutorialMovies.h"

#include <QFileInfo>

#include "platform/system/Paths.h"

const MovieFile* MovieFileForForm(const QString& formName)
{
    for (const MovieFile& m : kMovieFiles) {
        if (formName == QString::fromUtf8(m.hostForm))
            return &m;
    }
    // No movie names this window.
    return nullptr;
}

bool MoviesIntact(const QString& folder)
{
    bool damaged = false;
    for (const MovieFile& m : kMovieFiles) {
        const QFileInfo info(Paths::resolve(folder, QString::fromLatin1(m.name)));
        if (!info.isFile() || info.size() != m.size)
            damaged = true;
    }
    return !damaged;
}
