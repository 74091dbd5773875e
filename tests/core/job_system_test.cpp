/*
 * Exercises JobSystem through submit, parallelFor, stop and setRunInline, with each case building
 * its own JobSystem. submit returns a std::future<void> that carries a job's exception to whoever
 * calls get. parallelFor covers indices 0 to count-1 and rethrows only after the other indices are
 * done. A count of one, a parallelFor nested in a worker job, and inline mode all run serially on
 * the calling thread, which the cases check by comparing thread ids. stop drains the queue before
 * returning, and any submit after it throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/job_system.h"

using namespace dv;

namespace {

// Runs f and returns the what() text of an Exception it throws. An exception of another type
// escapes to the test, and a normal return yields a marker that no expected message matches.
template <class Exception, class F>
std::string messageOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}

TEST(JobSystem, ParallelForRunsEveryIndexExactlyOnce) {
    JobSystem jobs;
    for (int count : {0, 1, 2, 3, 10, 1000}) {
        // The extra slot past count catches any index at or beyond count. With count 0 the vector
        // still has that one slot and must stay at zero.
        std::vector<std::atomic<int>> runs(size_t(count) + 1);
        jobs.parallelFor(count, [&](int i) { runs[size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i) EXPECT_EQ(runs[size_t(i)].load(), 1) << "count " << count << " index " << i;
        EXPECT_EQ(runs[size_t(count)].load(), 0);
    }
}

TEST(JobSystem, ParallelForOfOneRunsOnTheCallingThread) {
    JobSystem jobs;
    std::thread::id ran;
    jobs.parallelFor(1, [&](int) { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(JobSystem, ParallelForFromAWorkerRunsSeriallyOnThatWorker) {
    JobSystem jobs;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread::id worker;
    // The outer job runs on a worker, and get() blocks the test thread until it and its nested
    // loop finish. order and threads are pushed without a lock, which holds only because every
    // index runs serially on that worker.
    jobs.submit([&] {
            worker = std::this_thread::get_id();
            jobs.parallelFor(6, [&](int i) {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }).get();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(worker, std::this_thread::get_id());
    for (std::thread::id t : threads) EXPECT_EQ(t, worker);
}

TEST(JobSystem, AThrowingJobReachesItsWaiterAndTheWorkersGoOn) {
    JobSystem jobs;
    std::future<void> failing = jobs.submit([] { throw std::runtime_error("tyre burst"); });
    EXPECT_EQ(messageOf<std::runtime_error>([&] { failing.get(); }), "tyre burst");
    std::atomic<int> after = 0;
    std::vector<std::future<void>> rest;
    for (int i = 0; i < 8; ++i) rest.push_back(jobs.submit([&] { after.fetch_add(1); }));
    for (std::future<void>& f : rest) f.get();
    EXPECT_EQ(after.load(), 8);
}

TEST(JobSystem, ParallelForFinishesTheOtherIndicesBeforeRethrowing) {
    JobSystem jobs;
    // Throwers at the first, a middle and the last index. Every other index must still run exactly
    // once, and the message that comes back names the thrower.
    for (int thrower : {0, 7, 199}) {
        std::vector<std::atomic<int>> runs(200);
        std::string message = messageOf<std::logic_error>([&] {
            jobs.parallelFor(200, [&](int i) {
                if (i == thrower) throw std::logic_error("index " + std::to_string(i));
                runs[size_t(i)].fetch_add(1);
            });
        });
        EXPECT_EQ(message, "index " + std::to_string(thrower));
        for (int i = 0; i < 200; ++i) EXPECT_EQ(runs[size_t(i)].load(), i == thrower ? 0 : 1) << i;
    }
}

TEST(JobSystem, RefusesEmptyJobsAndJobsAfterStop) {
    JobSystem jobs;
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { jobs.submit(std::function<void()>()); }), "empty job");
    jobs.stop();
    EXPECT_EQ(messageOf<std::runtime_error>([&] { jobs.submit([] {}); }), "job system is stopping");
}

TEST(JobSystem, StopRunsEveryJobQueuedBeforeIt) {
    std::atomic<int> done = 0;
    {
        JobSystem jobs;
        for (int i = 0; i < 64; ++i)
            jobs.submit([&] {
                std::this_thread::yield();
                done.fetch_add(1);
            });
        // The count is read right after stop returns and again after the destructor, so a queued
        // job can be neither lost nor run twice.
        jobs.stop();
        EXPECT_EQ(done.load(), 64);
    }
    EXPECT_EQ(done.load(), 64);
}

TEST(JobSystem, RunInlineRunsJobsAtOnceOnTheCaller) {
    JobSystem jobs;
    jobs.setRunInline(true);
    std::thread::id ran;
    std::future<void> done = jobs.submit([&] { ran = std::this_thread::get_id(); });
    // Already run before submit returned.
    EXPECT_EQ(ran, std::this_thread::get_id());
    // A zero-second wait_for polls the future without blocking.
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    std::future<void> failing = jobs.submit([] { throw std::runtime_error("flat tyre"); });
    EXPECT_EQ(messageOf<std::runtime_error>([&] { failing.get(); }), "flat tyre");
    std::vector<int> order;
    jobs.parallelFor(5, [&](int i) {
        EXPECT_EQ(std::this_thread::get_id(), ran);
        order.push_back(i);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // With inline mode off, the next job goes back to a worker thread.
    jobs.setRunInline(false);
    jobs.submit([&] { ran = std::this_thread::get_id(); }).get();
    EXPECT_NE(ran, std::this_thread::get_id());
}
