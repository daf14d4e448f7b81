// The alias file must turn the Chinese font names of the windows into fonts
// that are really installed; without it they fall back to a Latin font.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "platform/system/Fonts.h"

namespace {
QString matchedFamily(const QString& family, const QString& configFile)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), configFile);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{family[0]}"), family});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST(FontAliases, ChineseNamesResolveToInstalledCjkFonts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "fc-match is not installed";
    const QString file = FontAliasFile();
    ASSERT_FALSE(file.isEmpty());

    const struct {
        const char16_t* name;
        const char* family;
    } cases[] = {
        {u"宋体", "Noto Serif CJK SC"},
        {u"黑体", "Noto Sans CJK SC"},
        {u"隶书", "WenQuanYi Zen Hei"},
        {u"华文新魏", "WenQuanYi Zen Hei"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchedFamily(QString::fromUtf16(c.name), file), QString::fromLatin1(c.family))
            << QString::fromUtf16(c.name).toStdString();
    // The system's own configuration stays in force for every other name.
    EXPECT_FALSE(matchedFamily(QStringLiteral("monospace"), file).isEmpty());
}

TEST(FontAliases, InstallLeavesAnExplicitSettingAlone)
{
    const QByteArray before = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", "/somewhere/else.conf");
    EXPECT_FALSE(InstallFontAliases());
    EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), QByteArray("/somewhere/else.conf"));
    qunsetenv("FONTCONFIG_FILE");
    EXPECT_TRUE(InstallFontAliases());
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("FONTCONFIG_FILE")), FontAliasFile());
    if (before.isEmpty())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", before);
}
