#pragma once
// Draws the tutorial movies from their page texts (TutorialPages.h). Each
// page of a movie fills the frames after the previous page mark up to its
// own: a heading, its steps revealed one by one and a pointer that moves over
// a plain drawing of the host window's tools to the tool a step names. The
// frames after the last mark show an end card.
//
// Frames that look the same share one picture: the pointer moves in a few
// fixed positions and the pictures are told apart by what they show (page,
// steps revealed, pointer position), so the frame table is the same wherever
// the movies are made, even where a font draws slightly different pixels.
// Each picture is an 8-bit palette PNG that holds its page number (0 on the
// end card) as the text chunk kPageKey.
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "tutorial/MovieFormat.h"
#include "tutorial/TutorialMovies.h"
#include "tutorial/TutorialPages.h"

namespace TutorialMovieMaker {
inline constexpr char kPageKey[] = "Page";
// The pointer's travel to a tool: this many positions, each held this many frames.
inline constexpr int kPointerMoves = 4;
inline constexpr int kFramesPerMove = 2;
}  // namespace TutorialMovieMaker

// The page, from 1, that shows a frame of the movie; 0 for the end card.
int TutorialPageOfFrame(const MovieFile& movie, int frame);

// The movie drawn from its pages, or nothing with the reason in *error (for
// example when the text has another number of pages than the movie's marks).
std::optional<MovieContent> MakeTutorialMovie(const MovieFile& movie, const TutorialPages& pages,
                                              QString* error = nullptr);

// The name of a movie's page-text file: the movie's name up to its dot, ".txt".
QString TutorialPagesFileName(const MovieFile& movie);

// Makes all installed movies: reads each one's page texts from `pagesFolder`
// and writes the movie into `outFolder`. Adds one line per movie, its name and
// length in bytes, to *report. Stops at the first failure.
bool MakeTutorialMovies(const QString& pagesFolder, const QString& outFolder, QStringList* report,
                        QString* error = nullptr);
