// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/solver_job.h"

#include <chrono>

#include "solve/rule_machine.h"

// Runs one search at a time on a worker thread and hands its result to the editor's thread. The
// worker leaves the result in found_ and sets done_ under the mutex; update() then moves it to
// solution_, joins the worker and sets the verdict. Destruction stops the search first, since a
// std::thread still joinable when destroyed ends the program.
SolverJob::~SolverJob() { stop(); }

void SolverJob::start(const std::string& levelBytes, int frameBudget) {
    // With the old worker joined, the fields below can be reset without the lock.
    stop();
    levelBytes_ = levelBytes;
    progress_.framesRun = 0;
    progress_.stages = 0;
    progress_.stop = false;
    done_ = false;
    state_ = SolverState::Running;
    worker_ = std::thread([this, frameBudget] { search(frameBudget); });
}

// The machine is made on this thread: it installs its own clock and keyboard here
// and leaves the window's thread alone.
void SolverJob::search(int frameBudget) {
    Solution solution;
    {
        RuleMachine machine;
        machine.useLevel(levelBytes_);
        SearchOptions options;
        options.frameBudget = frameBudget;
        options.progress = &progress_;
        solution = solveLevel(machine, 1, options);
    }
    std::lock_guard lock(mutex_);
    found_ = std::move(solution);
    done_ = true;
    ended_.notify_all();
}

void SolverJob::finish() {
    if (worker_.joinable()) worker_.join();
}

void SolverJob::stop() {
    if (!worker_.joinable()) return;
    progress_.stop = true;
    finish();
    // A result that update() has not yet taken is dropped here and counts as stopped.
    if (state_ == SolverState::Running) state_ = SolverState::Stopped;
}

void SolverJob::reset() {
    stop();
    state_ = SolverState::Idle;
    solution_ = Solution{};
}

bool SolverJob::update() {
    if (state_ != SolverState::Running) return false;
    {
        std::lock_guard lock(mutex_);
        if (!done_) return false;
        solution_ = std::move(found_);
    }
    finish();
    state_ = solution_.found ? SolverState::Found : SolverState::NotFound;
    return true;
}

void SolverJob::waitForNews(int ms) {
    if (state_ != SolverState::Running || ms <= 0) return;
    std::unique_lock lock(mutex_);
    // The condition also covers a search that ended before the wait began; the result still has to
    // be taken by update().
    ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; });
}
