#include "core/job_system.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <utility>

namespace dv {

namespace {

// The pool the current thread works for; empty on every thread that is not a
// worker. parallelFor reads it so that a job never waits on its own pool.
thread_local const JobSystem* currentPool = nullptr;

}

JobSystem::JobSystem() {
    workers.reserve(workerCount);
    try {
        for (int i = 0; i < workerCount; ++i) workers.emplace_back([this] { workerLoop(); });
    } catch (...) {
        stop();
        throw;
    }
}

JobSystem::~JobSystem() { stop(); }

void JobSystem::workerLoop() {
    currentPool = this;
    for (;;) {
        std::packaged_task<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // A throwing job stores its exception in its future.
        job();
    }
    currentPool = nullptr;
}

std::future<void> JobSystem::submit(std::function<void()> job) {
    if (!job) throw std::invalid_argument("empty job");
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    const bool runHere = runsInline();
    {
        std::lock_guard lock(mutex);
        if (stopping) throw std::runtime_error("job system is stopping");
        if (!runHere) queue.push_back(std::move(task));
    }
    if (runHere) {
        task();
    } else {
        wake.notify_one();
    }
    return done;
}

void JobSystem::parallelFor(int count, const std::function<void(int)>& body) {
    if (count <= 1 || currentPool == this || runsInline()) {
        for (int i = 0; i < count; ++i) body(i);
        return;
    }
    // The caller and its partners take indices from one counter until it runs
    // out, so a slow index holds up no one else.
    std::atomic<int> next = 0;
    auto share = [&next, count, &body] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) body(i);
    };
    std::exception_ptr failure;
    std::vector<std::future<void>> partners;
    int partnerCount = std::min(count - 1, workerCount);
    bool submitted = true;
    for (int k = 0; k < partnerCount; ++k) {
        try {
            partners.push_back(submit(share));
        } catch (...) {
            failure = std::current_exception();
            submitted = false;
            break;
        }
    }
    if (submitted) {
        try {
            share();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Every partner is waited for, even after a failure: they use this frame.
    for (std::future<void>& f : partners) {
        try {
            f.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void JobSystem::stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
}

}
