// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level solver on a thread of its own, with a rule machine of its own, so the
// editor goes on drawing and taking input while it searches.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "levelcheck/level_report.h"
#include "solve/search.h"

enum class SolverState { Idle, Running, Found, NotFound, Stopped };

class SolverJob {
public:
    SolverJob() = default;
    ~SolverJob();
    SolverJob(const SolverJob&) = delete;
    SolverJob& operator=(const SolverJob&) = delete;

    // Searches the level (its bytes as the game reads them) for a win within
    // frameBudget frames.
    void start(const std::string& levelBytes, int frameBudget);
    // Asks a running search to give up and waits until it has.
    void stop();
    // Stops it and forgets its verdict.
    void reset();
    // Takes the news of the search; true when its state changed since the last call.
    bool update();
    // Waits up to ms real milliseconds for the search to end.
    void waitForNews(int ms);

    SolverState state() const { return state_; }
    const Solution& solution() const { return solution_; }
    std::uint64_t framesRun() const { return progress_.framesRun.load(std::memory_order_relaxed); }
    std::uint64_t stages() const { return progress_.stages.load(std::memory_order_relaxed); }

private:
    void search(int frameBudget);
    void finish();

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;  // guarded by mutex_
    Solution found_;     // guarded by mutex_
    SearchProgress progress_;
    SolverState state_ = SolverState::Idle;  // the editor's thread only
    Solution solution_;
    std::string levelBytes_;
};
