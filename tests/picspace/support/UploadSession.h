#pragma once
// What the upload tests against the stand-in share: the demo member logged in
// as the upload dialogs expect, a picture whose turns can be seen, and the
// fixture that starts the stand-in with the upload windows' stand-ins.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Members.h"
#include "localservice/Server.h"
#include "picspace/PicspaceForms.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/Settings.h"
#include "UploadFixtures.h"
#include "DemoMember.h"

// A red top-left quarter on green.
inline QImage MarkedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(30, 140, 60));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(220, 0, 0));
    return image;
}

// A fresh data root, the stand-in started with the demo member logged in, the
// picture-space forms registered with the upload windows' stand-ins, and no
// message or file-dialog answers left over. Fixtures add their own modal hook.
class UploadServiceTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetPictureSpace();
        member = LogInDemoMember(*server);

        Forms::resetForTests();
        RegisterPicspaceForms();
        uploadfixtures::RegisterUploadFixtures();
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        if (server)
            server->stop();
        ResetDialogExchange();
        ResetPictureSpace();
        FileDialog::clear();
        StandInTest::TearDown();
    }

    // A picture file the member could choose, below the data root's "pictures".
    QString file(const QString& name, const QImage& picture, const char* format)
    {
        const QString path = picturePath(name);
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }
    QString bytesFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = picturePath(name);
        writeFileBytes(path, bytes);
        return path;
    }

    QStringList member;  // the demo member's row

private:
    QString picturePath(const QString& name) const
    {
        const QString path = QDir(root()).filePath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
};
