#pragma once
// The demo shop-page templates shipped with the stand-in (demo/templates, built
// into it as resources): what its template galleries list and hand out.
#include <QList>
#include <QString>

namespace localservice {

struct DemoTemplate {
    QString id;          // field 0
    QString kind;        // item 3 of field 1: "1", "2" or "3"
    QString caption;     // field 2
    QString thumbnail;   // field 3, as the record names it
    QString recordText;  // the whole record text, table "Template"
};

// Every demo template, in the order of their file names.
const QList<DemoTemplate>& DemoTemplates();

// The demo sub-templates of the description editor's galleries
// (demo/subtemplates): ready-made item descriptions and purchase notes.
struct DemoSubTemplate {
    QString id;          // field 0
    QString mode;        // field 3: "1" item description, "2" purchase notes
    QString caption;     // field 2
    QString recordText;  // the whole record text, table "Template"; field 1 the page
};
const QList<DemoSubTemplate>& DemoSubTemplates();

}  // namespace localservice
