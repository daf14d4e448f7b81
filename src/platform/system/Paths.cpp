/*
 * Builds real paths below two roots, each taken from a pinned value, then an environment variable,
 * then a default. The roots are worked out anew on each call, so a changed pin or variable shows
 * in the next path. resolve() does the joining for both data() and install(), matching spelling
 * against what is on disk as it descends.
 */
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_installRoot;
QString g_dataRoot;

QString cleanRoot(QString r)
{
    // The length check keeps "/" from shrinking to an empty root; "/srv/x//" becomes "/srv/x".
    while (r.size() > 1 && r.endsWith('/'))
        r.chop(1);
    return r;
}
}  // namespace

namespace Paths {

QString installRoot()
{
    if (!g_installRoot.isEmpty())
        return g_installRoot;
    const QString env = qEnvironmentVariable("VELMORA_INSTALL_ROOT");
    if (!env.isEmpty())
        return cleanRoot(env);
    // applicationDirPath() needs the application object, so before it exists the fallbacks below
    // apply.
    if (QCoreApplication::instance()) {
        const QString share = QCoreApplication::applicationDirPath() + "/../share/velmora";
        if (QFileInfo(share).isDir())
            return QDir(share).canonicalPath();
    }
#ifdef VELMORA_SOURCE_DIR
    return QStringLiteral(VELMORA_SOURCE_DIR "/resources");
#else
    return QDir::currentPath();
#endif
}

QString dataRoot()
{
    if (!g_dataRoot.isEmpty())
        return g_dataRoot;
    const QString env = qEnvironmentVariable("VELMORA_HOME");
    if (!env.isEmpty())
        return cleanRoot(env);
    return QDir::homePath() + "/.local/share/velmora";
}

void setInstallRoot(const QString& root) { g_installRoot = root.isEmpty() ? QString() : cleanRoot(root); }
void setDataRoot(const QString& root) { g_dataRoot = root.isEmpty() ? QString() : cleanRoot(root); }

QString canonicalName(const QString& name)
{
    static const QString known[] = {QStringLiteral("data"), QStringLiteral("UserData"), QStringLiteral("temp"),
                                    QStringLiteral("UpLoadPicture")};
    for (const QString& k : known)
        if (name.compare(k, Qt::CaseInsensitive) == 0)
            return k;
    return name;
}

QString findCaseBlind(const QString& dir, const QString& name)
{
    QDir d(dir);
    // An exact match wins over entries differing only in case, and the folder is listed only when
    // there is none.
    if (d.exists(name) || !d.exists())
        return name;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return name;
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString toSlashes(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    return p;
}

QString resolve(const QString& root, const QString& relative)
{
    QString out = cleanRoot(toSlashes(root));
    // Skipping empty parts makes leading and doubled separators harmless: "\temp\\a.txt" splits
    // into "temp" and "a.txt".
    const QStringList parts = toSlashes(relative).split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString canon = canonicalName(part);
        // A known folder name in another case is respelled without looking at the disk, so
        // "userdata" becomes "UserData" even before the folder exists. Other parts are looked up
        // in the path built so far, which is why the parts must be handled in order.
        const QString name = canon != part ? canon : findCaseBlind(out, part);
        out += '/' + name;
    }
    return out;
}

QString data(const QString& relative) { return resolve(dataRoot(), relative); }
QString install(const QString& relative) { return resolve(installRoot(), relative); }

}  // namespace Paths
