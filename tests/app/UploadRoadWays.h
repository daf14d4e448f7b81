#pragma once
// Every road by which the member uploads a picture, as the program declares
// them (the picture roads that send their file to the service), each with
// the ways the member sends what he took on it: the tests of what the
// uploads leave behind share them. A test says what it checks of each way
// by overriding the hooks.
#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

#include "DemoMember.h"
#include "WholeProgramFixture.h"
#include "widgets/PicWidgetModel.h"

struct PictureRoad;
class PicWidgetDialog;
class frm上传特定;

class UploadRoadsTest : public WholeProgramTest {
protected:
    void SetUp() override;

    // A small picture file of the test's data folder.
    QString pictureFile(const QString& name, QSize size = {30, 20});
    // The address of the file named `name` in the demo member's album on the service.
    QString fileAddress(const QString& album, const QString& name);
    // The member's site on the service downloaded, as the builder does
    // before any site window opens.
    void siteDownloaded();
    // The road's control clicked as the member clicks it, the open box
    // answered with `path`.
    static void take(const PictureRoad& road, const QString& path);
    // The picture widget dialog of `kind` opened as the shop-page editor
    // opens it; `script` runs while it is shown.
    void openWidgetDialog(PicWidgetKind kind, const std::function<void(PicWidgetDialog&)>& script);

    // How the member sends what he took on the road (`road`, the file),
    // and the texts the window shows of it in its own controls.
    using Send = std::function<void(const PictureRoad& road, const QString& file, QStringList& shownInWindow)>;
    // Every way of each road (a road may send in more than one way), by
    // "form.control".
    std::multimap<QString, Send> sends();
    // The roads that send no file to the service although they hold it to
    // what the service takes, with why.
    static const std::map<QString, const char*>& sendsNothing();
    // Drives every way of every road that uploads, in the order the program
    // declares its roads: `drive` gets the road, its name ("form.control"),
    // the way and how many ways were driven before it. A way that fails
    // stops there; the others are still driven. Every way here must belong
    // to a road the program declares.
    using Drive = std::function<void(const PictureRoad& road, const QString& name, const Send& way, int driven)>;
    void driveEveryWay(const Drive& drive);

    // The album the batch window sends to.
    QString batchAlbum;
    // The album and the file the replace dialog replaces.
    QString replacedAlbum;
    QString replacedFile;

    // The batch window loaded and shown for `batchAlbum`, `file` taken on its road.
    frm上传特定* openBatchWindow(const PictureRoad& road, const QString& file);

    // Hooks: what a test checks after each way, and how the first upload of
    // the batch window's row retry is refused.
    virtual void afterBatchRun(frm上传特定&, QStringList&) {}
    virtual void afterRowRetry(frm上传特定&, QStringList&) {}
    virtual void afterReplace() {}
    // Refuses the next UploadFile01 once, with `answer`.
    virtual void refuseNextUpload(const QString& answer);

    // Uploads a way makes refused on purpose before the one it checks.
    int refusedFirst = 0;
};
