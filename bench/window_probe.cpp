// Starts a program and watches it from outside, as an X client of its own: how long from the exec
// to the MapNotify of its window, its resident memory a moment after (all of it, and the part that
// is its own), and optionally the CPU it spends over a stretch of time that begins with a click in
// its window. Prints one line of key=value figures.
//
//   korvo_window_probe [--caption TEXT] [--settle-ms N] [--click X,Y --watch-ms N] -- PROGRAM ...
//
// The root window's SubstructureNotify events are selected before the program starts, so the
// map is seen the moment the server reports it; nothing polls. With no window manager (Xvfb as
// the bench runs it) a top-level window maps as soon as it asks to.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

struct Options {
    std::string caption = "Korvo";
    milliseconds settle{500};
    std::optional<std::pair<int, int>> click;
    milliseconds watch{0};
    std::vector<char*> command;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "korvo_window_probe: %s\n", why.c_str());
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    int at = 1;
    const auto value = [&](const char* flag) -> std::string {
        if (at + 1 >= argc) {
            fail(std::string(flag) + " needs a value");
        }
        return argv[++at];
    };
    for (; at < argc; ++at) {
        const std::string_view flag = argv[at];
        if (flag == "--") {
            ++at;
            break;
        }
        if (flag == "--caption") {
            options.caption = value("--caption");
        } else if (flag == "--settle-ms") {
            options.settle = milliseconds{std::stol(value("--settle-ms"))};
        } else if (flag == "--watch-ms") {
            options.watch = milliseconds{std::stol(value("--watch-ms"))};
        } else if (flag == "--click") {
            const std::string xy = value("--click");
            const auto comma = xy.find(',');
            if (comma == std::string::npos) {
                fail("--click takes X,Y");
            }
            options.click = {std::stoi(xy.substr(0, comma)), std::stoi(xy.substr(comma + 1))};
        } else {
            fail("unknown option " + std::string(flag));
        }
    }
    for (; at < argc; ++at) {
        options.command.push_back(argv[at]);
    }
    if (options.command.empty()) {
        fail("no program to start");
    }
    options.command.push_back(nullptr);
    return options;
}

// A field of /proc/PID/status in KiB: VmRSS, the whole resident set, or RssAnon, the part that
// is the program's own rather than pages of files that other programs may share.
long statusKiB(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    fail("no " + std::string(field) + " for the program");
}

// Time on the CPU, user and system, of every thread the program has, in nanoseconds: the
// scheduler's count in schedstat is exact where /proc/PID/stat rounds to clock ticks.
std::int64_t cpuNanoseconds(pid_t pid) {
    std::int64_t total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::int64_t onCpu = 0;
        if (schedstat >> onCpu) {
            total += onCpu;
        }
    }
    return total;
}

bool hasCaption(Display* display, Window window, const std::string& caption) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool same = caption == name;
    XFree(name);
    return same;
}

// Waits for the MapNotify of a top-level window with the caption; fails after ten seconds or
// when the program exits first.
Window awaitMap(Display* display, pid_t program, const std::string& caption) {
    const auto deadline = Clock::now() + std::chrono::seconds{10};
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && hasCaption(display, event.xmap.window, caption)) {
                return event.xmap.window;
            }
        }
        if (waitpid(program, nullptr, WNOHANG) == program) {
            fail("the program exited before its window was mapped");
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            fail("no window named " + caption + " was mapped within ten seconds");
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
}

void clickAt(Display* display, Window window, int x, int y) {
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fail("cannot open the display");
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (options.click && !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        fail("the display has no XTEST extension to click with");
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    pid_t program = 0;
    const auto started = Clock::now();
    if (const int error = posix_spawn(&program, options.command[0], nullptr, nullptr,
                                      options.command.data(), environ);
        error != 0) {
        fail(std::string("cannot start ") + options.command[0] + ": " + std::strerror(error));
    }
    const Window window = awaitMap(display, program, options.caption);
    const auto mapped = Clock::now();

    std::this_thread::sleep_for(options.settle);
    std::ostringstream report;
    report << "startup_us=" << std::chrono::duration_cast<microseconds>(mapped - started).count()
           << " rss_kib=" << statusKiB(program, "VmRSS")
           << " rss_anon_kib=" << statusKiB(program, "RssAnon");

    if (options.click) {
        clickAt(display, window, options.click->first, options.click->second);
        const auto watchStart = Clock::now();
        const std::int64_t cpuBefore = cpuNanoseconds(program);
        std::this_thread::sleep_for(options.watch);
        const std::int64_t cpuAfter = cpuNanoseconds(program);
        const auto watchEnd = Clock::now();
        report << " cpu_us=" << (cpuAfter - cpuBefore) / 1000 << " wall_us="
               << std::chrono::duration_cast<microseconds>(watchEnd - watchStart).count();
    }

    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%s\n", report.str().c_str());
    return 0;
}
