#pragma once
// Turns the open template into HTML: every enabled region of the template's page
// is rebuilt from its fields, the editor's working page mbview.html is written and
// the part between the Body marks becomes the code the member copies. The
// template itself is never changed, so every build starts again from its marks.
#include <QString>
#include <QStringList>

#include "shopeditor/TemplateRecord.h"

struct GeneratedPage {
    QString workingPage;  // the page of mbview.html: widget regions built, marks removed
    QString code;         // the Body part with the item regions built, marks removed
    bool musicOn = false; // the template plays background music (the mute button shows)
    // Regions kept as the template has them because its numbers are damaged,
    // each with the reason; empty for a sound template.
    QStringList damage;
};

// The whole pass on one record, without touching any file.
GeneratedPage GeneratePage(const TemplateRecord& record);

struct PageBuildResult {
    QString code;              // what the copy command puts on the clipboard
    bool muteVisible = false;  // the editor shows cmdMute exactly when this is set
    bool pageWritten = false;  // mbview.html holds the new working page
    QStringList damage;        // as GeneratedPage::damage, for the editor to report
};

// Builds row `row` of EditData and rewrites the working page.
PageBuildResult BuildPageHtml(qsizetype row = 0);

// UserDataPath + "\temp\mbview.html" as a real path; empty while no member's
// folder is known.
QString WorkingPagePath();

// Replaces the working page with the text in the program's code page. False when
// no member's folder is known or the file could not be written.
bool WriteWorkingPage(const QString& pageText);
