// pelk_explore: the explorer's driver.
//   --minutes M --seed S [--finds DIR] [--out DIR]  explores: days one after another, each in a
//       process of its own; a fault not among the finds is shrunk and written there as a find
//   --replay FILE [--expect CHECK]  replays a script in this process; exits 1 with the check's
//       name when a check fails (at the first fault of CHECK when given)
//   --shrink FILE --expect CHECK [--steps N] [--finds DIR]  shrinks a failing script (its
//       first N steps) into a find
// A replay and a shrink's every attempt run in a fresh process (a fresh root and pelksim), so
// that nothing of one attempt carries over to the next.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Explorer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using explorer::Fault;

struct Args {
    std::string mode;  // explore, day, replay, shrink
    double minutes = 5;
    uint64_t seed = 1;
    int steps = 0;
    int seconds = 240;
    std::string file;
    std::string expect;
    std::string signature;
    std::string fault;  // a shrink's fault: the first of the check whose text holds this
    std::string script;
    std::string report;
    std::string finds;
    std::string out;
};
Args& Given() {
    static Args args;
    return args;
}

// This program as it was started (a rebuild meanwhile leaves the running one deleted).
std::string& Self() {
    static std::string self = fs::read_symlink("/proc/self/exe").string();
    return self;
}

// ---- the child processes ----

// Starts this program with the arguments, its output into the log; 0 when it could not.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> all = {Self()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// The exit code of the process, or -signal, or nullopt when it outlived the deadline and was
// killed.
std::optional<int> Wait(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    if (pid == 0) {
        return 127;
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::optional<int> Run(const std::vector<std::string>& args, const std::string& log,
                       int timeoutSeconds) {
    return Wait(Spawn(args, log),
                std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds));
}

// Replays run side by side while shrinking.
size_t Jobs() {
    const char* jobs = std::getenv("PELK_EXPLORE_JOBS");
    const int n = jobs != nullptr ? std::atoi(jobs) : 4;
    return static_cast<size_t>(std::clamp(n, 1, 16));
}

std::vector<std::string> ScriptLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

void WriteLines(const std::string& file, const std::vector<std::string>& lines,
                const std::vector<std::string>& comments = {}) {
    std::ofstream out(file);
    for (const std::string& c : comments) {
        out << "# " << c << "\n";
    }
    for (const std::string& l : lines) {
        out << l << "\n";
    }
}

struct DayReport {
    std::vector<Fault> faults;
    std::set<std::string> kinds;
    std::set<std::string> windows;
    int steps = 0;
    long ms = 0;
    bool ended = false;
};

DayReport ReadReport(const std::string& file) {
    DayReport r;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("FAULT ", 0) == 0) {
            std::istringstream fields(line.substr(6));
            Fault f;
            std::string step;
            std::getline(fields, f.check, '\t');
            std::getline(fields, step, '\t');
            std::getline(fields, f.line, '\t');
            std::getline(fields, f.message);
            f.step = std::atoi(step.c_str());
            r.faults.push_back(f);
        } else if (line.rfind("KIND ", 0) == 0) {
            r.kinds.insert(line.substr(5));
        } else if (line.rfind("WINDOW ", 0) == 0) {
            r.windows.insert(line.substr(7));
        } else if (line.rfind("END ", 0) == 0) {
            std::istringstream fields(line.substr(4));
            fields >> r.steps >> r.ms;
            r.ended = true;
        }
    }
    return r;
}

// The scripts replayed, each in a fresh process, side by side: for each, whether the check
// fails (with the same signature, when one is given). Those after the first batch with a
// failing one are not tried.
std::vector<bool> FailEach(const std::vector<std::vector<std::string>>& scripts,
                           const std::string& check, const std::string& signature,
                           const std::string& work) {
    static int attempt = 0;
    std::vector<bool> fails(scripts.size(), false);
    for (size_t from = 0; from < scripts.size(); from += Jobs()) {
        std::vector<std::pair<pid_t, std::string>> running;
        size_t longest = 0;
        for (size_t i = from; i < std::min(scripts.size(), from + Jobs()); ++i) {
            const std::string base = work + "/attempt-" + std::to_string(++attempt);
            WriteLines(base + ".txt", scripts[i]);
            longest = std::max(longest, scripts[i].size());
            running.emplace_back(Spawn({"--day-replay", base + ".txt", "--expect", check,
                                        "--signature", signature, "--report", base + ".report"},
                                       base + ".log"),
                                 base);
        }
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::seconds(120 + static_cast<long>(longest) * 20);
        for (size_t k = 0; k < running.size(); ++k) {
            const std::optional<int> code = Wait(running[k].first, deadline);
            bool failed = false;
            if (!code) {
                failed = check == "gui-answers";
            } else if (*code < 0) {
                failed = check == "crash";
            } else {
                for (const Fault& f : ReadReport(running[k].second + ".report").faults) {
                    failed = failed || (f.check == check &&
                                        (signature.empty() ||
                                         explorer::Signature(f.check, f.message) == signature));
                }
            }
            fails[from + k] = failed;
        }
        // The first that fails is all a shrink needs.
        if (std::find(fails.begin(), fails.end(), true) != fails.end()) {
            break;
        }
    }
    return fails;
}

bool Fails(const std::vector<std::string>& lines, const std::string& check,
           const std::string& signature, const std::string& work) {
    return FailEach({lines}, check, signature, work).front();
}

// Delta debugging over the lines: the fewest that still fail the check. The complements of
// one granularity are tried side by side; the first that fails is kept.
std::vector<std::string> Shrink(std::vector<std::string> lines, const std::string& check,
                                const std::string& signature, const std::string& work,
                                std::chrono::steady_clock::time_point until) {
    size_t n = 2;
    while (lines.size() >= 2 && std::chrono::steady_clock::now() < until) {
        const size_t chunk = (lines.size() + n - 1) / n;
        std::vector<std::vector<std::string>> candidates;
        for (size_t i = 0; i < n && i * chunk < lines.size(); ++i) {
            std::vector<std::string> candidate(lines.begin(), lines.begin() + i * chunk);
            candidate.insert(candidate.end(),
                             lines.begin() + std::min(lines.size(), (i + 1) * chunk), lines.end());
            if (!candidate.empty()) {
                candidates.push_back(std::move(candidate));
            }
        }
        std::printf("  shrinking %s: %zu lines, %zu tries of %zu\n", check.c_str(), lines.size(),
                    candidates.size(), lines.size() - chunk);
        std::fflush(stdout);
        const std::vector<bool> fails = FailEach(candidates, check, signature, work);
        const auto first = std::find(fails.begin(), fails.end(), true);
        if (first != fails.end()) {
            lines = candidates[static_cast<size_t>(first - fails.begin())];
            n = std::max<size_t>(n - 1, 2);
            continue;
        }
        if (n >= lines.size()) {
            break;
        }
        n = std::min(lines.size(), n * 2);
    }
    return lines;
}

uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (const char c : text) {
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return h;
}

// The road of a step: its kind and what it works (the menu item, the key, the window's box),
// less the values it types or picks.
std::string Road(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    std::string first;
    std::string second;
    words >> verb >> first >> second;
    // The market's and the servers' events say which in their first two words.
    return verb == "sim" ? verb + " " + first + " " + second : verb + " " + first;
}

// A find of the folder: its signature, the road of its last step (the one that failed), and
// whether it waits, open, for its mend.
struct KnownFind {
    std::string path;
    std::string signature;
    std::string road;
    bool open = false;
};

std::vector<KnownFind> KnownFinds(const std::string& folder) {
    std::vector<KnownFind> known;
    if (folder.empty() || !fs::is_directory(folder)) {
        return known;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The signature is worked out again from the check and the fault, so that a find
        // written before a change of what a signature leaves out still counts.
        std::ifstream in(entry.path());
        std::string check;
        KnownFind find;
        find.path = entry.path().string();
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("# check: ", 0) == 0) {
                check = line.substr(9);
            } else if (line.rfind("# fault: ", 0) == 0) {
                find.signature = explorer::Signature(check, line.substr(9));
            } else if (line.rfind("# open:", 0) == 0) {
                find.open = true;
            } else if (!line.empty() && line[0] != '#') {
                find.road = Road(line);
            }
        }
        if (!find.signature.empty()) {
            known.push_back(find);
        }
    }
    return known;
}

// Whether this process runs its days on a desktop with a window manager, and its screen.
std::string DesktopOfRun() {
    const char* desktop = std::getenv("PELK_TEST_DESKTOP");
    if (desktop == nullptr || std::string(desktop) != "openbox") {
        return {};
    }
    const char* screen = std::getenv("PELK_TEST_SCREEN");
    return std::string("openbox ") + (screen != nullptr ? screen : "1366x768");
}

// A fault shrunk and written into the folder of finds; the file's path.
std::string WriteFind(const Fault& fault, const std::vector<std::string>& prefix,
                      const std::string& found, const std::string& folder, const std::string& work,
                      double shrinkMinutes) {
    const std::string signature = explorer::Signature(fault.check, fault.message);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::seconds(static_cast<long>(shrinkMinutes * 60));
    std::vector<std::string> lines = prefix;
    std::string note = "shrunk from " + std::to_string(prefix.size());
    if (shrinkMinutes <= 0) {
        note = "not shrunk: the run's time for shrinking was up";
    } else if (!Fails(lines, fault.check, signature, work)) {
        // Not a find: a script that passes would test nothing.
        return {};
    } else {
        lines = Shrink(lines, fault.check, signature, work, until);
        note += " to " + std::to_string(lines.size()) + " steps";
    }
    // A fault met again on a new road, its first road mended, takes a name of its own.
    fs::create_directories(folder);
    std::string path;
    for (int n = 0; path.empty() || fs::exists(path); ++n) {
        const std::string key =
            n == 0 ? signature : signature + "\n" + Road(fault.line) + std::to_string(n);
        char name[16];
        std::snprintf(name, sizeof name, "%08x", Hash(key));
        path = folder + "/" + fault.check + "-" + std::string(name).substr(0, 8) + ".txt";
    }
    std::vector<std::string> comments = {"check: " + fault.check, "signature: " + signature,
                                         "fault: " + fault.message,
                                         "found: " + found + "; " + note};
    // Replayed as it was found: its test starts the same desktop.
    if (const std::string desktop = DesktopOfRun(); !desktop.empty()) {
        comments.push_back("desktop: " + desktop);
    }
    WriteLines(path, lines, comments);
    return path;
}

int Explore(const Args& args) {
    const std::string out =
        args.out.empty() ? "/tmp/pelk-explore-" + std::to_string(getpid()) : args.out;
    fs::create_directories(out);
    const std::vector<KnownFind> known = KnownFinds(args.finds);
    std::set<std::string> seen;
    std::set<std::string> pendingSignatures;
    std::set<std::string> kinds;
    std::set<std::string> windows;
    std::vector<std::string> newFinds;
    std::vector<std::string> knownFound;
    struct Pending {
        Fault fault;
        std::vector<std::string> prefix;
        std::string found;
        // The mended finds of the same fault: replayed before this one counts as new.
        std::vector<std::string> mended;
    };
    std::vector<Pending> pending;
    std::vector<std::string> unrepeated;
    int steps = 0;
    long dayMs = 0;
    std::printf("explorer: seed %llu, %.1f minutes, days in %s\n",
                static_cast<unsigned long long>(args.seed), args.minutes, out.c_str());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(static_cast<long>(args.minutes * 60));
    for (int k = 0;; ++k) {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left < 30) {
            break;
        }
        const int seconds = static_cast<int>(std::min<long>(args.seconds, left - 10));
        const uint64_t daySeed = args.seed * 1000003ull + static_cast<uint64_t>(k);
        const std::string base = out + "/day-" + std::to_string(k);
        const std::optional<int> code =
            Run({"--day", "--seed", std::to_string(daySeed), "--seconds", std::to_string(seconds),
                 "--script", base + ".txt", "--report", base + ".report"},
                base + ".log", seconds + 180);
        DayReport day = ReadReport(base + ".report");
        const std::vector<std::string> script = ScriptLines(base + ".txt");
        if (code && *code == 127 && script.empty()) {
            std::printf("explorer: the day could not start (see %s.log)\n", base.c_str());
            return 2;
        }
        if (!day.ended) {
            Fault f;
            f.check = !code ? "gui-answers" : "crash";
            f.step = static_cast<int>(script.size());
            f.line = script.empty() ? std::string() : script.back();
            f.message = !code ? "the day stopped answering"
                              : "the program ended with " + std::to_string(code.value_or(0));
            day.faults.push_back(f);
            day.steps = static_cast<int>(script.size());
            day.ms = seconds * 1000L;
        }
        steps += day.steps;
        dayMs += day.ms;
        kinds.insert(day.kinds.begin(), day.kinds.end());
        windows.insert(day.windows.begin(), day.windows.end());
        std::printf("explorer: day %d (seed %llu): %d steps in %ld s, %zu faults\n", k,
                    static_cast<unsigned long long>(daySeed), day.steps, day.ms / 1000,
                    day.faults.size());
        std::fflush(stdout);
        for (const Fault& f : day.faults) {
            const std::string signature = explorer::Signature(f.check, f.message);
            // Each road to a fault is told once a run.
            if (!seen.insert(signature + "\t" + Road(f.line)).second) {
                continue;
            }
            std::printf("explorer: %s at step %d (%s): %s\n", f.check.c_str(), f.step,
                        f.line.c_str(), f.message.c_str());
            // A fault whose find waits, open, for its mend may come by any road. One whose finds
            // are all mended comes by a road their mends missed, unless a mend no longer holds,
            // which their replays tell.
            bool open = false;
            std::vector<std::string> mended;
            for (const KnownFind& k : known) {
                if (k.signature == signature) {
                    open = open || k.open;
                    mended.push_back(k.path);
                }
            }
            if (open) {
                knownFound.push_back(f.check + ": " + f.message);
                continue;
            }
            // One find a fault a run: its other roads come in the runs after its mend.
            if (!pendingSignatures.insert(signature).second) {
                continue;
            }
            pending.push_back(
                {f,
                 std::vector<std::string>(script.begin(),
                                          script.begin() + std::min<size_t>(script.size(), f.step)),
                 "seed " + std::to_string(daySeed) + ", step " + std::to_string(f.step), mended});
        }
    }
    // The days' time is the run's; the new finds are shrunk after them, each for a while.
    const double shrinkMinutes = std::clamp(args.minutes, 3.0, 12.0);
    const auto shrinkUntil =
        std::chrono::steady_clock::now() +
        std::chrono::seconds(static_cast<long>(std::clamp(args.minutes, 10.0, 20.0) * 60));
    for (const Pending& p : pending) {
        const std::string signature = explorer::Signature(p.fault.check, p.fault.message);
        std::string broken;
        for (const std::string& find : p.mended) {
            if (broken.empty() && Fails(ScriptLines(find), p.fault.check, signature, out)) {
                broken = find;
            }
        }
        if (!broken.empty()) {
            knownFound.push_back(p.fault.check + ": " + p.fault.message + " (the mend of " +
                                 broken + " no longer holds)");
            continue;
        }
        if (!p.mended.empty()) {
            std::printf("explorer: a new road to the fault of %s: %s\n", p.mended.front().c_str(),
                        p.fault.line.c_str());
        }
        const bool time = std::chrono::steady_clock::now() < shrinkUntil;
        const std::string path =
            WriteFind(p.fault, p.prefix, p.found, args.finds.empty() ? out + "/finds" : args.finds,
                      out, time ? shrinkMinutes : 0);
        if (path.empty()) {
            std::printf("explorer: did not fail again on replay (no find): %s: %s\n",
                        p.fault.check.c_str(), p.fault.message.c_str());
            unrepeated.push_back(p.fault.check + ": " + p.fault.message);
            continue;
        }
        std::printf("explorer: new find %s\n", path.c_str());
        std::fflush(stdout);
        newFinds.push_back(path);
    }
    const double minutes = static_cast<double>(dayMs) / 60000.0;
    std::printf("explorer: %d steps in %.1f minutes of days: %.0f steps a minute\n", steps, minutes,
                minutes > 0 ? steps / minutes : 0.0);
    std::string list;
    for (const std::string& k : kinds) {
        list += " " + k;
    }
    std::printf("explorer: action kinds reached (%zu):%s\n", kinds.size(), list.c_str());
    list.clear();
    for (const std::string& w : windows) {
        list += " " + w;
    }
    std::printf("explorer: windows reached (%zu):%s\n", windows.size(), list.c_str());
    for (const std::string& k : knownFound) {
        std::printf("explorer: known find again: %s\n", k.c_str());
    }
    for (const std::string& f : unrepeated) {
        std::printf("explorer: seen once, not again on replay: %s\n", f.c_str());
    }
    for (const std::string& f : newFinds) {
        std::printf("explorer: NEW FIND %s\n", f.c_str());
    }
    std::printf("explorer: %zu new finds\n", newFinds.size());
    return newFinds.empty() ? 0 : 1;
}

// ---- the day in this process ----

std::vector<Fault>& DayFaults() {
    static std::vector<Fault> faults;
    return faults;
}

TEST(Explorer, Day) {
    const Args& a = Given();
    explorer::DayOptions options;
    options.seed = a.seed;
    options.steps = a.steps > 0 ? a.steps : 100000;
    options.seconds = a.seconds;
    options.script = a.script.empty() ? "/dev/null" : a.script;
    options.report = a.report.empty() ? "/dev/null" : a.report;
    options.expect = a.expect;
    options.signature = a.signature;
    if (a.mode == "replay") {
        options.replay = a.file;
    }
    DayFaults() = explorer::RunDay(options);
}

// The framework's failures (the hands' checks) go to the day's checks rather than fail it.
class Capture final : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed()) {
            explorer::CapturedFailures().push_back(result.message());
        }
    }
};

int RunInProcess(int argc, char** argv) {
    int gtestArgc = 1;
    std::vector<char*> gtestArgv = {argv[0], nullptr};
    (void)argc;
    ::testing::InitGoogleTest(&gtestArgc, gtestArgv.data());
    ::testing::UnitTest::GetInstance()->listeners().Append(new Capture);
    // The day's verdict is its faults, not the framework's.
    [[maybe_unused]] const int ran = RUN_ALL_TESTS();
    const Args& a = Given();
    int code = 0;
    for (const Fault& f : DayFaults()) {
        if (a.expect.empty() || f.check == a.expect) {
            std::printf("FAILED %s at step %d (%s): %s\n", f.check.c_str(), f.step, f.line.c_str(),
                        f.message.c_str());
            code = 1;
        }
    }
    std::fflush(stdout);
    // The day's windows and threads are not taken down one by one: the process ends here.
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    Args& a = Given();
    a.mode = "explore";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--minutes") {
            a.minutes = std::atof(value().c_str());
        } else if (arg == "--seed") {
            a.seed = std::strtoull(value().c_str(), nullptr, 10);
        } else if (arg == "--steps") {
            a.steps = std::atoi(value().c_str());
        } else if (arg == "--seconds") {
            a.seconds = std::atoi(value().c_str());
        } else if (arg == "--day") {
            a.mode = "day";
        } else if (arg == "--replay") {
            a.mode = "replay-fresh";
            a.file = value();
        } else if (arg == "--day-replay") {
            a.mode = "replay";
            a.file = value();
        } else if (arg == "--shrink") {
            a.mode = "shrink";
            a.file = value();
        } else if (arg == "--expect") {
            a.expect = value();
        } else if (arg == "--signature") {
            a.signature = value();
        } else if (arg == "--fault") {
            a.fault = value();
        } else if (arg == "--script") {
            a.script = value();
        } else if (arg == "--report") {
            a.report = value();
        } else if (arg == "--finds") {
            a.finds = value();
        } else if (arg == "--out") {
            a.out = value();
        } else {
            std::fprintf(
                stderr,
                "usage: pelk_explore [--minutes M] [--seed S] [--finds DIR] [--out DIR]\n"
                "       pelk_explore --replay FILE [--expect CHECK]\n"
                "       pelk_explore --shrink FILE --expect CHECK [--steps N] [--finds DIR]\n");
            return 2;
        }
    }
    if (a.mode == "day" || a.mode == "replay") {
        return RunInProcess(argc, argv);
    }
    if (a.mode == "replay-fresh") {
        // A find's replay: the script in a process of its own, its verdict here.
        const std::string out = "/tmp/pelk-replay-" + std::to_string(getpid());
        fs::create_directories(out);
        std::vector<std::string> args = {"--day-replay", a.file, "--report", out + "/report"};
        if (!a.expect.empty()) {
            args.insert(args.end(), {"--expect", a.expect});
        }
        const std::optional<int> code = Run(args, out + "/log", 600);
        const DayReport r = ReadReport(out + "/report");
        int result = 0;
        for (const Fault& f : r.faults) {
            if (a.expect.empty() || f.check == a.expect) {
                std::printf("FAILED %s at step %d (%s): %s\n", f.check.c_str(), f.step,
                            f.line.c_str(), f.message.c_str());
                result = 1;
            }
        }
        if (!code || *code < 0 || !r.ended) {
            std::printf("FAILED %s: the replay did not end (see %s/log)\n",
                        !code ? "gui-answers" : "crash", out.c_str());
            result = 1;
        }
        if (result == 0) {
            std::printf("replayed %d steps: every check holds\n", r.steps);
            fs::remove_all(out);
        }
        return result;
    }
    if (a.mode == "shrink") {
        // A script's first steps (all, or up to --step) shrunk into a find of the check.
        const std::string out = "/tmp/pelk-shrink-" + std::to_string(getpid());
        fs::create_directories(out);
        std::vector<std::string> lines = ScriptLines(a.file);
        if (a.steps > 0 && static_cast<size_t>(a.steps) < lines.size()) {
            lines.resize(static_cast<size_t>(a.steps));
        }
        WriteLines(out + "/whole.txt", lines);
        const std::optional<int> code =
            Run({"--day-replay", out + "/whole.txt", "--report", out + "/whole.report"},
                out + "/whole.log", 900);
        for (const Fault& f : ReadReport(out + "/whole.report").faults) {
            if (f.check == a.expect && f.message.find(a.fault) != std::string::npos) {
                const std::string path =
                    WriteFind(f, lines, a.file + ", step " + std::to_string(f.step),
                              a.finds.empty() ? out + "/finds" : a.finds, out, 20);
                std::printf("%s\n", path.empty() ? "did not fail again on replay" : path.c_str());
                return path.empty() ? 1 : 0;
            }
        }
        std::printf("the script does not fail %s (exit %d); see %s\n", a.expect.c_str(),
                    code.value_or(-1), out.c_str());
        return 1;
    }
    return Explore(a);
}
