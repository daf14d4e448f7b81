#include "platform/system/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/system/Paths.h"

namespace {
const QString kRelative = QStringLiteral("fonts/fonts.conf");

// Before the application object exists the install root cannot be found from
// the executable's folder, so look beside the running program first.
QString installedBesideProgram()
{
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
    if (!QCoreApplication::instance() && qEnvironmentVariableIsEmpty("VELMORA_INSTALL_ROOT"))
        path = installedBesideProgram();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = Paths::install(kRelative);
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

bool InstallFontAliases()
{
    const QString file = FontAliasFile();
    if (file.isEmpty())
        return false;
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        return qEnvironmentVariable("FONTCONFIG_FILE") == file;
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}
