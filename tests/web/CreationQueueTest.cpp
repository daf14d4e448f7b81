/*
 * Checks a queue that runs jobs on behalf of QObject owners, a limited number each turn. The first
 * and last tests call tick() themselves to fix what one turn does; the middle one lets the event
 * loop turn the queue. Owners are held by the tests, so they decide when one goes away.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <vector>

#include "platform/web/CreationQueue.h"

namespace {

TEST(CreationQueueTest, RunsAFewJobsEachTurnInOrderAndDropsThoseOfGoneOwners)
{
    CreationQueue queue(2, 1000);
    std::vector<std::unique_ptr<QObject>> owners;
    std::vector<int> ran;
    for (int i = 0; i < 6; ++i) {
        owners.push_back(std::make_unique<QObject>());
        queue.enqueue(owners.back().get(), [&ran, i] { ran.push_back(i); });
    }
    // A second request for the same owner keeps its first place.
    queue.enqueue(owners[0].get(), [&ran] { ran.push_back(100); });
    EXPECT_EQ(queue.pending(), 6);

    owners[1].reset();                 // gone before its turn
    queue.remove(owners[3].get());     // done some other way
    EXPECT_FALSE(queue.contains(owners[3].get()));

    queue.tick();
    EXPECT_EQ(ran, (std::vector<int>{0, 2}));  // the gone owner's job took no share
    // Job 3 was removed, so this turn takes 4 and 5. The 100 of the repeated request does not
    // appear in any turn.
    queue.tick();
    EXPECT_EQ(ran, (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(queue.pending(), 0);
    queue.tick();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(CreationQueueTest, TheEventLoopDrainsItAtMostAShareEachTurn)
{
    CreationQueue queue(3, 1000);
    std::vector<std::unique_ptr<QObject>> owners;
    int ran = 0;
    for (int i = 0; i < 10; ++i) {
        owners.push_back(std::make_unique<QObject>());
        queue.enqueue(owners.back().get(), [&] { ++ran; });
    }
    EXPECT_EQ(ran, 0);  // nothing before the loop turns
    QElapsedTimer t;
    t.start();
    int before = 0, turns = 0;
    // The five-second limit ends the loop if the queue stalls, and the count below then fails.
    while (ran < 10 && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        EXPECT_LE(ran - before, 3) << "turn " << turns;
        // Counts only turns that ran something: ten jobs go as 3, 3, 3 and 1, which makes four.
        turns += ran > before;
        before = ran;
    }
    EXPECT_EQ(ran, 10);
    EXPECT_EQ(turns, 4);
}

TEST(CreationQueueTest, ATurnWithoutBudgetLeftRunsOneJob)
{
    // The share would allow three jobs, but the time budget is zero. One job still runs each turn,
    // so the queue keeps moving.
    CreationQueue queue(3, 0);
    QObject a, b;
    int ran = 0;
    queue.enqueue(&a, [&] { ++ran; });
    queue.enqueue(&b, [&] { ++ran; });
    queue.tick();
    EXPECT_EQ(ran, 1);
    queue.tick();
    EXPECT_EQ(ran, 2);
}

}  // namespace
