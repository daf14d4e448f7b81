/*
 * Keeps a process-wide list of parsed service descriptions, so that the same bytes from the same
 * address are parsed once. ReadDescription searches the list, parses on a miss and puts the result
 * in front. keptLock() guards the list, while each description's own m_lock guards its document
 * and the operations read from it.
 */
#include "platform/soap/KeptDescriptions.h"

#include <QList>

namespace Soap {

namespace {

struct Kept {
    QString url;
    QByteArray xml;
    std::shared_ptr<KeptDescription> description;
};

std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

// The most recently used first.
QList<Kept>& kept()
{
    static QList<Kept> list;
    return list;
}

// Call with keptLock() held; the index is good only until the lock is released.
qsizetype indexOf(const QString& url)
{
    for (qsizetype i = 0; i < kept().size(); ++i)
        if (kept().at(i).url == url)
            return i;
    return -1;
}

}  // namespace

DescriptionDocument::Lookup KeptDescription::operation(const QString& name, Operation& out, QString& reason)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_operations.constFind(name);
    // Missing and unusable names are stored too, with their reason, so asking again repeats the
    // answer without another search.
    if (it == m_operations.constEnd()) {
        Found found;
        found.lookup = m_document.operation(name, found.operation, found.reason);
        it = m_operations.insert(name, std::move(found));
    }
    if (it->lookup == DescriptionDocument::Lookup::Found)
        out = it->operation;
    reason = it->reason;
    return it->lookup;
}

bool KeptDescription::all(Description& out, QString& reason)
{
    // Reading operations moves lookup state inside the document, so this takes the same lock as
    // operation().
    std::lock_guard<std::mutex> hold(m_lock);
    return m_document.all(out, reason);
}

std::shared_ptr<KeptDescription> ReadDescription(const QString& url, const QByteArray& xml, QString& reason)
{
    {
        std::lock_guard<std::mutex> hold(keptLock());
        if (const qsizetype i = indexOf(url); i >= 0) {
            if (kept().at(i).xml == xml) {
                kept().move(i, 0);
                return kept().first().description;
            }
            kept().removeAt(i);  // the service describes itself otherwise now
        }
    }
    // Read outside the lock: calls to other addresses do not wait for it.
    auto description = std::make_shared<KeptDescription>();
    if (!description->m_document.load(xml, reason))
        return nullptr;
    description->m_endpoint = description->m_document.endpoint();
    description->m_targetNamespace = description->m_document.targetNamespace();
    if (xml.size() <= kMaxKeptDescriptionBytes) {
        std::lock_guard<std::mutex> hold(keptLock());
        // Another thread may have stored this address during the parse, so look again: an address
        // has at most one entry.
        if (const qsizetype i = indexOf(url); i >= 0)
            kept().removeAt(i);
        kept().prepend({url, xml, description});
        while (kept().size() > kKeptDescriptions)
            kept().removeLast();
    }
    return description;
}

}  // namespace Soap
