/*
 * Ends the program at a chosen window's first paint, by an event filter on the application that
 * compares object names. It needs the application object to exist, and without a name nothing is
 * installed.
 */
#include "StartProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Probe : public QObject {
public:
    explicit Probe(QString form) : m_form(std::move(form)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->objectName() == m_form &&
            qobject_cast<QWidget*>(watched) && static_cast<QWidget*>(watched)->isWindow()) {
            m_done = true;
            std::fprintf(stderr, "shown %s\n", qPrintable(m_form));
            std::fflush(stderr);
            // Left to the event loop, so that the paint event being filtered still reaches its
            // window first.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    QString m_form;
    bool m_done = false;
};

}  // namespace

namespace StartProbe {

void installFromEnvironment()
{
    const QString form = qEnvironmentVariable("VELMORA_EXIT_WHEN_SHOWN");
    if (!form.isEmpty())
        QCoreApplication::instance()->installEventFilter(new Probe(form));
}

}  // namespace StartProbe
