#pragma once
// The runtime's tabbed control: tabs counted from 0, each with a page that
// holds the tab's controls. Selecting a tab, by the member or by code, fires
// Click with the tab that was selected before and the one now selected, after
// the page has changed; a window may select another tab from its handler
// (which fires Click again). A guard set with setBeforeClick can refuse a
// change before it happens: the tab and its page then stay as they were.
#include <QTabWidget>

#include <functional>

class TabStrip : public QTabWidget {
    Q_OBJECT
public:
    TabStrip(QWidget* parent, const char* name = nullptr);

    // Adds a tab with an empty page at the end and returns the page.
    QWidget* addTab(const QString& caption);
    int Tabs() const { return count(); }
    // The selected tab, from 0 (the runtime's Tab and SelectedItem index).
    int Tab() const { return currentIndex(); }
    void setTab(int index);
    int SelectedItem() const { return Tab(); }
    void setSelectedItem(int index) { setTab(index); }
    QString TabCaption(int index) const { return tabText(index); }
    void setTabCaption(int index, const QString& caption) { setTabText(index, caption); }
    QWidget* page(int index) const { return widget(index); }

    // Returns false to keep the current tab (previous, chosen).
    using Guard = std::function<bool(int previousTab, int chosenTab)>;
    void setBeforeClick(Guard guard) { m_guard = std::move(guard); }

Q_SIGNALS:
    void Click(int previousTab, int chosenTab);

private:
    void onCurrentChanged(int index);

    Guard m_guard;
    int m_current = -1;
    bool m_reverting = false;
};
