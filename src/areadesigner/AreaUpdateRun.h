#pragma once
// An applied area's update run without its window: the pending pictures
// uploaded, the area moved into the site model and the whole site published
// by the one commit, told to the member in one message.
#include <QString>

#include <functional>

#include "site/SiteVersion.h"

struct AreaRunInputs {
    explicit AreaRunInputs(SiteBase from) : base(std::move(from)) {}

    QString backgroundFlag;        // labBJFlag
    QString foregroundFlag;        // labQJFlag
    bool foregroundShown = true;   // picSetQJ visible
    // Called between the steps with 1 (uploads done) and 2 (before the publish)
    // so the window can repaint its label.
    std::function<void(int)> progress;
    // The site the designer read the area from: a run whose area collides
    // with a change made since is refused by the commit (site/SiteCommit.h).
    SiteBase base;
};

struct AreaRunResult {
    QString backgroundFlag;
    QString foregroundFlag;
    QString message;   // the one message shown; "" when a guard or a failure report spoke instead
    // The area reached the accepted site: the publish was accepted, or
    // nothing differed from it.
    bool committed = false;
};

// Reads DialogParams and UploadList rows 0 and 1; sets DialogResult.
AreaRunResult RunAreaUpdate(const AreaRunInputs& in);
// Whether the last run committed the area (false before any run): the
// designer reads it after the wait window has closed.
bool LastAreaRunCommitted();
