#pragma once
// The upload warning's road: which upload asks for the prompt, "2" the batch
// upload and "3" the replace dialog. The value is kept here and, while the
// website builder is loaded, mirrored into its hidden label labUploadJM, which
// the builder's own code may read too; nothing loads the builder to reach it.
#include <QString>

inline const QString kBatchUploadRoad = QStringLiteral("2");
inline const QString kReplaceUploadRoad = QStringLiteral("3");

// The member setting that stores "1" once the member asked not to be warned
// again on that road; 0 for an unknown road.
int UploadWarningSetting(const QString& road);

// The road as the builder's label shows it while the builder is loaded, else
// the value kept here.
QString UploadWarningRoad();
void SetUploadWarningRoad(const QString& road);

// The caller's side: when the road's setting is empty, sets the road and shows
// the prompt modally; the upload goes on whatever the member did.
void ShowUploadWarningIfDue(const QString& road);
