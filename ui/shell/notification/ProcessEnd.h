#pragma once
// The end of the process, which waits for the session's log-off to leave. GUI thread only.

#include <functional>

namespace mdlMainGenericCode {

// The end of the process: the trade caches' writers flushed, the log-off given at most 2 s to
// leave, then exit code 0.
void EndProcess();
// Tests replace the end of the process and the check that the log-off has left.
void SetEndProcessHook(std::function<void()> hook);
void SetLogoffLeftCheck(std::function<bool()> check);
// Waits with the event loop running until the log-off has left or the time is up.
void WaitForLogoffToLeave(int maxMs = 2000);

}  // namespace mdlMainGenericCode
