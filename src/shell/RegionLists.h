#pragma once
// The province and city lists installed with the program: "\Data\SF.dat"
// (table SF: code, name) and "\Data\CS.dat" (table CS: city code, province
// code, city name, province name). A missing file gives empty lists and empty
// codes. File-system failures other than a missing file throw FileError.
#include <QString>
#include <QStringList>

QString ProvinceListFile();
QString CityListFile();

// Every province name, in file order.
QStringList ProvinceNames();
// The cities of a province (by its name), in file order.
QStringList CityNames(const QString& province);
// The code of a province by its name, or "" when it is not listed.
QString ProvinceCode(const QString& province);
// The code of the first city of that name that belongs to the province, or "".
QString CityCode(const QString& city, const QString& provinceCode);
