#include <gtest/gtest.h>

#include <QFileInfo>

#include <set>
#include <string>

#include "tutorial/TutorialMovies.h"

namespace {

// The panel keeps the marks in 16-bit integers, takes 6 to 16 of them in
// ascending order, and stops a movie within its last three frames: the last
// mark must lie inside the movie.
TEST(TutorialMoviesTest, EveryMovieRowIsOneThePanelCanPlay)
{
    std::set<std::string> names, forms;
    for (const MovieFile& m : kMovieFiles) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(names.insert(m.name).second);
        EXPECT_TRUE(forms.insert(m.hostForm).second);
        ASSERT_GE(m.pageMarks.size(), 6u);
        ASSERT_LE(m.pageMarks.size(), 16u);
        EXPECT_GT(m.pageMarks.front(), 0);
        for (size_t i = 1; i < m.pageMarks.size(); ++i)
            EXPECT_LT(m.pageMarks[i - 1], m.pageMarks[i]);
        EXPECT_LT(m.pageMarks.back(), m.totalFrames);
        EXPECT_LE(m.totalFrames, 32767);
        EXPECT_EQ(MovieFileForForm(QString::fromUtf8(m.hostForm)), &m);
    }
    EXPECT_EQ(MovieFileForForm(QStringLiteral("frm店招图片设置")), nullptr);
}

TEST(TutorialMoviesTest, InstalledFilesHaveTheirRecordedLengths)
{
    for (const MovieFile& m : kMovieFiles)
        EXPECT_EQ(QFileInfo(QStringLiteral(VELMORA_SOURCE_DIR "/resources/") + m.name).size(), m.size) << m.name;
}

}  // namespace
