// Watches rectangles of windows through one long-lived X connection, reading their pixels every
// few milliseconds (XGetImage), so that watching costs the program watched next to nothing and
// no process is started for a look.
//
//   korvo_window_watch [--every-ms MS] [--for-ms MS] [--pid PID] [--once] NAME=WINDOW:WxH+X+Y...
//
// Prints, stamped with the milliseconds of the system clock (as date +%s%3N gives them):
//   look NAME FROM TO SUM   the first look at NAME, and each look that differs from the one
//                           before: FROM when the look before began, TO when this one ended (the
//                           change came between the two), SUM a checksum of the pixels
//   gone NAME AT            the window has gone
//   died AT                 the process PID has ended (--pid)
//   last NAME AT            at the end: when the last look at NAME began (it showed the same as
//                           the look before)
//   stack KIB               the deepest stack of PID seen (--pid), at the end
//   gaps LONGEST SAMPLES    the longest time between the starts of two rounds of looks, and how
//                           many rounds there were: how promptly the machine let the watch run
// With --once: one line "SUM" for each rectangle and nothing else. Without --for-ms it watches
// until it is ended (SIGTERM, SIGINT) or every window has gone; it then prints stack and gaps.
// --every-ms is 20 unless told.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Watched {
    std::string name;
    Window window = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    std::optional<std::uint64_t> last;
    bool gone = false;
};

volatile sig_atomic_t stopAsked = 0;
bool errorSeen = false;

void askStop(int) {
    stopAsked = 1;
}

int noteError(Display*, XErrorEvent*) {
    errorSeen = true;
    return 0;
}

long long wallMs() {
    timespec at{};
    clock_gettime(CLOCK_REALTIME, &at);
    return static_cast<long long>(at.tv_sec) * 1000 + at.tv_nsec / 1000000;
}

long long steadyNs() {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return static_cast<long long>(at.tv_sec) * 1000000000LL + at.tv_nsec;
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "korvo_window_watch: %s\nusage: korvo_window_watch [--every-ms MS] [--for-ms MS] "
                 "[--pid PID] [--once] NAME=WINDOW:WxH+X+Y...\n",
                 why);
    std::exit(2);
}

// FNV-1a over the pixels' red, green and blue, whatever the image's layout.
std::optional<std::uint64_t> checksum(Display* display, const Watched& watched) {
    errorSeen = false;
    XImage* image = XGetImage(display, watched.window, watched.x, watched.y, watched.width,
                              watched.height, AllPlanes, ZPixmap);
    if (image == nullptr || errorSeen) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return std::nullopt;
    }
    std::uint64_t sum = 1469598103934665603ULL;
    for (unsigned row = 0; row < watched.height; ++row) {
        for (unsigned column = 0; column < watched.width; ++column) {
            const unsigned long pixel =
                XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
            for (int shift = 0; shift < 24; shift += 8) {
                sum = (sum ^ ((pixel >> shift) & 0xFFu)) * 1099511628211ULL;
            }
        }
    }
    XDestroyImage(image);
    return sum;
}

long stackKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmStk:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    long long everyMs = 20;
    long long forMs = -1;
    pid_t pid = 0;
    bool once = false;
    std::vector<Watched> watched;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage(("no value after " + argument).c_str());
            }
            return argv[++i];
        };
        if (argument == "--every-ms") {
            everyMs = std::atoll(value());
        } else if (argument == "--for-ms") {
            forMs = std::atoll(value());
        } else if (argument == "--pid") {
            pid = static_cast<pid_t>(std::atol(value()));
        } else if (argument == "--once") {
            once = true;
        } else {
            const auto equals = argument.find('=');
            Watched one;
            char windowText[64] = {};
            if (equals == std::string::npos || equals == 0 ||
                std::sscanf(argument.c_str() + equals + 1, "%63[^:]:%ux%u+%d+%d", windowText,
                            &one.width, &one.height, &one.x, &one.y) != 5 ||
                one.width == 0 || one.height == 0) {
                usage(("not NAME=WINDOW:WxH+X+Y: " + argument).c_str());
            }
            one.name = argument.substr(0, equals);
            one.window = std::strtoul(windowText, nullptr, 0);
            watched.push_back(one);
        }
    }
    if (watched.empty() || everyMs <= 0) {
        usage("nothing to watch");
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        usage("no X display");
    }
    XSetErrorHandler(noteError);
    if (once) {
        for (const Watched& one : watched) {
            const auto sum = checksum(display, one);
            if (!sum) {
                std::fprintf(stderr, "korvo_window_watch: %s cannot be read\n", one.name.c_str());
                return 1;
            }
            std::printf("%016llx\n", static_cast<unsigned long long>(*sum));
        }
        return 0;
    }
    signal(SIGTERM, askStop);
    signal(SIGINT, askStop);
    setvbuf(stdout, nullptr, _IOLBF, 0);

    const long long begun = steadyNs();
    long long previousRound = begun;
    long long longestGapNs = 0;
    long long rounds = 0;
    long deepestStack = 0;
    bool died = false;
    std::vector<long long> lookBegan(watched.size(), wallMs());
    while (stopAsked == 0) {
        const long long round = steadyNs();
        if (forMs >= 0 && round - begun >= forMs * 1000000LL) {
            break;
        }
        if (rounds > 0) {
            longestGapNs = std::max(longestGapNs, round - previousRound);
        }
        previousRound = round;
        ++rounds;
        if (pid != 0 && !died) {
            const long stack = stackKiB(pid);
            if (stack < 0 || kill(pid, 0) != 0) {
                died = true;
                std::printf("died %lld\n", wallMs());
            } else {
                deepestStack = std::max(deepestStack, stack);
            }
        }
        bool anyLeft = false;
        for (std::size_t i = 0; i < watched.size(); ++i) {
            Watched& one = watched[i];
            if (one.gone) {
                continue;
            }
            const long long began = wallMs();
            const auto sum = checksum(display, one);
            const long long ended = wallMs();
            if (!sum) {
                one.gone = true;
                std::printf("gone %s %lld\n", one.name.c_str(), ended);
                continue;
            }
            anyLeft = true;
            if (!one.last || *one.last != *sum) {
                std::printf("look %s %lld %lld %016llx\n", one.name.c_str(), lookBegan[i], ended,
                            static_cast<unsigned long long>(*sum));
                one.last = sum;
            }
            lookBegan[i] = began;
        }
        if (!anyLeft) {
            break;
        }
        const long long next = round + everyMs * 1000000LL;
        const timespec at{static_cast<time_t>(next / 1000000000LL),
                          static_cast<long>(next % 1000000000LL)};
        while (stopAsked == 0 &&
               clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (!watched[i].gone && watched[i].last) {
            std::printf("last %s %lld\n", watched[i].name.c_str(), lookBegan[i]);
        }
    }
    if (pid != 0) {
        std::printf("stack %ld\n", deepestStack);
    }
    std::printf("gaps %lld %lld\n", longestGapNs / 1000000LL, rounds);
    XCloseDisplay(display);
    return 0;
}
