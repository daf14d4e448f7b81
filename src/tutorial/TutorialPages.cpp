/*
 * Reads a movie's page texts into a TutorialPages, or stops at the first line that breaks a rule.
 * ReadTutorialPages loads the file and puts its path before any message; ParseTutorialPages goes
 * through the lines once, adding each step to the page opened by the latest heading. Tool names
 * become indices as steps are read, so the "tools:" line has to come before the steps that point
 * at it.
 */
#include "tutorial/TutorialPages.h"

#include <QFile>

using namespace TutorialPageRules;

namespace {

std::nullopt_t refuse(QString* error, int line, const QString& why)
{
    if (error)
        *error = line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(why) : why;
    return std::nullopt;
}

// Leaves *value alone when the key does not match, so the caller can try one key after another on
// the same line.
bool takeKey(const QString& line, const QString& key, QString* value)
{
    if (!line.startsWith(key))
        return false;
    *value = line.mid(key.size()).trimmed();
    return true;
}

}  // namespace

std::optional<TutorialPages> ParseTutorialPages(const QString& text, QString* error)
{
    TutorialPages result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // Trimming also drops the carriage return of files with Windows line ends.
        const QString line = lines[i].trimmed();
        QString value;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (takeKey(line, QStringLiteral("window:"), &value)) {
            result.window = value;
        } else if (takeKey(line, QStringLiteral("end:"), &value)) {
            result.endLine = value;
        } else if (takeKey(line, QStringLiteral("tools:"), &value)) {
            result.tools.clear();
            // Splitting keeps empty parts, so a bare "tools:" or a doubled "|" is refused as an
            // empty name.
            for (const QString& tool : value.split(QLatin1Char('|'))) {
                const QString name = tool.trimmed();
                if (name.isEmpty() || name.size() > kMaxToolChars)
                    return refuse(error, lineNo, QStringLiteral("A tool name has 1 to %1 characters.").arg(kMaxToolChars));
                if (result.tools.contains(name))
                    return refuse(error, lineNo, QStringLiteral("The tool \"%1\" is named twice.").arg(name));
                result.tools << name;
            }
            if (result.tools.size() > kMaxTools)
                return refuse(error, lineNo, QStringLiteral("At most %1 tools fit the drawing.").arg(kMaxTools));
        } else if (takeKey(line, QStringLiteral("=="), &value)) {
            // A page is known to be complete only when the next heading comes; the last page gets
            // the same test after the loop.
            if (!result.pages.empty() && result.pages.back().steps.size() < size_t(kMinSteps))
                return refuse(error, lineNo, QStringLiteral("The page before has fewer than %1 steps.").arg(kMinSteps));
            if (value.isEmpty() || value.size() > kMaxHeadingChars)
                return refuse(error, lineNo, QStringLiteral("A heading has 1 to %1 characters.").arg(kMaxHeadingChars));
            result.pages.push_back({value, {}});
        } else if (takeKey(line, QStringLiteral("-"), &value)) {
            if (result.pages.empty())
                return refuse(error, lineNo, QStringLiteral("A step comes before any heading."));
            TutorialStep step;
            // The last "@" starts the tool name, so "Write to a@b @打开" keeps "Write to a@b" as its
            // text. A text with an "@" therefore needs a tool after it, or the part behind the "@"
            // is looked up as one and refused.
            const qsizetype at = value.lastIndexOf(QLatin1Char('@'));
            if (at >= 0) {
                const QString tool = value.mid(at + 1).trimmed();
                step.tool = int(result.tools.indexOf(tool));
                if (step.tool < 0)
                    return refuse(error, lineNo, QStringLiteral("The step points at \"%1\", which is not among the tools.").arg(tool));
                value = value.left(at).trimmed();
            }
            // Measured after the tool is cut off, so the pointer part does not count towards the
            // length.
            if (value.isEmpty() || value.size() > kMaxStepChars)
                return refuse(error, lineNo, QStringLiteral("A step has 1 to %1 characters.").arg(kMaxStepChars));
            step.text = value;
            if (result.pages.back().steps.size() >= size_t(kMaxSteps))
                return refuse(error, lineNo, QStringLiteral("A page has at most %1 steps.").arg(kMaxSteps));
            result.pages.back().steps.push_back(step);
        } else {
            return refuse(error, lineNo, QStringLiteral("The line is neither a setting, a heading nor a step."));
        }
    }
    if (result.pages.empty())
        return refuse(error, 0, QStringLiteral("The file has no pages."));
    if (result.pages.back().steps.size() < size_t(kMinSteps))
        return refuse(error, 0, QStringLiteral("The last page has fewer than %1 steps.").arg(kMinSteps));
    // Checked at the end because settings may stand anywhere; a missing "end:" line is allowed and
    // leaves endLine empty.
    if (result.window.isEmpty() || result.tools.isEmpty())
        return refuse(error, 0, QStringLiteral("The file needs a \"window:\" and a \"tools:\" line."));
    return result;
}

std::optional<TutorialPages> ReadTutorialPages(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, 0, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    if (file.size() > kMaxPageFileSize)
        return refuse(error, 0, QStringLiteral("%1 is larger than %2 bytes.").arg(path).arg(kMaxPageFileSize));
    const QByteArray bytes = file.read(kMaxPageFileSize + 1);
    QString why;
    // The parser's message goes to a local string first, so that the path can be put before it.
    auto pages = ParseTutorialPages(QString::fromUtf8(bytes), &why);
    if (!pages)
        return refuse(error, 0, path + QStringLiteral(": ") + why);
    return pages;
}
