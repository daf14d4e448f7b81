#pragma once
// The texts of a tutorial movie's pages, as the movie generator reads them
// from a plain UTF-8 file:
//
//   # a comment
//   window: 网店网页装修              the caption of the host drawing
//   tools: 模板库 | 打开 | 保存        the host's tool buttons, in order
//   end: 本教程播放完毕。              the end card's line
//
//   == 模板库：挑选现成的模板          a page's heading
//   - 点击“模板库”。 @模板库           a step; "@name" points at a tool
//   - 双击一个模板打开它。
//
// Blank lines separate nothing; every "==" starts the next page.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TutorialStep {
    QString text;
    int tool = -1;  // index into TutorialPages::tools, or -1
};

struct TutorialPage {
    QString heading;
    std::vector<TutorialStep> steps;
};

struct TutorialPages {
    QString window;
    QStringList tools;
    QString endLine;
    std::vector<TutorialPage> pages;
};

namespace TutorialPageRules {
inline constexpr int kMinSteps = 2;
inline constexpr int kMaxSteps = 5;
inline constexpr int kMaxTools = 12;
// Longer texts would not fit the movie's width.
inline constexpr int kMaxHeadingChars = 24;
inline constexpr int kMaxStepChars = 36;
inline constexpr int kMaxToolChars = 6;
inline constexpr qint64 kMaxPageFileSize = 256 * 1024;
}  // namespace TutorialPageRules

// The pages, or nothing with the line and reason in *error.
std::optional<TutorialPages> ParseTutorialPages(const QString& text, QString* error = nullptr);
std::optional<TutorialPages> ReadTutorialPages(const QString& path, QString* error = nullptr);
