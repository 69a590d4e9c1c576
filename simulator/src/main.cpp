// pelksim --root DIR [--demo] [--seed N] [--config FILE] [--port N]
// Every server of the workstation on 127.0.0.1 until SIGINT or SIGTERM. --port N (default 47100
// with --demo, else ephemeral ports) puts the primary port at N and the others after it:
// backup N+1, non-persistent N+2, broadcast N+3, stream N+4, web N+5, control N+9; ports named
// in the configuration file keep their values. --demo also writes what a fresh demo root lacks:
// the users file with the demo password beside it, the day's files of the web server and the
// workstation's settings files, and it broadcasts a moving market, so that a workstation that
// logs on sees prices move. A control client sends the token of <root>/sim/control-token first;
// "scenario load" reads files below <root>/sim/scenarios (scenario.folder in the configuration).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include "pelk/sim/logon.h"
#include "pelk/sim/simulator.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pelksim --root DIR [--demo] [--seed N] [--config FILE] [--port N]\n");
    return 2;
}

void LogToStderr(std::string_view line) {
    static std::mutex mutex;
    const std::time_t now = std::time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &t);
    const std::lock_guard lock(mutex);
    std::cerr << stamp << " " << line << std::endl;
}

void FillFromBase(pelk::sim::Ports& p, uint16_t base) {
    auto fill = [base](uint16_t& port, int offset) {
        if (port == 0) {
            port = static_cast<uint16_t>(base + offset);
        }
    };
    fill(p.primary, 0);
    fill(p.backup, 1);
    fill(p.nonPersistent, 2);
    fill(p.broadcast, 3);
    fill(p.stream, 4);
    fill(p.web, 5);
    fill(p.control, 9);
}

}  // namespace

int main(int argc, char** argv) {
    pelk::sim::Options options;
    options.log = LogToStderr;
    bool demo = false;
    long base = 0;
    std::string config;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue) {
            options.root = argv[++i];
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--config" && hasValue) {
            config = argv[++i];
        } else if (arg == "--port" && hasValue) {
            base = std::strtol(argv[++i], nullptr, 10);
            if (base <= 0 || base > 65535 - 9) {
                return Usage();
            }
        } else {
            return Usage();
        }
    }
    if (options.root.empty()) {
        return Usage();
    }
    if (!config.empty()) {
        std::string error;
        if (!pelk::sim::ReadConfigFile(config, options, &error)) {
            std::fprintf(stderr, "pelksim: %s\n", error.c_str());
            return 1;
        }
    }
    if (base == 0 && demo) {
        base = 47100;
    }
    if (base != 0) {
        FillFromBase(options.ports, static_cast<uint16_t>(base));
    }

    if (demo) {
        // A fresh demo root gets the users, the day's files and the workstation's settings.
        pelk::sim::LogonDataOptions data;
        data.root = options.root;
        data.webFolder = options.webFolder;
        data.seed = options.seed;
        data.workstationFiles = true;
        std::string error;
        if (!pelk::sim::PrepareLogonData(data, &error)) {
            std::fprintf(stderr, "pelksim: %s\n", error.c_str());
            return 1;
        }
        LogToStderr("pelksim: demo password in " +
                    pelk::sim::DemoPasswordFile(options.root).string());
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    pelk::sim::Simulator simulator(options);
    std::string error;
    if (!simulator.Start(&error)) {
        std::fprintf(stderr, "pelksim: %s\n", error.c_str());
        return 1;
    }
    if (simulator.ports().control != 0) {
        LogToStderr("pelksim: control port " + std::to_string(simulator.ports().control) +
                    ", token in " + pelk::sim::ControlTokenFile(options.root).string());
    }
    if (demo) {
        const std::string answer = simulator.Command("set ticker on");
        if (answer != "ok") {
            std::fprintf(stderr, "pelksim: %s\n", answer.c_str());
            return 1;
        }
    }
    // What a starter waits for: every port listens and the demo's market moves.
    LogToStderr("pelksim: ready");
    int sig = 0;
    sigwait(&signals, &sig);
    LogToStderr("pelksim: stopping");
    simulator.Stop();
    return 0;
}
