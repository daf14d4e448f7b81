#pragma once
// Waiting until web pages have loaded with their pictures and drawn, for the
// benchmarks that time our previews against bare engine views: both sides
// are asked the same way.
#include <QList>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>
#include <vector>

#include "EventLoopWait.h"

// 1 once the page has loaded with its pictures and drawn two frames since.
inline const QString kPagePainted = QStringLiteral(
    "(function(){if(document.readyState!=='complete')return 0;"
    "for(var i=0;i<document.images.length;++i)if(!document.images[i].complete)return 0;"
    "if(window.__painted===undefined){window.__painted=0;requestAnimationFrame(function(){"
    "requestAnimationFrame(function(){window.__painted=1;});});}return window.__painted;})()");

// Waits until every page has painted; false after 30 s.
inline bool allPagesPainted(const QList<QWebEngineView*>& views)
{
    struct Poll {
        bool asked = false;
        bool painted = false;
    };
    // Shared with the answers, which may come after this returns.
    auto polls = std::make_shared<std::vector<Poll>>(size_t(views.size()));
    return spinUntil(
        [&] {
            bool all = true;
            for (qsizetype i = 0; i < views.size(); ++i) {
                Poll& poll = (*polls)[size_t(i)];
                if (poll.painted)
                    continue;
                all = false;
                if (poll.asked)
                    continue;
                poll.asked = true;
                views.at(i)->page()->runJavaScript(kPagePainted, QWebEngineScript::ApplicationWorld,
                                                   [polls, i](const QVariant& v) {
                                                       Poll& p = (*polls)[size_t(i)];
                                                       p.asked = false;
                                                       p.painted = v.toInt() == 1;
                                                   });
            }
            return all;
        },
        30000);
}
