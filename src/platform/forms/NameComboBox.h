#pragma once
// A drop-down list of names the member typed (goods categories, say). Qt
// opens a combo box's list as wide as its longest entry, up to the whole
// screen; this one opens it at most a few times as wide as the box, where
// a long name shows its beginning and whole in its tip.
#include <QComboBox>

class NameComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NameComboBox(QWidget* parent = nullptr);

    // The widest the open list gets, in pixels: the box's own width or
    // kListWidth, whichever is larger.
    int listWidthLimit() const;
    static constexpr int kListWidth = 360;

    void showPopup() override;
};
