/*
 * Locates the alias file, parses it into alias records, and feeds those records both to Qt's
 * substitution table and to the list of screen fonts. Nothing is cached: FontAliases() finds and
 * parses the file again on each call. A missing, oversized or malformed file simply yields no
 * aliases, so callers need no error path of their own.
 */
#include "platform/system/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/system/Paths.h"

namespace {
const QString kRelative = QStringLiteral("fonts/fonts.conf");

// Before the application object exists the install root cannot be found from
// the executable's folder, so look beside the running program first.
QString installedBesideProgram()
{
    // The link resolves to the running executable, so /opt/x/bin/app leads to
    // /opt/x/share/velmora/fonts/fonts.conf once cleanPath has folded the "..".
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString share = exe.canonicalFilePath().isEmpty()
                              ? QString()
                              : QFileInfo(exe.canonicalFilePath()).absolutePath() + QStringLiteral("/../share/velmora/");
    return share.isEmpty() ? QString() : QDir::cleanPath(share + kRelative);
}
}  // namespace

QString FontAliasFile()
{
    QString path;
    // A set VELMORA_INSTALL_ROOT must win, and Paths::install reads it, so the search beside the
    // program is skipped then.
    if (!QCoreApplication::instance() && qEnvironmentVariableIsEmpty("VELMORA_INSTALL_ROOT"))
        path = installedBesideProgram();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = Paths::install(kRelative);
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

bool InstallFontAliases()
{
    // Stands before the early returns, so Qt gets its substitutions even when FONTCONFIG_FILE is
    // already set.
    InstallFontSubstitutions();
    const QString file = FontAliasFile();
    if (file.isEmpty())
        return false;
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        return qEnvironmentVariable("FONTCONFIG_FILE") == file;
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

QList<FontAlias> FontAliases() { return ReadFontAliases(FontAliasFile()); }

QList<FontAlias> ReadFontAliases(const QString& path)
{
    // The file is the program's own, but it is read at every start: a damaged
    // or oversized one gives no aliases rather than a stalled start.
    constexpr qint64 kMaxBytes = 1 << 20;
    if (path.isEmpty())
        return {};
    QFile file(path);
    // The size is checked before opening; a file of exactly 1048576 bytes is still read.
    if (file.size() > kMaxBytes || !file.open(QIODevice::ReadOnly))
        return {};
    QList<FontAlias> aliases;
    QXmlStreamReader xml(&file);
    FontAlias current;
    int depthInAlias = 0;  // 1 directly inside <alias>, 2 inside its <prefer>
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("alias")) {
                current = FontAlias();
                depthInAlias = 1;
            } else if (depthInAlias == 1 && xml.name() == QLatin1String("prefer")) {
                depthInAlias = 2;
            } else if (depthInAlias > 0 && xml.name() == QLatin1String("family")) {
                // This consumes the closing tag too, so the EndElement case never sees a family. A
                // child element inside it raises a parser error, which empties the whole result
                // below.
                const QString name = xml.readElementText().trimmed();
                if (name.isEmpty())
                    break;
                // Only the first name directly inside the alias counts; later ones are ignored.
                if (depthInAlias == 1 && current.family.isEmpty())
                    current.family = name;
                else if (depthInAlias == 2)
                    current.prefer << name;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("prefer") && depthInAlias == 2) {
                depthInAlias = 1;
            } else if (xml.name() == QLatin1String("alias") && depthInAlias > 0) {
                // An alias without a name is dropped, while one without preferred families is
                // kept: it gets no substitution but still appears in ScreenFonts().
                if (!current.family.isEmpty())
                    aliases << current;
                depthInAlias = 0;
            }
            break;
        default:
            break;
        }
    }
    // One error discards the aliases already collected, so a file cut off after three complete
    // aliases gives none, not three.
    if (xml.hasError())
        return {};
    return aliases;
}

void InstallFontSubstitutions()
{
    // Qt adds only the names a family does not have yet.
    for (const FontAlias& alias : FontAliases())
        if (!alias.prefer.isEmpty())
            QFont::insertSubstitutions(alias.family, alias.prefer);
}

QStringList ScreenFonts()
{
    QStringList fonts = QFontDatabase::families();
    QSet<QString> seen;
    for (const QString& name : fonts)
        seen.insert(name.toCaseFolded());
    for (const FontAlias& alias : FontAliases())
        if (!seen.contains(alias.family.toCaseFolded())) {
            // Recording the alias as well keeps a name that the file repeats from being listed
            // twice.
            seen.insert(alias.family.toCaseFolded());
            fonts << alias.family;
        }
    return fonts;
}
