#pragma once
// The explorer: random days of the demo users through the running program (pelksim in the
// process and the real main window, driven by the day suites' hands), with the checks of what
// must always hold run after every step. A day is a script, one step a line; the same script
// replays the same day.

#include <cstdint>
#include <string>
#include <vector>

namespace explorer {

// What one run of a day in this process does.
struct DayOptions {
    // Generate: seeded random steps until the steps or the seconds are used up, each written
    // to `script` as it is taken. Replay: the lines of `replay`, none generated.
    std::string replay;
    std::string script;
    std::string report;
    uint64_t seed = 1;
    int steps = 400;
    int seconds = 240;
    // A replay ends at the first fault of this check (empty: it runs to its end), of this
    // signature when one is given.
    std::string expect;
    std::string signature;
};

// A fault a check found: the check's name, the step (1 the first) and its line, what it saw.
struct Fault {
    std::string check;
    int step = 0;
    std::string line;
    std::string message;
};

// The fault's text less what changes from one day to the next (numbers, times): finds of the
// same fault share it.
std::string Signature(const std::string& check, const std::string& message);

// Runs one day in this process (the QApplication is up). Writes the report: a line
// "FAULT <check>\t<step>\t<line>\t<message>" for each fault found the first time, "KIND <kind>"
// and "WINDOW <form>" for what the day reached, and "END <steps> <milliseconds>" last.
// Returns the faults.
std::vector<Fault> RunDay(const DayOptions& options);

// The test framework's failures during the day (the hands' own checks after each of their
// actions), taken by the day's checks.
std::vector<std::string>& CapturedFailures();

}  // namespace explorer
