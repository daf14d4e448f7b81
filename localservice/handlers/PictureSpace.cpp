// The picture space: album and file lists, uploads, and the stored pictures
// with their thumbnails at "/space/<member folder>/<album folder>/<name>".
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "localservice/Handlers.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

// Answers the client's calls on a member's albums and files, and serves the files themselves. Each
// call first gets its member from CheckMemberCall and stops with kNoMemberAnswer if there is none;
// a PictureStore made on that member's row then does the work. Success starts with "OK_0001",
// while a refusal from the store is passed on word for word. Apart from the calls, storedFile
// turns an address under "/space/" back into a file on disk, trying several readings of it in
// turn.
const QString kService = QStringLiteral("shopimgser001");

// Only the record text is put into wire form; the "OK_0001_" in front stays plain.
QString dataAnswer(const QString& recordText) { return QStringLiteral("OK_0001_") + ToWireText(recordText); }

QString getDirInfo(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    const PictureStore space(state, *member);
    const QString folder = member->value(MemberField::PictureFolder);
    // One row: the member's folder, and its address on the host that the call came to.
    const Table home{{folder, QStringLiteral("http://") + call.host.host + QStringLiteral("/space/") + folder + QLatin1Char('/')}};
    const Table albums = space.albums();
    // A member without albums gets no DirInfo table at all, but HomeAlbum is sent in either case.
    return dataAnswer((albums.isEmpty() ? QString() : BuildTableText(albums, QStringLiteral("DirInfo")))
                      + BuildTableText(home, QStringLiteral("HomeAlbum")));
}

QString getDirFileInfo(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    const PictureStore space(state, *member);
    const Table albums = space.albums();
    // The result is a row number in the table passed in, so the at(row) below must use this same
    // table. A negative number means no such album.
    const int row = space.findAlbum(albums, call.text(3));
    if (row < 0)
        return kNoAlbumAnswer;
    // Files are looked up by the album's Folder field and not by the text that the client sent.
    Table files = space.files(albums.at(row).value(DirField::Folder));
    // An album without files is a success with nothing after the prefix, not an empty FileInfo
    // table.
    if (files.isEmpty())
        return QStringLiteral("OK_0001_");
    // The store's addresses carry no host, so the one that the call came to is put in front. Only
    // this local copy changes.
    for (QStringList& f : files)
        f[FileField::Address] = QStringLiteral("http://") + call.host.host + f.value(FileField::Address);
    return dataAnswer(BuildTableText(files, QStringLiteral("FileInfo")));
}

// UploadFile01 answers the album's new stamp; UploadFile03 adds the folder and
// the name the file was stored under.
QString upload(ServiceState& state, const MethodCall& call, bool withPlace)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    PictureStore space(state, *member);
    const PictureStore::Stored s =
        space.store(call.text(3), call.text(4), call.text(5), call.text(6), call.text(7), call.bytes(8));
    // Has to be tested before stamp, folder and fileName are used for the answer.
    if (!s.refusal.isEmpty())
        return s.refusal;
    // With withPlace the answer reads "OK_0001_", stamp, "{,}", folder, "{,}", file name. It is
    // joined by hand and does not pass through ToWireText.
    QString answer = QStringLiteral("OK_0001_") + s.stamp;
    if (withPlace)
        answer += QStringLiteral("{,}") + s.folder + QStringLiteral("{,}") + s.fileName;
    return answer;
}

// DelFile: the names, each followed by ":"; "OK_0001_" and the album's new stamp.
QString delFile(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    QStringList names = call.text(4).split(QLatin1Char(':'));
    // The closing ":" leaves an empty last part: "a.jpg:b.jpg:" splits into three, of which two
    // names remain. A text of colons alone leaves none and is refused below.
    names.removeAll(QString());
    if (names.isEmpty())
        return kBadFileAnswer;
    PictureStore space(state, *member);
    // Filled in by deleteFiles and used only when the refusal is empty.
    QString stamp;
    const QString refusal = space.deleteFiles(call.text(3), names, stamp);
    return refusal.isEmpty() ? QStringLiteral("OK_0001_") + stamp : refusal;
}

// EditPicMemo: exactly "OK_0001"; the album's stamp stays.
QString editPicMemo(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    PictureStore space(state, *member);
    // Nothing follows the prefix here, not even the underscore that the other calls' answers have.
    const QString refusal = space.editMemo(call.text(3), call.text(4), call.text(5));
    return refusal.isEmpty() ? QStringLiteral("OK_0001") : refusal;
}

// UploadFile02 replaces a stored file in place and answers table NewFile:
// size in KB, thumbnail length, width, height and the album's new stamp.
QString replaceFile(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    PictureStore space(state, *member);
    // The arguments do not stand in the order that replace takes them: 6 goes before 5. The file's
    // bytes are argument 7 here, but 8 in upload.
    const PictureStore::Replaced r = space.replace(call.text(3), call.text(6), call.text(5), call.bytes(7));
    if (!r.refusal.isEmpty())
        return r.refusal;
    const Table row{{r.sizeKB, r.thumbLength, r.width, r.height, r.stamp}};
    return dataAnswer(BuildTableText(row, QStringLiteral("NewFile")));
}

// Finds a file whose address names the album where the stored address has the album's folder. It
// looks up the member by picture folder, then the album, and puts the folder in the album's place.
QString storedFileByAlbumName(ServiceState& state, const QString& addressPath)
{
    const QStringList parts = addressPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The four parts are "space", member folder, album and file name. Empty parts are skipped, so
    // a doubled slash does no harm to the count.
    if (parts.size() != 4 || parts.at(0) != QLatin1String("space"))
        return {};
    const Table members = ReadMembers(state);
    for (const QStringList& member : members) {
        if (member.value(MemberField::PictureFolder) != parts.at(1))
            continue;
        PictureStore space(state, member);
        const Table albums = space.albums();
        const int row = space.findAlbum(albums, parts.at(2));
        // The first member with this folder decides; if the album is not found there, no further
        // member is tried.
        if (row < 0)
            return {};
        // The rebuilt address goes through StoredFilePath like a directly requested one, so both
        // obey the same lookup.
        return StoredFilePath(state, QStringLiteral("/space/") + parts.at(1) + QLatin1Char('/') +
                                         albums.at(row).value(DirField::Folder) + QLatin1Char('/') + parts.at(3));
    }
    return {};
}

std::optional<PageReply> storedFile(ServiceState& state, const PageRequest& request)
{
    // First of three readings of the address. Each later one runs only while path is still empty,
    // so an exact match wins.
    QString path = StoredFilePath(state, request.path);
    // The list view's preview: a file's address followed by its own last four
    // characters gets the file's thumbnail.
    if (path.isEmpty() && request.path.size() > 8) {
        // For "/space/p1001/a/cat.gif.gif" the base is "/space/p1001/a/cat.gif". Both endings are
        // ".gif", so the file looked up is "cat.gif.jpg".
        const QString base = request.path.left(request.path.size() - 4);
        // Equal endings are not enough: the base must itself be a stored file.
        if (base.right(4) == request.path.right(4) && !StoredFilePath(state, base).isEmpty())
            path = StoredFilePath(state, base + QStringLiteral(".jpg"));
    }
    // The address the client builds for a picture it uploaded names the album
    // itself: "/space/<member folder>/<album>/<name>".
    if (path.isEmpty())
        path = storedFileByAlbumName(state, request.path);
    if (path.isEmpty())
        return std::nullopt;
    // Opened only to see that the file can be read; the reply carries its path, not its bytes.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("jpg"), "image/jpeg"}, {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("png"), "image/png"},  {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("swf"), "application/x-shockwave-flash"}};
    PageReply reply;
    // Goes by the file found and not by the address asked for, so the ".jpg" thumbnail of a GIF is
    // sent as image/jpeg. An ending outside the table becomes a plain byte stream.
    reply.contentType = types.value(QFileInfo(path).suffix().toLower(), "application/octet-stream");
    reply.file = path;
    return reply;
}

// The manager's advert strip: "/shop2/<year and week>/picmanage.html".
std::optional<PageReply> managerAdvert(ServiceState&, const PageRequest& request)
{
    static const QRegularExpression path(QStringLiteral("^/shop2/\\d{3,4}/picmanage\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The "/shop2/" prefix is shared with other adverts, so a path that does not match gets
    // nullopt.
    if (!path.match(request.path).hasMatch())
        return std::nullopt;
    PageReply reply;
    reply.body = QStringLiteral(
                     "<html><head><meta charset=\"utf-8\"><title>图片空间</title></head>"
                     "<body style=\"margin:0;font:14px sans-serif;background:#fff8f2;color:#c0501b\">"
                     "<div style=\"padding:18px 16px\"><b>图片空间扩容活动进行中</b>：上传的图片可直接插入店铺页面。"
                     "</div></body></html>")
                     .toUtf8();
    return reply;
}

// The Flash player's addresses that previews and copied code embed.
std::optional<PageReply> flashPlayer(ServiceState&, const PageRequest& request)
{
    PageReply reply;
    if (request.path == QLatin1String("/flash/getflashplayer.html")) {
        reply.body = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Flash</title></head>"
                                    "<body><p>Flash 播放器不再提供下载。</p></body></html>")
                         .toUtf8();
        return reply;
    }
    // Answered with a type but no body, so the address exists without delivering a player.
    if (request.path == QLatin1String("/flash/swflash.cab")) {
        reply.contentType = "application/octet-stream";
        return reply;
    }
    return std::nullopt;
}

}  // namespace

// UploadFile01 and UploadFile03 share upload and differ only in the flag that their lambdas pass.
// EditPicMemo is registered under "webser002", unlike the other methods here, which are under
// kService.
void RegisterPictureSpaceHandlers(HandlerTable& table)
{
    table.addMethod(kService, QStringLiteral("GetDirInfo"), getDirInfo);
    table.addMethod(kService, QStringLiteral("GetDirFileInfo"), getDirFileInfo);
    table.addMethod(kService, QStringLiteral("UploadFile01"),
                    [](ServiceState& s, const MethodCall& c) { return upload(s, c, false); });
    table.addMethod(kService, QStringLiteral("UploadFile03"),
                    [](ServiceState& s, const MethodCall& c) { return upload(s, c, true); });
    table.addMethod(kService, QStringLiteral("DelFile"), delFile);
    table.addMethod(QStringLiteral("webser002"), QStringLiteral("EditPicMemo"), editPicMemo);
    table.addMethod(kService, QStringLiteral("UploadFile02"), replaceFile);
    table.addPages({HostKind::Picture}, QStringLiteral("/space/"), storedFile);
    table.addPages({HostKind::Pages}, QStringLiteral("/shop2/"), managerAdvert);
    table.addPages({HostKind::Static}, QStringLiteral("/flash/"), flashPlayer);
}

}  // namespace localservice
