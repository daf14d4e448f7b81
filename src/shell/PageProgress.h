#pragma once
// What the web-page windows show for the loading progress of their page.
#include <QString>

struct PageProgressDisplay {
    int barValue = 0;
    QString panel1;  // the progress text
    QString panel2;  // the loading text
};

// Progress and ProgressMax as the web view reports them; `barMax` is the
// progress bar's maximum and `doneText` what panel 1 says when loading is not
// under way ("完成", or "" in the framed window).
PageProgressDisplay PageProgressFor(int progress, int progressMax, int barMax, const QString& doneText);
