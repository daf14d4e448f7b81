#pragma once
// Work that is costly on the UI thread (making an engine view costs tens of
// milliseconds), spread over turns of the event loop: a zero-time timer runs
// at most perTurn() queued jobs each turn, and no further job once the turn
// has taken budgetMs(), so many views opened together never freeze the
// window. A job whose owner is gone is dropped.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

class CreationQueue : public QObject {
    Q_OBJECT
public:
    explicit CreationQueue(int perTurn, int budgetMs, QObject* parent = nullptr);

    // Runs `job` at a later turn unless `owner` has a job waiting already.
    void enqueue(QObject* owner, std::function<void()> job);
    // Forgets the job of `owner` (it was done some other way).
    void remove(QObject* owner);
    bool contains(const QObject* owner) const;
    int pending() const { return int(m_jobs.size()); }
    int perTurn() const { return m_perTurn; }
    int budgetMs() const { return m_budgetMs; }

    // The timer's handler: runs jobs in the order queued, at least one, up
    // to perTurn() and while the turn is within its budget.
    void tick();

private:
    struct Job {
        QPointer<QObject> owner;
        std::function<void()> run;
    };
    std::deque<Job> m_jobs;
    QTimer m_timer;
    int m_perTurn;
    int m_budgetMs;
};
