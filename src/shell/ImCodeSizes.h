#pragma once
// How large messenger codes show: each filtered code laid out by the browser
// engine in the box the branch panel gives it (ImCodeBox), with its pictures,
// so that a member can be told of a code the box cuts before a buyer sees it.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

struct ShownImCode {
    QSize size;        // of what it shows, every picture and run of text
    bool fits = true;  // all of it inside the box
};

// Each of `filteredCodes` as shown, in order; an empty code shows nothing and
// fits. The pictures are loaded from where the codes say, for at most
// `waitMs` (the member waits for them at apply); none when the page was not
// laid out in that time or there is no browser engine to lay it out (the
// tests' headless views).
std::optional<QList<ShownImCode>> ShowImCodes(QWidget* parent, const QStringList& filteredCodes, int waitMs = 5000);

// What the member is told of the codes that do not fit, one line each, as
// `label(i)` + "的即时通讯代码显示出来有 200 × 60 像素"; "" when all fit.
QString UnfitImCodeLines(const QList<ShownImCode>& shown, const std::function<QString(int)>& label);
