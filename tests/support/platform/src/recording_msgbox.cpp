/*
 * Installs two hooks that share one state: Show serves boxes whose asker waits for a button, Hold
 * serves questions whose asker goes on at once. The test scripts both through answer, which runs a
 * held question or queues the button for later. One mutex guards the lists, and one condition
 * variable reports changes to waiting workers and to the test's own waits. Answers run outside the
 * lock.
 */
#include "pelk/testsupport/recording_msgbox.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace pelk::testing {
namespace {

constexpr auto kWorkerAnswerWait = std::chrono::seconds(5);

}  // namespace

// Shared with the installed hook, which a worker may still be running when the object ends.
struct RecordingMessageBoxHook::Shared {
    mutable std::mutex mutex;
    // Waiters look for different things (a box, a question, an answer, the end), so changes are
    // announced with notify_all and each waiter tests its own condition.
    mutable std::condition_variable changed;
    std::vector<platform::MessageBoxRequest> boxes;
    std::deque<int> answers;
    struct Question {
        platform::MessageBoxRequest request;
        platform::MessageBoxAnswer answer;
    };
    std::deque<Question> questions;
    std::thread::id installer;
    // Set by the destructor to release workers still waiting in Show.
    bool closed = false;

    int Show(const platform::MessageBoxRequest& request) {
        std::unique_lock lock(mutex);
        // Recorded before anything else, so OK-only and unscripted boxes count too, and a test can
        // see a question while its worker still waits.
        boxes.push_back(request);
        changed.notify_all();
        if (platform::IsOkOnly(request.flags)) {
            return platform::IDOK;
        }
        // The installing thread is normally the one that scripts answers, so waiting on it would
        // only delay the failure. Any other thread waits with the mutex released, which lets
        // answer get in.
        if (request.thread != installer) {
            changed.wait_for(lock, kWorkerAnswerWait, [&] { return closed || !answers.empty(); });
        }
        // Reached with no answer on the installing thread, after a time-out, or when the hook
        // closed. The lock is dropped before the failure is reported.
        if (answers.empty()) {
            lock.unlock();
            ADD_FAILURE() << "unscripted question \"" << request.text << "\" (caption \""
                          << request.caption << "\")";
            return platform::DefaultButton(request.flags);
        }
        const int button = answers.front();
        answers.pop_front();
        return button;
    }

    void Hold(const platform::MessageBoxRequest& request, platform::MessageBoxAnswer answer) {
        const std::lock_guard lock(mutex);
        boxes.push_back(request);
        // Queued answers are not looked at here. After answer(IDYES) with nothing held, a question
        // arriving now stays pending until deliverQuestions pairs the two.
        questions.push_back({request, std::move(answer)});
        changed.notify_all();
    }
};

RecordingMessageBoxHook::RecordingMessageBoxHook() : shared_(std::make_shared<Shared>()) {
    shared_->installer = std::this_thread::get_id();
    previous_ = platform::ExchangeMessageBoxHook(
        [shared = shared_](const platform::MessageBoxRequest& request) {
            return shared->Show(request);
        });
    previousQuestion_ = platform::ExchangeQuestionHook(
        [shared = shared_](const platform::MessageBoxRequest& request,
                           platform::MessageBoxAnswer answer) {
            shared->Hold(request, std::move(answer));
        });
}

RecordingMessageBoxHook::~RecordingMessageBoxHook() {
    // Both hooks go back before closed is set, so new boxes go to the previous hooks and only
    // calls already under way still use this state.
    platform::SetMessageBoxHook(std::move(previous_));
    platform::ExchangeQuestionHook(std::move(previousQuestion_));
    const std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    // Questions left over are reported, but their answers are not run.
    for (const auto& q : shared_->questions) {
        ADD_FAILURE() << "unanswered question \"" << q.request.text << "\" (caption \""
                      << q.request.caption << "\")";
    }
    shared_->changed.notify_all();
}

void RecordingMessageBoxHook::answer(int button) {
    platform::MessageBoxAnswer run;
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->questions.empty()) {
            shared_->answers.push_back(button);
            shared_->changed.notify_all();
            return;
        }
        // Moved out under the lock and run after it. An answer may raise another box, and that
        // would need this same mutex.
        run = std::move(shared_->questions.front().answer);
        shared_->questions.pop_front();
    }
    if (run) {
        run(button);
    }
}

void RecordingMessageBoxHook::deliverQuestions() {
    for (;;) {
        platform::MessageBoxAnswer run;
        int button = 0;
        {
            const std::lock_guard lock(shared_->mutex);
            // Checked afresh each round, since the answer just run may have raised or answered
            // questions. Three questions and two queued answers leave one question held.
            if (shared_->questions.empty() || shared_->answers.empty()) {
                return;
            }
            run = std::move(shared_->questions.front().answer);
            shared_->questions.pop_front();
            button = shared_->answers.front();
            shared_->answers.pop_front();
        }
        if (run) {
            run(button);
        }
    }
}

size_t RecordingMessageBoxHook::pendingQuestions() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->questions.size();
}

bool RecordingMessageBoxHook::waitForQuestions(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    // Counts only questions still held, so answered ones drop out. The result is false if fewer
    // than n are held when the time runs out.
    return shared_->changed.wait_for(lock, timeout, [&] { return shared_->questions.size() >= n; });
}

std::vector<platform::MessageBoxRequest> RecordingMessageBoxHook::boxes() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->boxes;
}

size_t RecordingMessageBoxHook::count() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->boxes.size();
}

bool RecordingMessageBoxHook::waitForCount(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    // Recorded boxes are not removed, so n counts from the hook's installation, not from this
    // call.
    return shared_->changed.wait_for(lock, timeout, [&] { return shared_->boxes.size() >= n; });
}

}  // namespace pelk::testing
