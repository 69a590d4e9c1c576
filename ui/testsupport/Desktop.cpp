/*
 * Starts an X server and a window manager as child processes, then asks the X tools what that
 * window manager did with the test's windows. Start reads the display number the server writes
 * into a pipe, puts it into the environment, and only then starts openbox and polls until it has
 * announced itself. The query functions run xprop through XOutput and parse its text, so they
 * depend on the DISPLAY that Start has set. The children end with the static Desktop object, or by
 * the death signal Spawn arranges.
 */
#include "testsupport/Desktop.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace uitest {
namespace {

// A program started for the test, ended with it (also when the test dies).
pid_t Spawn(const std::vector<std::string>& args, int keepOpen = -1) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    // The death signal survives the exec, so the program gets SIGTERM even when the test crashes
    // and no destructor runs.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // Descriptors inherited from the test are closed, so the child holds none of its files or
    // pipes open; only keepOpen, the server's end of the number pipe, stays.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepOpen) {
            close(fd);
        }
    }
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when the exec failed. _exit skips the exit handlers and static destructors
    // copied from the test process.
    _exit(127);
}

void End(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace

Desktop& Desktop::Get() {
    static Desktop desktop;
    return desktop;
}

Desktop::~Desktop() {
    // The window manager is a client of the server, so it ends first.
    End(manager_);
    End(server_);
}

bool Desktop::Start(QSize screen) {
    // A later call starts nothing and ignores its screen size; it gives the first start's result.
    if (running()) {
        return managed_;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The X11 platform's own libraries (xcb, D-Bus, the GL drivers it loads and unloads) keep
    // blocks to the end that the leak checker would report as the program's; the program's code
    // runs under the sanitizers in every other test.
    (void)screen;
    why_ = "the desktop is not started under AddressSanitizer";
    return false;
#else
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe for the X server's display number";
        return false;
    }
    // The server picks a free display and writes its number.
    const std::string size =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                     "-nolisten", "tcp", "-noreset"},
                    fds[1]);
    // With the parent's copy of the write end closed, a server that dies gives end of file at once
    // instead of a ten second wait.
    close(fds[1]);
    pollfd wait{fds[0], POLLIN, 0};
    std::string number;
    // Reads byte by byte up to the newline: "99\n" gives "99" and the display ":99".
    while (poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        why_ = "the X server Xvfb could not be started (is the xvfb package installed?)";
        End(server_);
        // Back to 0, so running() is false and a later Start may try again.
        server_ = 0;
        return false;
    }
    display_ = ":" + number;
    // Set before openbox and xprop are started, as both inherit the environment.
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    manager_ = Spawn({"openbox"});
    // Up to 100 tries a tenth of a second apart; the root window has this property once a window
    // manager has taken over.
    for (int i = 0; i < 100 && !managed_; ++i) {
        managed_ =
            XOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        if (!managed_) {
            usleep(100000);
        }
    }
    if (!managed_) {
        why_ = "openbox did not start on " + display_ + " (is the openbox package installed?)";
    }
    return managed_;
#endif
}

void Desktop::StartWhenAsked() {
    const char* asked = std::getenv("PELK_TEST_DESKTOP");
    if (asked == nullptr || std::string(asked) != "openbox") {
        return;
    }
    // Stays in force when the size does not parse or is not positive: "800" alone leaves 1366 x
    // 768.
    QSize screen(1366, 768);
    if (const char* size = std::getenv("PELK_TEST_SCREEN")) {
        int width = 0;
        int height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            screen = QSize(width, height);
        }
    }
    if (!Start(screen)) {
        std::fprintf(stderr, "no desktop for the run: %s\n", why_.c_str());
        std::abort();
    }
}

bool UnderWindowManager() {
    return Desktop::Get().managed() && QGuiApplication::platformName() == QLatin1String("xcb");
}

std::string XOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    return out;
}

std::vector<unsigned long> Stacking() {
    std::vector<unsigned long> ids;
    const std::string line = XOutput("xprop -root _NET_CLIENT_LIST_STACKING");
    const size_t hash = line.find('#');
    if (hash == std::string::npos) {
        return ids;
    }
    // After the '#' come hexadecimal ids parted by commas: "# 0x1a00003, 0x1c00007" gives two, the
    // lowest window first. stoul skips the leading blank and accepts the 0x.
    std::stringstream list(line.substr(hash + 1));
    std::string item;
    while (std::getline(list, item, ',')) {
        ids.push_back(std::stoul(item, nullptr, 16));
    }
    return ids;
}

int StackingLevel(const std::vector<unsigned long>& stack, const QWidget& window) {
    const auto id = static_cast<unsigned long>(window.winId());
    for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ManagedAsMaximised(WId window) {
    const std::string state = XOutput(
        "xprop -id " + std::to_string(static_cast<unsigned long>(window)) + " _NET_WM_STATE");
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

}  // namespace uitest
