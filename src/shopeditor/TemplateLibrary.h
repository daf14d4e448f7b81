#pragma once
// What the template library dialog decides from the gallery page and from a
// downloaded template record, kept apart from its window.
#include <QString>

#include "store/Table.h"

// The gallery of a template kind ("1", "2" or "3") on the pages host; empty
// for any other kind.
QString TemplateGalleryUrl(const QString& kind);
// The address of a chosen template's record.
QString TemplateRecordUrl(const QString& id);

// What the gallery's page text says about the member's choice.
enum class GalleryChoice {
    Chosen,       // an identifier stands between "{{{" and "}}}"
    NothingYet,   // the page is there but nothing is chosen ("[[[]]]")
    NotLoaded,    // neither mark: the page is still loading or is another page
};
GalleryChoice ReadGalleryChoice(const QString& pageText);

// True when row 0 of a downloaded "Template" table can be opened by the editor:
// a real table, header item 3 a template kind, and every field the element
// counts of field 8 call for.
bool IsUsableTemplateTable(const Table& table);
