#pragma once
// The builder's top: the advert strip with its page arrows, and the tool bar
// with its rows: the domain row (the site's address, the name box before a
// sub-domain is registered, the row's commands), the second row's commands
// and the two side adverts. The domain row is fitted to its address (see
// DomainRow.h); the builder wires the buttons to its commands.
#include <QString>

#include "platform/forms/ControlArray.h"

struct AdvertStrip;
struct BuilderLayout;
struct BuilderLayoutInput;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class WebView;

class BuilderToolBar {
public:
    // Builds the strip and the bar in `window`.
    explicit BuilderToolBar(QWidget* window);

    // The advert strip.
    QFrame* advert;                     // picAD
    WebView* advertView;                // webAD
    QFrame* advertPager;                // picADPage
    ControlArray<QToolButton> arrows;   // imgAD: 0 up, 1 down
    QLabel* advertPage;                 // labADPage

    // The tool bar.
    QFrame* bar;                        // picTools
    QFrame* rows;                       // picToolsFrame
    QLabel* domainCaption;              // Label19
    QLabel* domain;                     // labDomainName
    QLineEdit* domainBox;               // txtDomainName
    QPushButton* regDomain;
    QPushButton* testDomain;
    QPushButton* saveMirror;
    QPushButton* closeTeach;
    QPushButton* openTeach;
    QPushButton* suggest;
    QPushButton* quit;
    QPushButton* templates;
    QPushButton* music;
    QPushButton* viewSite;
    QPushButton* pictures;
    QPushButton* pictureEditor;
    QFrame* sideAdvertFrame2;           // Picture3
    WebView* sideAdvert2;               // webAD3
    QFrame* sideAdvertFrame1;           // Picture2
    WebView* sideAdvert1;               // webAD2

    // The address at the opening: with a registered sub-domain its whole
    // address in bold, the name box and the tutorial's close button hidden;
    // without one "www.", blanks under the name box, and the service domain.
    void showAddress(const QString& subDomain, const QString& serviceDomain);
    // The domain label as wide as its address, the row's buttons out of its
    // way; an address too long for the row shortened in its middle, the tip
    // holding all of it. A text other than the one shown is a new address
    // (the registration writes it from its own window).
    void fitDomainRow();
    // The resize: what it measures of the bar, and what it sets.
    void measure(BuilderLayoutInput& in) const;
    void apply(const BuilderLayout& out);

    // The strip's page and arrows as `strip` has them.
    void showAdvert(const AdvertStrip& strip);

private:
    QString m_domainText;
    QString m_domainShown;
};
