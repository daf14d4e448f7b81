// Every road by which the member uploads a picture, as the program declares
// them, taken by a member whose album list was first fetched with no album
// in it (图片管理 opened and closed, as a new member finds it): the picture
// space then lists every album the service holds and, on the album's page,
// every picture in it. Each way sends twice with the picture space opened
// between, so that the second upload meets a list fetched after the first.
// The replace dialog needs a file to replace, so its picture space starts
// with one album holding one file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

#include "InProcessService.h"
#include "UploadRoadWays.h"
#include "ProgramSources.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "picspace/AlbumTree.h"
#include "picspace/frmMyUploadFiles.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TreeView.h"
#include "site/AreaUploadRows.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

namespace {

using namespace localservice;

const QString kReplacedAlbum = QStringLiteral("wwwshop");
const QString kReplacedFile = QStringLiteral("old.jpg");

// The roads that replace a file the album already lists.
bool replacesAFile(const QString& road) { return road == QStringLiteral("frm上传单个文件.cmdSearch"); }

class UploadsShownInPictureSpaceTest : public UploadRoadsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UploadRoadsTest::SetUp());
        // The batch window as the website's 上传图片 opens it.
        batchAlbum = AreaUploadRows(0, {}).album;
        replacedAlbum = kReplacedAlbum;
        replacedFile = kReplacedFile;
    }

    // The demo member's picture space made as a new member's: no album, and
    // the list's stamp empty; with `oneFile`, one album holding one file.
    void newPictureSpace(bool oneFile)
    {
        {
            QMutexLocker lock(&server->state().mutex());
            QStringList member = *FindMember(server->state(), kDemoMember);
            for (const char* folder : {"records/", "space/"})
                QDir(server->state().path(QLatin1String(folder) + member.value(MemberField::PictureFolder)))
                    .removeRecursively();
            member[MemberField::AlbumStamp].clear();
            UpdateMember(server->state(), member);
            if (oneFile) {
                QImage picture(60, 40, QImage::Format_RGB32);
                picture.fill(qRgb(200, 60, 40));
                QBuffer jpeg;
                jpeg.open(QIODevice::WriteOnly);
                picture.save(&jpeg, "JPG");
                PictureStore::NewFile file;
                file.name = kReplacedFile;
                file.bytes = jpeg.data();
                file.thumb = MakeThumbnail(picture);
                file.width = picture.width();
                file.height = picture.height();
                PictureStore(server->state(), member).addFiles(kReplacedAlbum, {file});
            }
        }
        // A new login of a new run: nothing fetched yet.
        ResetPictureSpace();
        LogInDemoMember(*server);
    }

    // Every album the service holds and every file in it, by album name.
    struct Space {
        Table albums;
        std::map<QString, Table> files;
        bool operator==(const Space&) const = default;
    };
    Space serviceSpace()
    {
        QMutexLocker lock(&server->state().mutex());
        const QStringList member = *FindMember(server->state(), kDemoMember);
        const PictureStore store(server->state(), member);
        Space space{store.albums(), {}};
        for (const QStringList& album : space.albums)
            space.files[album.value(DirField::Name)] = store.files(album.value(DirField::Folder));
        return space;
    }

    // The picture space opened as the member opens it; every album the
    // service holds has its node, and its page lists the album's files with
    // the size and measures the service holds.
    void expectPictureSpaceShows(const Space& space)
    {
        Forms::unloadAll();
        auto* m = dynamic_cast<frmMyUploadFiles*>(Forms::load(QStringLiteral("frmMyUploadFiles")));
        ASSERT_NE(m, nullptr);
        m->show();
        for (const auto& [album, files] : space.files) {
            SCOPED_TRACE(album.toStdString());
            QString key, text;
            for (const QString& root : m->tvwDir->ChildKeys({}))
                for (const QString& k : m->tvwDir->ChildKeys(root))
                    if (AlbumOfNode(k, m->tvwDir->Text(k)).compare(album, Qt::CaseInsensitive) == 0) {
                        key = k;
                        text = m->tvwDir->Text(k);
                    }
            ASSERT_FALSE(key.isEmpty()) << "the album is not in the picture space";
            m->tvwDir_NodeClick(key, text);
            QList<QStringList> rows;
            for (int r = 1; r < m->grdFile->Rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->grdFile->Cols(); ++c)
                    cells << m->grdFile->TextMatrix(r, c);
                if (!cells.join(QString()).isEmpty())
                    rows << cells;
            }
            EXPECT_EQ(rows.size(), files.size());
            for (const QStringList& f : files) {
                const QString name = f.value(FileField::FileName);
                const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                              [&](const QStringList& cells) { return cells.contains(name); });
                ASSERT_NE(row, rows.cend()) << name.toStdString() << " is not on the album's page";
                for (const QString& value : {f.value(FileField::Width), f.value(FileField::Height),
                                             f.value(FileField::SizeKB) + QStringLiteral("KB")})
                    EXPECT_TRUE(row->contains(value)) << name.toStdString() << " shows no " << value.toStdString();
            }
        }
        Forms::unloadAll();
    }
};

TEST_F(UploadsShownInPictureSpaceTest, EveryUploadRoadsPicturesAreListedAtOnce)
{
    driveEveryWay([&](const PictureRoad& road, const QString& name, const Send& way, int driven) {
        Forms::unloadAll();
        MsgBox::clear();
        FileDialog::clear();
        server->faults().clear();
        ASSERT_NO_FATAL_FAILURE(newPictureSpace(replacesAFile(name)));
        // The list fetched as it stands before anything is sent.
        ASSERT_NO_FATAL_FAILURE(expectPictureSpaceShows(serviceSpace()));
        for (int send = 0; send < 2; ++send) {
            SCOPED_TRACE("send " + std::to_string(send));
            const Space before = serviceSpace();
            refusedFirst = 0;
            QStringList texts;
            // Each picture of its own size, so that a replacement changes the file.
            const QString file =
                pictureFile(QStringLiteral("shown%1_%2.png").arg(driven).arg(send), QSize(30 + 10 * send, 20));
            ASSERT_NO_FATAL_FAILURE(way(road, file, texts));
            Forms::unloadAll();
            server->faults().clear();
            const Space after = serviceSpace();
            ASSERT_FALSE(after == before) << "the way changed nothing on the service";
            ASSERT_NO_FATAL_FAILURE(expectPictureSpaceShows(after));
        }
    });
}

// Every upload the sources make names its method only where it goes by
// the one call that notes the upload for the caches (CallAlbumUpload, or the
// picture client's own upload that calls it).
TEST(UploadCallsInTheSources, EveryUploadMethodIsCalledThroughTheOneCall)
{
    static const QRegularExpression method(QStringLiteral(R"re(QStringLiteral\("(UploadFile\d+)"\))re"));
    static const QRegularExpression door(QStringLiteral(R"re((?:CallAlbumUpload|uploadPicture)\(\s*$)re"));
    QSet<QString> methods;
    for (const SourceFile& file : ProgramSources({QStringLiteral("*.cpp")})) {
        const QString& path = file.path;
        ASSERT_TRUE(file.read) << path.toStdString();
        const QString& text = file.text;
        for (const QRegularExpressionMatch& m : method.globalMatch(text)) {
            methods << m.captured(1);
            const qsizetype lineStart = text.lastIndexOf(u'\n', m.capturedStart()) + 1;
            const QString before = text.mid(lineStart, m.capturedStart() - lineStart);
            EXPECT_TRUE(door.match(before).hasMatch()) << path.toStdString() << ": " << before.toStdString()
                                                       << m.captured().toStdString();
        }
    }
    // The three uploads: a new file, a replacement, a new file with its folder.
    EXPECT_EQ(methods, (QSet<QString>{"UploadFile01", "UploadFile02", "UploadFile03"}));
}

}  // namespace
