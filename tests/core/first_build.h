#pragma once
#include <latch>
#include <thread>
#include <vector>

// Runs fn(threadIndex) on several threads released at the same moment, so
// that they race for the first build of a lazily built table.
template <class Fn>
void runTogether(int threads, Fn fn) {
    std::latch start(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            start.arrive_and_wait();
            fn(t);
        });
    }
    for (std::thread& th : pool) th.join();
}
