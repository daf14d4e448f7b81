// velmora-moviegen: draws the tutorial movies from their page texts.
//
//   velmora-moviegen [--pages FOLDER] OUT-FOLDER
//
// The page texts are read from FOLDER, by default the folder "moviegen-pages"
// beside this program. Prints each movie's name and length in bytes.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "platform/system/Fonts.h"
#include "tutorial/TutorialMovieMaker.h"

int main(int argc, char** argv)
{
    // The movies are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before the application object: fontconfig reads its files once.
    InstallFontAliases();
    QGuiApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    QString pages = QCoreApplication::applicationDirPath() + QStringLiteral("/moviegen-pages");
    if (args.size() >= 2 && args[0] == QStringLiteral("--pages")) {
        pages = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: velmora-moviegen [--pages FOLDER] OUT-FOLDER\n");
        return 2;
    }
    QStringList report;
    QString error;
    if (!MakeTutorialMovies(pages, args[0], &report, &error)) {
        std::fprintf(stderr, "velmora-moviegen: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& line : report)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
