/*
 * Defines the values that windows exchange and puts them all back to their start-up state
 * together.
 */
#include "store/DialogExchange.h"

QStringList DialogArgs;
int DialogResult = 0;
QStringList DialogParams;
QStringList PickPictureArgs;
QStringList CutPicArgs;
Table UploadList;
QStringList SubTemplateResult;
qint16 PicEditorId = 0;
Table EditData;

void ResetDialogExchange()
{
    DialogArgs.clear();
    DialogResult = 0;
    DialogParams.clear();
    PickPictureArgs.clear();
    CutPicArgs.clear();
    UploadList.clear();
    SubTemplateResult.clear();
    PicEditorId = 0;
    EditData.clear();
}

// ResetDialogExchange leaves no rows, so this must run before rows 0 to 2 are used.
void ReDimUploadList()
{
    UploadList = MakeTable(3, 6);
}
