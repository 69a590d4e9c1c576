/*
 * Stands in for the platform's message box during a test: requests are recorded, and questions are
 * answered from a queue that the test fills with answer(). The installed hook and the object hold
 * the same state, in which one mutex guards the boxes and answers and one condition variable wakes
 * both a waiting worker and waitForCount. Create the object on the test's own thread, because
 * questions from that thread are never waited for.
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
    mutable std::condition_variable changed;
    std::vector<platform::MessageBoxRequest> boxes;
    std::deque<int> answers;
    std::thread::id installer;
    bool closed = false;

    int Show(const platform::MessageBoxRequest& request) {
        std::unique_lock lock(mutex);
        boxes.push_back(request);
        changed.notify_all();
        // An OK-only box takes nothing from the queue, so a notice shown before a question does
        // not use up the question's answer.
        if (platform::IsOkOnly(request.flags)) {
            return platform::IDOK;
        }
        // The installing thread is blocked in this very call and could not script an answer
        // meanwhile, so only other threads wait. They stop at the first answer, when the object
        // closes, or after five seconds.
        if (request.thread != installer) {
            changed.wait_for(lock, kWorkerAnswerWait, [&] { return closed || !answers.empty(); });
        }
        if (answers.empty()) {
            // The failure is reported without the mutex, so other threads can go on recording and
            // answering.
            lock.unlock();
            ADD_FAILURE() << "unscripted question \"" << request.text << "\" (caption \""
                          << request.caption << "\")";
            return platform::DefaultButton(request.flags);
        }
        const int button = answers.front();
        answers.pop_front();
        return button;
    }
};

RecordingMessageBoxHook::RecordingMessageBoxHook() : shared_(std::make_shared<Shared>()) {
    // Set before the hook goes in, so a request from another thread cannot find the installer
    // unset.
    shared_->installer = std::this_thread::get_id();
    previous_ = platform::ExchangeMessageBoxHook(
        [shared = shared_](const platform::MessageBoxRequest& request) {
            return shared->Show(request);
        });
}

RecordingMessageBoxHook::~RecordingMessageBoxHook() {
    // The earlier hook returns first, so new boxes go there; closing then releases a worker that
    // still waits in Show.
    platform::SetMessageBoxHook(std::move(previous_));
    const std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    shared_->changed.notify_all();
}

void RecordingMessageBoxHook::answer(int button) {
    const std::lock_guard lock(shared_->mutex);
    shared_->answers.push_back(button);
    shared_->changed.notify_all();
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
    // True at once when n boxes are already recorded, false when the timeout passes with fewer.
    return shared_->changed.wait_for(lock, timeout, [&] { return shared_->boxes.size() >= n; });
}

}  // namespace pelk::testing
