#pragma once
// Makes every replace of one file that goes to disk fail at its write, as a
// full disk would, for as long as it lives (SetReplaceStepHook). Writers of
// record files and pages all replace through ReplaceFileContents, so this
// fails any of them without a trick of the file system.
#include <QFileInfo>
#include <QString>

#include <cerrno>

#include "store/FileReplace.h"

class FailingReplace {
public:
    explicit FailingReplace(const QString& path, int code = ENOSPC)
    {
        SetReplaceStepHook([target = QFileInfo(path).absoluteFilePath(), code](ReplaceStep step, const QString& p) {
            return step == ReplaceStep::Written && QFileInfo(p).absoluteFilePath() == target ? code : 0;
        });
    }
    ~FailingReplace() { SetReplaceStepHook({}); }
    FailingReplace(const FailingReplace&) = delete;
    FailingReplace& operator=(const FailingReplace&) = delete;
};
