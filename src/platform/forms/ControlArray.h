#pragma once
// A control array: widgets of one kind that share a name and one set of event
// handlers, told apart by an index. Elements can be loaded and unloaded at run
// time; each element's objectName is "name(index)" so that tests and other
// windows find it with findChild or Forms::find.
//
//   ControlArray<ClickLabel> labTB{"labTB", this};
//   labTB.onLoad([this](ClickLabel* w, int i) {
//       connect(w, &ClickLabel::clicked, this, [this, i] { labTB_Click(i); });
//   });
//   labTB.load(0)->setText("...");
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

template <class W>
class ControlArray {
public:
    using Factory = std::function<W*(QWidget* parent)>;
    using Hook = std::function<void(W* element, int index)>;

    ControlArray(QString name, QWidget* parent, Factory make = nullptr)
        : m_name(std::move(name)), m_parent(parent), m_make(std::move(make))
    {
    }

    static QString elementName(const QString& name, int index)
    {
        return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
    }

    // Runs for every element already loaded and every one loaded later.
    void onLoad(Hook hook)
    {
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value())
                hook(it.value(), it.key());
        m_hooks.push_back(std::move(hook));
    }

    // The element at index, created when it is not loaded yet.
    W* load(int index)
    {
        if (W* w = at(index))
            return w;
        W* w = m_make ? m_make(m_parent) : new W(m_parent);
        w->setObjectName(elementName(m_name, index));
        m_items.insert(index, w);
        for (const Hook& h : m_hooks)
            h(w, index);
        return w;
    }

    void unload(int index)
    {
        if (QPointer<W> w = m_items.take(index))
            w->deleteLater();
    }

    W* at(int index) const { return m_items.value(index).data(); }
    W* operator[](int index) const { return at(index); }
    bool contains(int index) const { return at(index) != nullptr; }
    QList<int> indices() const
    {
        QList<int> out;
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value())
                out << it.key();
        return out;
    }
    int count() const { return int(indices().size()); }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QWidget* m_parent;
    Factory m_make;
    QMap<int, QPointer<W>> m_items;
    std::vector<Hook> m_hooks;
};
