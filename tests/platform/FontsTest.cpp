// The alias file must turn the Chinese font names of the windows into fonts
// that are really installed; without it they fall back to a Latin font.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/system/Fonts.h"

namespace {
// Checks the font aliases by two routes. Some tests run fontconfig's fc-match as a child process
// with FONTCONFIG_FILE pointing at the file FontAliasFile names, and read the matched family or
// weight from its output. The others work inside the test process, through the font list, Qt's
// substitution table, the environment variable and the alias reader. The child gets its own copy
// of the environment, so these lookups leave the test process as it was, whereas installing
// aliases or substitutions changes state that later tests in the same process share.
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
    // Without the tool each lookup would read as an empty string and fail for a reason that has
    // nothing to do with the aliases.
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
    // The variable must be gone here, since the install refuses while one is set; only then can
    // the second call show the case where it succeeds.
    qunsetenv("FONTCONFIG_FILE");
    EXPECT_TRUE(InstallFontAliases());
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("FONTCONFIG_FILE")), FontAliasFile());
    // An unset variable reads as an empty array, so empty means removing it again rather than
    // setting it to nothing.
    if (before.isEmpty())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", before);
}

TEST(FontAliases, ArialBlackIsAliasedToAHeavyFaceForTheWebViews)
{
    if (QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
        GTEST_SKIP() << "fc-match is not installed";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), FontAliasFile());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{weight}"), QStringLiteral("Arial Black")});
    // Output that is empty or not a number turns into 0, so a failed run falls below 205 and the
    // test reports it.
    p.waitForFinished(30000);
    // fontconfig's weights: 200 bold, 205 extra bold, 210 black.
    EXPECT_GE(QString::fromUtf8(p.readAllStandardOutput()).toInt(), 205);
}

namespace {
// The weight class the face's own OS/2 table declares (400 regular, 700 bold,
// 900 black): what the glyphs really are, whatever weight was asked for.
int declaredWeight(const QFont& font)
{
    // The class is a big-endian 16-bit number at bytes 4 and 5, so six bytes are the least that
    // will do; a missing table comes back empty and gives -1. The quint8 casts stop a signed char
    // from turning negative: 0x03 0x84 gives 3 * 256 + 132 = 900.
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    if (os2.size() < 6)
        return -1;
    return (quint8(os2[4]) << 8) | quint8(os2[5]);
}
}  // namespace

TEST(FontList, OffersTheSystemFamiliesAndTheAliasNamesOnce)
{
    const QStringList system = QFontDatabase::families();
    const QStringList fonts = ScreenFonts();
    ASSERT_GE(fonts.size(), system.size());
    EXPECT_EQ(fonts.mid(0, system.size()), system);  // the system's order first
    for (const char16_t* name : {u"宋体", u"黑体", u"隶书", u"华文新魏", u"Arial Black"})
        EXPECT_EQ(fonts.count(QString::fromUtf16(name)), 1) << QString::fromUtf16(name).toStdString();
    // removeDuplicates compares case-sensitively, so names are folded first; two entries differing
    // only in case would then shrink the list and the sizes would differ.
    QStringList folded;
    for (const QString& f : fonts)
        folded << f.toCaseFolded();
    folded.removeDuplicates();
    EXPECT_EQ(folded.size(), fonts.size());
}

TEST(FontList, ArialBlackResolvesToAHeavyFace)
{
    InstallFontSubstitutions();
    InstallFontSubstitutions();  // a second call adds nothing
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Arial Black"));
    // The anchors keep longer names that merely contain these words out of the count, so exactly
    // one entry proves the repeated call added no second.
    EXPECT_EQ(substitutes.filter(QRegularExpression("^roboto black$", QRegularExpression::CaseInsensitiveOption)).size(), 1)
        << substitutes.join(',').toStdString();

    const QFont asked(QStringLiteral("Arial Black"), 15);
    // QFont keeps the name it was asked for; QFontInfo tells which family was really chosen.
    const QFontInfo got(asked);
    EXPECT_EQ(got.family(), "Roboto Black");
    EXPECT_GE(declaredWeight(asked), 800);
    // The measure tells faces apart: an ordinary sans is no heavier than medium.
    EXPECT_LE(declaredWeight(QFont(QStringLiteral("DejaVu Sans"), 15)), 500);
}

TEST(FontList, AliasFileFormIsReadStrictly)
{
    QTemporaryDir dir;
    // The static counter gives each body a file of its own (a1.conf, a2.conf), and the QFile
    // closes on return, so the text is written out before the reader opens it.
    const auto fileWith = [&](const QByteArray& body) {
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("a%1.conf").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(body);
        return path;
    };
    const struct {
        const char* body;
        QStringList families;
        QStringList firstPrefer;
    } cases[] = {
        {"<fontconfig><alias><family> 宋体 </family><prefer><family>A</family><family>B</family></prefer></alias>"
         "<alias><family>黑体</family></alias></fontconfig>",
         {"宋体", "黑体"}, {"A", "B"}},
        // Families of other rules are not aliases.
        {"<fontconfig><match><edit name=\"family\"><string>X</string></edit></match>"
         "<alias><family>Y</family><accept><family>Z</family></accept><prefer><family>W</family></prefer></alias>"
         "</fontconfig>",
         {"Y"}, {"W"}},
        {"<fontconfig><alias><family></family><prefer><family>A</family></prefer></alias></fontconfig>", {}, {}},
        {"<fontconfig><alias><family>宋体</family><prefer><family>A</family>", {}, {}},  // cut off
        {"not xml at all", {}, {}},
    };
    for (const auto& c : cases) {
        const QList<FontAlias> aliases = ReadFontAliases(fileWith(c.body));
        QStringList families;
        for (const FontAlias& a : aliases)
            families << a.family;
        EXPECT_EQ(families, c.families) << c.body;
        // first() needs a list that isn't empty, so the preferred families are compared only where
        // an alias was read.
        if (!aliases.isEmpty()) {
            EXPECT_EQ(aliases.first().prefer, c.firstPrefer) << c.body;
        }
    }
    EXPECT_TRUE(ReadFontAliases(dir.filePath("missing.conf")).isEmpty());
    EXPECT_TRUE(ReadFontAliases(QString()).isEmpty());
    QByteArray huge = "<fontconfig><alias><family>Big</family></alias>";
    // 2 << 20 is 2,097,152 blanks. The text is still well-formed and holds a valid alias, so only
    // its size can make the reader return nothing.
    huge += QByteArray(2 << 20, ' ') + "</fontconfig>";
    EXPECT_TRUE(ReadFontAliases(fileWith(huge)).isEmpty());
}
