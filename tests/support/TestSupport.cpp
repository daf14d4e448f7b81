#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#ifdef VELMORA_HAVE_STORE
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#endif

int RunTestProgram(int argc, char** argv, const QByteArray& platform)
{
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    else if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    MsgBox::setTestMode(true);
#ifdef VELMORA_HAVE_STORE
    ResetMemberContext();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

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
