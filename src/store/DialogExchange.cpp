#include "store/DialogExchange.h"

QStringList DialogArgs;
int DialogResult = 0;
QStringList DialogParams;
QStringList PickPictureArgs;
QStringList CutPicArgs;
QString SubTemplateResult;
Table EditData;

void ResetDialogExchange()
{
    DialogArgs.clear();
    DialogResult = 0;
    DialogParams.clear();
    PickPictureArgs.clear();
    CutPicArgs.clear();
    SubTemplateResult.clear();
    EditData.clear();
}
