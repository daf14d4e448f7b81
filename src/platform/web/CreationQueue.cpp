/*
 * Holds at most one waiting job per owner and runs them first in, first out from a timer that is
 * active only while jobs wait.
 */
#include "platform/web/CreationQueue.h"

#include <QElapsedTimer>

#include <algorithm>

CreationQueue::CreationQueue(int perTurn, int budgetMs, QObject* parent)
    : QObject(parent), m_perTurn(std::max(perTurn, 1)), m_budgetMs(std::max(budgetMs, 0))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CreationQueue::tick);
}

void CreationQueue::enqueue(QObject* owner, std::function<void()> job)
{
    // A second job for the same owner is dropped and the first keeps its place.
    if (!owner || contains(owner))
        return;
    m_jobs.push_back({owner, std::move(job)});
    m_timer.start();
}

void CreationQueue::remove(QObject* owner)
{
    std::erase_if(m_jobs, [owner](const Job& j) { return j.owner == owner; });
    if (m_jobs.empty())
        m_timer.stop();
}

bool CreationQueue::contains(const QObject* owner) const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(), [owner](const Job& j) { return j.owner == owner; });
}

void CreationQueue::tick()
{
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    // The budget is checked between jobs, so a running job is never cut short.
    while (done < m_perTurn && !m_jobs.empty() && (done == 0 || clock.elapsed() < m_budgetMs)) {
        // Taken off the queue before it runs, so the job may call enqueue() or remove() for its
        // own owner.
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Only jobs that run count against the turn's share.
        if (!job.owner)
            continue;
        job.run();
        ++done;
    }
    if (m_jobs.empty())
        m_timer.stop();
}
