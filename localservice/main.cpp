// velmora-localservice: the service the client talks to, on loopback.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QStandardPaths>

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "localservice/HandOptions.h"
#include "localservice/Notices.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "localservice/SiteStore.h"

// Reads and checks the options, then makes the server, applies the settings to it, starts it and
// waits for a stop signal. The result is 2 for a bad option or a refused domain, 1 when the server
// cannot listen or an exception arrives, and 0 after a normal stop.
int main(int argc, char** argv)
{
    // Buffers of 256 KiB and more (an answer, the texts it is made from) are
    // mapped for themselves and given back when freed. Left to itself, malloc
    // raises that threshold to the largest buffer freed so far and keeps what
    // later large buffers free in each worker thread's arena: 70 slow readers
    // of a 3 MiB answer left 1.1 GB held that no one used.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);

    // Block the stop signals before any thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    // A new thread inherits the signal mask of the thread that makes it, so blocking here covers
    // the later ones too. The same set is handed to sigwait at the end.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Pictures the service draws write text on them, and text needs the GUI
    // application's fonts; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is made, so the variable has to be set before it.
    // Setting it also overrides a value from the caller's environment.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-localservice"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The Velmora service on this machine, for the client and its tests.\n"
        "Listens on 127.0.0.1 only. Every host below .velmora.localhost reaches it; the\n"
        "first label of the Host header picks the host: passport (login, registration),\n"
        "home (pages), static (stock images), and a member's hosts web<id>, img<id>,\n"
        "frm<id>, www<id>; www.<sub> and site.<sub> serve the website of the member\n"
        "who registered sub-domain <sub>, www alone the service's main page.\n"
        "The client finds it through VELMORA_SERVICE_DOMAIN (default\n"
        ".velmora.localhost:8710).\n"
        "A new or empty data folder is seeded with the demo member \"%1\" (password\n"
        "\"%2\", host prefix %3).")
                                         .arg(localservice::kDemoMember, localservice::kDemoPassword,
                                              localservice::kDemoHostPrefix));
    parser.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port to listen on (default 8710; 0 picks a free port)."),
                            QStringLiteral("N"), QStringLiteral("8710"));
    // The generic data location is shared by all programs of the user, hence the folder name added
    // to it.
    const QString defaultData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora-localservice");
    QCommandLineOption data(QStringLiteral("data"),
                            QStringLiteral("Folder of the service's records and stored pictures (default %1).").arg(defaultData),
                            QStringLiteral("DIR"), defaultData);
    QCommandLineOption fault(QStringLiteral("fault"),
                             QStringLiteral("Misbehave on matching requests: KIND:TARGET[:VALUE[:TIMES|@N,N...]], KIND one of "
                                            "wsdl404, delay, status, truncate, html, refuse, soapfault, lose (carry the call out, "
                                            "then lose its answer), drop (lose the answer without carrying the call out); "
                                            "@3,7 spoils only the 3rd and 7th request of each subject (repeatable)."),
                             QStringLiteral("SPEC"));
    QCommandLineOption notice(QStringLiteral("notice"),
                              QStringLiteral("Switch system notice ROW (0-4) on, with TEXT or its own text (repeatable)."),
                              QStringLiteral("ROW[=TEXT]"));
    parser.addOption(port);
    parser.addOption(data);
    parser.addOption(fault);
    QCommandLineOption noNotices(QStringLiteral("no-notices"),
                                 QStringLiteral("Switch every system notice off first (notices stay as set in the data folder)."));
    parser.addOption(notice);
    parser.addOption(noNotices);
    QCommandLineOption domain(QStringLiteral("domain"),
                              QStringLiteral("Register SUB as the website sub-domain of member NAME (repeatable); its "
                                             "site is then published to and served at www.SUB and site.SUB. The demo "
                                             "member has none until one is registered."),
                              QStringLiteral("NAME:SUB"));
    parser.addOption(domain);
    // With the default values an answer of 3 MiB has 10000 ms plus 3 s, 13 seconds in all.
    QCommandLineOption answerDeadline(
        QStringLiteral("answer-deadline"),
        QStringLiteral("The most time a client may take to read an answer: MS plus its bytes at BYTES_PER_SECOND "
                       "(default 10000:1048576); a slower reader is reset."),
        QStringLiteral("MS[:BYTES_PER_SECOND]"));
    parser.addOption(answerDeadline);
    // All options must be added by now: process() ends the program itself on an unknown option,
    // and after printing the text for --help.
    parser.process(app);

    bool portOk = false;
    // toInt gives 0 for text that is no number, and 0 is a valid port here, so portOk has to tell
    // the two apart.
    const int portNumber = parser.value(port).toInt(&portOk);
    if (!portOk || portNumber < 0 || portNumber > 65535) {
        std::fprintf(stderr, "velmora-localservice: --port needs a number from 0 to 65535\n");
        return 2;
    }
    // Stays empty without the option, and then setAnswerDeadline is not called, which leaves the
    // server's own values in place.
    std::optional<std::pair<int, qint64>> answerDeadlineValue;
    if (parser.isSet(answerDeadline)) {
        const QStringList parts = parser.value(answerDeadline).split(QLatin1Char(':'));
        // rateOk starts true just for a single part, where no rate is parsed: "5000" means 5000 ms
        // at 1048576 bytes per second. "5000:" fails because its empty second part is no number,
        // and three parts leave rateOk false.
        bool msOk = false, rateOk = parts.size() == 1;
        const int ms = parts.value(0).toInt(&msOk);
        const qint64 rate = parts.size() == 2 ? parts[1].toLongLong(&rateOk) : qint64(1024 * 1024);
        // A time of 0 is allowed, as the bytes still add to it; the rate must be above 0.
        if (!msOk || !rateOk || parts.size() > 2 || ms < 0 || rate <= 0) {
            std::fprintf(stderr, "velmora-localservice: --answer-deadline needs MS or MS:BYTES_PER_SECOND\n");
            return 2;
        }
        answerDeadlineValue = {ms, rate};
    }
    // The repeatable options are parsed into lists before the server is made, so a mistyped one
    // ends the program with its message before any setting has been applied.
    QList<localservice::Fault> faults;
    QList<localservice::NoticeOption> notices;
    QString error;
    for (const QString& option : parser.values(fault)) {
        const auto f = localservice::ParseFaultOption(option, &error);
        if (!f) {
            std::fprintf(stderr, "velmora-localservice: %s\n", qPrintable(error));
            return 2;
        }
        faults.append(*f);
    }
    for (const QString& option : parser.values(notice)) {
        const auto n = localservice::ParseNoticeOption(option, &error);
        if (!n) {
            std::fprintf(stderr, "velmora-localservice: %s\n", qPrintable(error));
            return 2;
        }
        notices.append(*n);
    }
    QList<localservice::DomainOption> domains;
    for (const QString& option : parser.values(domain)) {
        const auto d = localservice::ParseDomainOption(option, &error);
        if (!d) {
            std::fprintf(stderr, "velmora-localservice: %s\n", qPrintable(error));
            return 2;
        }
        domains.append(*d);
    }
    try {
        // Everything up to start() is set on the server before it listens, so the first request
        // already meets the domains, notices, faults and deadline asked for.
        localservice::Server server(parser.value(data));
        // Taken in the order given; the first refused pair ends the program, and later ones are
        // not tried.
        for (const localservice::DomainOption& d : domains) {
            if (!localservice::SetMemberDomain(server.state(), d.member, d.sub)) {
                std::fprintf(stderr, "velmora-localservice: --domain %s:%s: no such member, or another member holds %s\n",
                             qPrintable(d.member), qPrintable(d.sub), qPrintable(d.sub));
                return 2;
            }
        }
        // Must come before the --notice loop: "--no-notices --notice 2" clears every row and then
        // switches row 2 on. The other way round nothing would stay on.
        if (parser.isSet(noNotices))
            for (int row = 0; row < localservice::kNoticeRows; ++row)
                localservice::SetSystemNotice(server.state(), row, false, QString());
        for (const localservice::NoticeOption& n : notices)
            localservice::SetSystemNotice(server.state(), n.row, true, n.text);
        for (const localservice::Fault& f : faults)
            server.faults().add(f);
        if (answerDeadlineValue)
            server.setAnswerDeadline(answerDeadlineValue->first, answerDeadlineValue->second);
        if (!server.start(portNumber)) {
            std::fprintf(stderr, "velmora-localservice: cannot listen on 127.0.0.1:%d\n", portNumber);
            return 1;
        }
        // The port comes from the server and not from the option, because with --port 0 the number
        // is known only after start(). The data folder is shown as an absolute path even if it was
        // given as a relative one.
        std::printf("velmora-localservice: listening on 127.0.0.1:%d, domain %s, data %s\n", server.port(),
                    qPrintable(server.serviceDomain()), qPrintable(QDir(parser.value(data)).absolutePath()));
        // Standard output into a pipe or file is buffered in blocks. Without the flush a program
        // waiting for this line might not see it while the main thread sleeps below.
        std::fflush(stdout);
        int signal = 0;
        // The main thread sleeps here until SIGINT or SIGTERM arrives and runs no event loop
        // meanwhile, so work that waits for one on this thread would not be done.
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception, thrown while the server is made, set up, started
        // or stopped, end here with their text and result 1.
        std::fprintf(stderr, "velmora-localservice: %s\n", e.what());
        return 1;
    }
    return 0;
}
