#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#ifdef VELMORA_HAVE_STORE
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#endif

void DataRootTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    Paths::setDataRoot(m_dir->path());
    MsgBox::clear();
#ifdef VELMORA_HAVE_STORE
    ResetMemberContext();
    ResetDialogExchange();
#endif
}

void DataRootTest::TearDown()
{
    Paths::setDataRoot(QString());
    m_dir.reset();
}

QString DataRootTest::dataPath(const QString& relative) const { return Paths::resolve(m_dir->path(), relative); }

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

bool ResizeAndWait(QWidget* window, const QSize& size)
{
    const QSize taken = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    window->resize(size);
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([&] { return window->size() == taken; }, kWindowMs))
        return false;
    // The layout the new size asked for.
    QCoreApplication::processEvents();
    return true;
}

void TurnWheel(QWidget* over, int delta)
{
    const QPointF at(over->width() / 2, over->height() / 2);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}
