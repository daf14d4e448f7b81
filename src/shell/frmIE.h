#pragma once
// The page window: shows a local page file or an address handed over in
// DialogArgs item 0, under the caption in item 1 ("预览" when empty).
#include "shell/WebPageForm.h"

class frmIE : public WebPageForm {
    Q_OBJECT
public:
    frmIE();
    static inline const QString kDefaultTitle = QStringLiteral("预览");
    void Form_Load() override;
    void Form_Resize() override;
};
