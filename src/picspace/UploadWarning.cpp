/*
 * Remembers which upload last asked for the warning and shows the prompt as long as the member has
 * no stored answer for that upload. ShowUploadWarningIfDue sets the road before the modal prompt
 * opens, so the road is already current while the prompt runs.
 */
#include "picspace/UploadWarning.h"

#include <QLabel>

#include "platform/forms/Form.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace {
const QString kBuilder = QStringLiteral("frm网店官网");
const QString kRoadLabel = QStringLiteral("labUploadJM");
QString keptRoad = QStringLiteral("0");
}  // namespace

int UploadWarningSetting(const QString& road)
{
    if (road == kBatchUploadRoad)
        return 36;
    if (road == kReplaceUploadRoad)
        return 37;
    return 0;
}

QString UploadWarningRoad()
{
    if (auto* label = Forms::find<QLabel>(kBuilder, kRoadLabel))
        return label->text();
    return keptRoad;
}

void SetUploadWarningRoad(const QString& road)
{
    // Kept even while the label exists, so the road outlives the builder's window.
    keptRoad = road;
    if (auto* label = Forms::find<QLabel>(kBuilder, kRoadLabel))
        label->setText(road);
}

void ShowUploadWarningIfDue(const QString& road)
{
    const int setting = UploadWarningSetting(road);
    if (setting == 0)
        return;
    QString stored;
    // A settings file that cannot be read counts as no answer yet: warn once more.
    try {
        stored = GetUserSetting(setting);
    } catch (const FileError&) {
    }
    if (!stored.isEmpty())
        return;
    SetUploadWarningRoad(road);
    Forms::showModal(QStringLiteral("frm上传截屏提示"));
}
