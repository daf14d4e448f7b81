#pragma once
#include <QPushButton>

// A button whose clicks are counted, in a shown window.
struct ClickTarget {
    QPushButton button{"OK"};
    int clicks = 0;
    ClickTarget()
    {
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
        button.show();
    }
};
