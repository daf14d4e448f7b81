#pragma once
// How an applied area enters the site model: the fields an update run moves,
// the version-1 values it keeps to put back when the publish is refused, the
// goods category's record it mirrors and the flags an accepted publish clears.
#include <QString>
#include <QStringList>

// What the run knows of the designer beside DialogParams.
struct AreaMoveInputs {
    QString backgroundFlag;          // labBJFlag: "2" removed, "3" material, else nothing to move
    QString foregroundFlag;          // labQJFlag
    bool foregroundShown = true;     // picSetQJ visible (not on area 15)
    bool foregroundUploadFailed = false;  // a new foreground was to be uploaded and was not stored
};

// DialogParams and UploadList at least as long as the designer uses them.
void PadAreaExchange();
// The area's size and its stored fields (working version) back into
// DialogParams 1 to 11, items 4 to 7 (the foreground) only `withForeground`.
void ReloadAreaParams(int area, bool withForeground);

// After a committed apply: the builder's page of the area from the applied
// site, its pictures at their published addresses.
void RebuildBuilderAreaPage(int area);

// Version 1 of the area's fields b to b + 7, as kept before a move.
QStringList KeepAreaFields(int area);
// Moves DialogParams items 3 to 11 into versions 0 and 1 of the area's fields.
// A foreground that failed to upload keeps its size and area code, so the old
// picture is not published at the new picture's size.
void MoveAreaFields(int area, const QStringList& params, const AreaMoveInputs& in);
// Puts the kept values back into fields b to b + 7 of versions 0 and 1.
void PutAreaFieldsBack(int area, const QStringList& kept);
// Fields 201 to 270 and 335 of version 1 into fields 1 to 70 and 100 of the
// current category's GoodsArea record.
void MirrorGoodsArea();
// A flag label after an accepted publish: a picture still waiting to upload
// stays "1" so the next apply tries it again; every other flag is done.
QString FlagAfterAcceptedPublish(const QString& flag);
