#pragma once
// Template records for the shop-page editor's tests.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// A record of `size` fields, empty but for the ones given.
QStringList MakeRecord(std::initializer_list<std::pair<int, QString>> fields, int size = 30);

// The entries, each followed by "{,}", padded with empty entries up to n.
QString Entries(std::initializer_list<QString> entries, int n = 0);

// Row 0 of table "Template" of a demo template under localservice/demo/templates.
QStringList LoadDemoTemplate(const QString& fileName);

// The demo templates the tests and the stand-in service share.
QStringList DemoTemplateNames();
