#pragma once
// A message-box hook for tests: installed for the life of the object (the previous hook comes
// back on destruction), it records every box from any thread and answers questions from a
// script. OK-only boxes need no script and never block. A question with no scripted answer fails
// the test and gets its default button: at once on the thread that installed the hook, after up
// to 5 s on any other thread (which waits, as a worker behind the real hook does, so a test may
// script the answer after the question was raised).
//
// Questions asked without waiting (AskMessageBox) are recorded and held: the asker returns at
// once, and the test answers them on its own thread, which stands for the GUI thread. One still
// unanswered when the hook ends fails the test.

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "pelk/platform/msgbox.h"

namespace pelk::testing {

class RecordingMessageBoxHook {
public:
    RecordingMessageBoxHook();
    ~RecordingMessageBoxHook();
    RecordingMessageBoxHook(const RecordingMessageBoxHook&) = delete;
    RecordingMessageBoxHook& operator=(const RecordingMessageBoxHook&) = delete;

    // Answers the oldest held question (its answer runs here, on the caller's thread), or, when
    // none is held, queues the answer (IDYES, IDNO, ...) for the next question.
    void answer(int button);
    // Runs every held question that a queued answer can take, oldest first.
    void deliverQuestions();
    size_t pendingQuestions() const;
    bool waitForQuestions(size_t n,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    std::vector<platform::MessageBoxRequest> boxes() const;
    size_t count() const;
    // Waits until at least n boxes were recorded; false on time-out.
    bool waitForCount(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    platform::MessageBoxHook previous_;
    platform::QuestionHook previousQuestion_;
};

}  // namespace pelk::testing
