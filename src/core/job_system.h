#pragma once
// The game's only thread pool: two workers that run jobs first in, first out.
// The world step hands it the pedestrian update, the ragdoll step its bodies.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace dv {

class JobSystem {
public:
    // Fixed, whatever the machine: the work is split the same way everywhere.
    static constexpr int workerCount = 2;

    // Starts both workers; a thread the system refuses fails the construction
    // after the workers already started are joined.
    JobSystem();
    // Finishes every queued job, then joins the workers.
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // Queues a job. Its exception, if any, is rethrown by the returned future.
    // Throws std::invalid_argument "empty job" for an empty callable and
    // std::runtime_error "job system is stopping" once stop has begun.
    std::future<void> submit(std::function<void()> job);

    // Runs body(0) .. body(count - 1), each exactly once, shared between the
    // caller and up to two partner jobs; returns when all are done and then
    // rethrows the first exception met. Runs serially in index order when
    // count <= 1 or when called from one of this pool's workers, so a job
    // never waits on its own pool.
    void parallelFor(int count, const std::function<void(int)>& body);

    // Refuses new jobs, lets the workers drain the queue and joins them.
    // Never called from a worker.
    void stop();

    // With run-inline on, submit runs the job at once on the calling thread
    // (its exception still goes into the returned future) and parallelFor runs
    // its indices in order there: the threaded result can be checked against
    // a single thread's. Changed only while no job of this pool runs.
    void setRunInline(bool on) { runInline.store(on, std::memory_order_relaxed); }
    bool runsInline() const { return runInline.load(std::memory_order_relaxed); }

private:
    void workerLoop();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::packaged_task<void()>> queue;
    std::vector<std::thread> workers;
    bool stopping = false;
    std::atomic<bool> runInline = false;
};

}
