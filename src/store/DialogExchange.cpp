#include "store/DialogExchange.h"

QStringList DialogArgs;
int DialogResult = 0;
QStringList DialogParams;
QStringList PickPictureArgs;
QStringList CutPicArgs;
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
    SubTemplateResult.clear();
    PicEditorId = 0;
    EditData.clear();
}
