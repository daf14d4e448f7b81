#pragma once
// The fonts the text tools offer: the screen's fonts in their order, less
// the printer-style ones whose names hold "CPI" or "POINT" in any case.
#include <QStringList>

QStringList OfferedFonts(const QStringList& screenFonts);
