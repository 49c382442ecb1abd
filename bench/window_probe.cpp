// Starts the game's window (the game, or the plain-Qt window that stands in for it) and watches
// it from outside, as an X client of its own, the way a player sees it: through what reaches the
// screen. The X DAMAGE extension reports every drawing into the window; the probe never asks the
// program anything.
//
//   korvo_window_probe [--no-text] [--settle-ms N] [--shot FILE]
//                      [--quiet-game MS | --held-game MS | --deal-game MS] -- PROGRAM ...
//
// Always measured, from just before the exec: the MapNotify of the window named "Korvo"; its
// first paint; its first paint with text, the first after which the intro's place holds text
// (any pixel not of the window's teal); and, --settle-ms (500) after that, the resident memory,
// all of it (VmRSS) and the program's own part (RssAnon). With --no-text (for a window that draws
// none) the first paint stands for the first paint with text. --shot writes the window's pixels
// then as a binary PPM.
//
// --quiet-game MS clicks Start with XTEST and watches MS milliseconds with no other input: the
// CPU time of all the program's threads against the wall time; the paints (one drawing request
// the server reports is one paint, and Qt sends one for each rectangle it flushes); and how late
// each repaint of the time-left line is against the 1000 ms grid that starts at the click, and
// each price's first repaint of a beat against the 2000 ms grid. The grid's first point is the
// Start's own repaint; its last, where the game ends, is left out: the end's own work lands on it.
//
// --held-game MS watches as --quiet-game does, with Alt+B and then Alt+S pressed and held from
// the click on Start, so that the server repeats Alt+S (the last key down) 25 times a second.
//
// --deal-game MS clicks Start and then, in every beat, 700 ms after it presses Alt+B and 600 ms
// later clicks Sell: the time from each to the next repaint of the cash display.
//
// Prints one line of key=value figures, then one line "sample KIND INDEX MICROSECONDS" a sample,
// INDEX the grid point or the deal's number. With no window manager (Xvfb as the bench runs it)
// a top-level window maps as soon as it asks to and keeps the input focus the probe gives it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Places in the game's window, in pixels from the top left of its client area.
constexpr XRectangle introPlace{88, 24, 481, 41};
constexpr XRectangle timeLeftPlace{260, 350, 145, 21};
constexpr XRectangle askPricePlace{198, 120, 81, 25};
constexpr XRectangle bidPricePlace{378, 120, 81, 25};
constexpr XRectangle cashPlace{266, 282, 129, 25};
constexpr int startX = 213;
constexpr int startY = 420;
constexpr int sellX = 492;
constexpr int sellY = 296;
constexpr unsigned long teal = 0x00C0C0;
const std::string caption = "Korvo";
// The game's end, in microseconds after Start.
constexpr std::int64_t gameEnd = 60'000'000;

enum class Game { Still, Quiet, Held, Deal };

struct Options {
    bool text = true;
    milliseconds settle{500};
    std::string shot;
    Game game = Game::Still;
    milliseconds watch{0};
    std::vector<char*> command;
};

// The program under watch, which a failure ends too.
pid_t program = 0;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "korvo_window_probe: %s\n", why.c_str());
    if (program != 0) {
        kill(program, SIGTERM);
        waitpid(program, nullptr, 0);
    }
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
        if (flag == "--no-text") {
            options.text = false;
        } else if (flag == "--settle-ms") {
            options.settle = milliseconds{std::stol(value("--settle-ms"))};
        } else if (flag == "--shot") {
            options.shot = value("--shot");
        } else if (flag == "--quiet-game" || flag == "--held-game" || flag == "--deal-game") {
            options.game = flag == "--quiet-game"  ? Game::Quiet
                           : flag == "--held-game" ? Game::Held
                                                   : Game::Deal;
            options.watch = milliseconds{std::stol(value(argv[at]))};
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

// A field of /proc/PID/status in KiB.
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

bool overlaps(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// One paint: the DAMAGE events of one drawing request of the server, the last with more unset,
// stamped with the moment the first was read.
struct Paint {
    Clock::time_point at;
    std::vector<XRectangle> areas;

    bool touches(const XRectangle& place) const {
        for (const XRectangle& area : areas) {
            if (overlaps(area, place)) {
                return true;
            }
        }
        return false;
    }
};

class Probe {
public:
    explicit Probe(const Options& options) : options_(options) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            fail("cannot open the display");
        }
        int errorBase = 0;
        if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
            fail("the display has no DAMAGE extension");
        }
        int eventBase = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
            fail("the display has no XTEST extension");
        }
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    ~Probe() {
        if (program != 0) {
            kill(program, SIGTERM);
            waitpid(program, nullptr, 0);
        }
        XCloseDisplay(display_);
    }

    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void run() {
        const auto started = Clock::now();
        if (const int error = posix_spawn(&program, options_.command[0], nullptr, nullptr,
                                          options_.command.data(), environ);
            error != 0) {
            program = 0;
            fail(std::string("cannot start ") + options_.command[0] + ": " + std::strerror(error));
        }
        const auto since = [&](Clock::time_point at) {
            return std::chrono::duration_cast<microseconds>(at - started).count();
        };

        std::optional<Clock::time_point> firstPaint;
        std::optional<Clock::time_point> firstText;
        watch(started + std::chrono::seconds{10}, [&](const Paint& paint) {
            if (!firstPaint) {
                firstPaint = paint.at;
            }
            if (!options_.text || (paint.touches(introPlace) && holdsText(introPlace))) {
                firstText = paint.at;
            }
            return !firstText;
        });
        if (!firstText) {
            fail("the window showed no text within ten seconds");
        }
        report_ << "map_us=" << since(mapped_) << " first_paint_us=" << since(*firstPaint)
                << " first_text_us=" << since(*firstText);

        // A window manager would give the new window the focus; the keys need it.
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        watch(Clock::now() + options_.settle, [](const Paint&) { return true; });
        report_ << " rss_kib=" << statusKiB(program, "VmRSS")
                << " rss_anon_kib=" << statusKiB(program, "RssAnon");
        if (!options_.shot.empty()) {
            writeShot(options_.shot);
        }

        if (options_.game == Game::Quiet || options_.game == Game::Held) {
            quietGame(options_.game == Game::Held);
        } else if (options_.game == Game::Deal) {
            dealGame();
        }
        std::printf("%s\n%s", report_.str().c_str(), samples_.str().c_str());
    }

private:
    // Reads the display's events until the deadline or until onPaint returns false, passing it
    // each paint of the program's window. Also learns the window from its
    // MapNotify, and watches every top-level window from its creation, so that no drawing before
    // the map is missed.
    void watch(Clock::time_point deadline, const std::function<bool(const Paint&)>& onPaint) {
        Paint paint;
        while (true) {
            const auto now = Clock::now();
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == CreateNotify) {
                    XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles);
                } else if (event.type == MapNotify && window_ == 0 &&
                           hasCaption(event.xmap.window)) {
                    window_ = event.xmap.window;
                    mapped_ = now;
                } else if (event.type == damageEventBase_ + XDamageNotify) {
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    if (window_ == 0 || damage.drawable != window_) {
                        continue;
                    }
                    if (paint.areas.empty()) {
                        paint.at = now;
                    }
                    paint.areas.push_back(damage.area);
                    if (!damage.more) {
                        const bool goOn = onPaint(paint);
                        paint.areas.clear();
                        if (!goOn) {
                            return;
                        }
                    }
                }
            }
            if (waitpid(program, nullptr, WNOHANG) == program) {
                program = 0;
                fail("the program exited while it was watched");
            }
            const auto left = std::chrono::duration_cast<microseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return;
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1,
                 static_cast<int>(std::min<long>((left.count() + 999) / 1000, 100)));
        }
    }

    bool hasCaption(Window window) {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) == 0 || name == nullptr) {
            return false;
        }
        const bool same = caption == name;
        XFree(name);
        return same;
    }

    bool holdsText(const XRectangle& place) {
        XImage* image = XGetImage(display_, window_, place.x, place.y, place.width, place.height,
                                  AllPlanes, ZPixmap);
        if (image == nullptr) {
            return false;
        }
        bool found = false;
        for (int y = 0; y < place.height && !found; ++y) {
            for (int x = 0; x < place.width && !found; ++x) {
                found = (XGetPixel(image, x, y) & 0xFFFFFF) != teal;
            }
        }
        XDestroyImage(image);
        return found;
    }

    void writeShot(const std::string& path) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window_, &attributes);
        XImage* image = XGetImage(display_, window_, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (image == nullptr) {
            fail("cannot read the window's pixels");
        }
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << attributes.width << ' ' << attributes.height << "\n255\n";
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                out.put(static_cast<char>((pixel >> 16) & 0xFF));
                out.put(static_cast<char>((pixel >> 8) & 0xFF));
                out.put(static_cast<char>(pixel & 0xFF));
            }
        }
        XDestroyImage(image);
    }

    // Sends the XTEST input and returns once the server has handled it.
    Clock::time_point clickAt(int x, int y) {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }

    Clock::time_point pressAltB() {
        const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
        const KeyCode b = XKeysymToKeycode(display_, XK_b);
        XTestFakeKeyEvent(display_, alt, True, CurrentTime);
        XTestFakeKeyEvent(display_, b, True, CurrentTime);
        XTestFakeKeyEvent(display_, b, False, CurrentTime);
        XTestFakeKeyEvent(display_, alt, False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }

    void sample(const char* kind, std::int64_t index, std::int64_t microsecondsValue) {
        samples_ << "sample " << kind << ' ' << index << ' ' << microsecondsValue << '\n';
    }

    // Holds Alt and the letters down, or lets them go.
    void holdAlt(std::initializer_list<KeySym> letters, bool down) {
        const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
        if (down) {
            XTestFakeKeyEvent(display_, alt, True, CurrentTime);
        }
        for (const KeySym letter : letters) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, letter), down, CurrentTime);
        }
        if (!down) {
            XTestFakeKeyEvent(display_, alt, False, CurrentTime);
        }
        XSync(display_, False);
    }

    void quietGame(bool keysHeld) {
        const std::int64_t cpuBefore = cpuNanoseconds(program);
        const auto origin = clickAt(startX, startY);
        if (keysHeld) {
            holdAlt({XK_b, XK_s}, true);
        }
        std::set<std::int64_t> clockSeen;
        std::set<std::int64_t> askSeen;
        std::set<std::int64_t> bidSeen;
        long paints = 0;
        // One repaint a grid point: the first that lands nearest to it.
        const auto onGrid = [&](const Paint& paint, const XRectangle& place, std::int64_t period,
                                std::set<std::int64_t>& seen, const char* kind) {
            if (!paint.touches(place)) {
                return;
            }
            const std::int64_t at =
                std::chrono::duration_cast<microseconds>(paint.at - origin).count();
            const std::int64_t point = std::llround(static_cast<double>(at) / period);
            if (point < gameEnd / period && seen.insert(point).second) {
                sample(kind, point, at - point * period);
            }
        };
        watch(origin + options_.watch, [&](const Paint& paint) {
            ++paints;
            onGrid(paint, timeLeftPlace, 1'000'000, clockSeen, "clock_late");
            onGrid(paint, askPricePlace, 2'000'000, askSeen, "price_late");
            onGrid(paint, bidPricePlace, 2'000'000, bidSeen, "price_late");
            return true;
        });
        const auto end = Clock::now();
        const std::int64_t cpuAfter = cpuNanoseconds(program);
        if (keysHeld) {
            holdAlt({XK_s, XK_b}, false);
        }
        report_ << " cpu_us=" << (cpuAfter - cpuBefore) / 1000
                << " wall_us=" << std::chrono::duration_cast<microseconds>(end - origin).count()
                << " paints=" << paints;
    }

    void dealGame() {
        const auto origin = clickAt(startX, startY);
        const auto end = origin + options_.watch;
        long missed = 0;
        long deals = 0;
        // Waits for the cash display's next repaint, at most until the next input is due.
        const auto timeCash = [&](Clock::time_point sent, Clock::time_point until) {
            bool seen = false;
            watch(until, [&](const Paint& paint) {
                if (!paint.touches(cashPlace)) {
                    return true;
                }
                sample("cash", deals,
                       std::chrono::duration_cast<microseconds>(paint.at - sent).count());
                seen = true;
                return false;
            });
            if (!seen) {
                ++missed;
            }
            watch(until, [](const Paint&) { return true; });
        };
        for (auto beat = origin + milliseconds{2000}; beat + milliseconds{2000} <= end;
             beat += milliseconds{2000}) {
            watch(beat + milliseconds{700}, [](const Paint&) { return true; });
            ++deals;
            timeCash(pressAltB(), beat + milliseconds{1300});
            ++deals;
            timeCash(clickAt(sellX, sellY), beat + milliseconds{2000});
        }
        report_ << " cash_missed=" << missed;
    }

    const Options& options_;
    Display* display_ = nullptr;
    int damageEventBase_ = 0;
    Window window_ = 0;
    Clock::time_point mapped_;
    std::ostringstream report_;
    std::ostringstream samples_;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    Probe probe(options);
    probe.run();
    return 0;
}
