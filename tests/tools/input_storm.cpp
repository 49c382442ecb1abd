// Sends a stream of input to a window through XTEST on an absolute schedule, the way a macro or
// a heavy hand sends it, and says what it really delivered.
//
//   korvo_input_storm --window ID --for-ms MS (--rate N | --rate max) SLOT...
//
// A cycle is the SLOTs one after another, evenly spread over 1/N of a second; cycle k starts at
// k/N s after the first, whatever the cycles before took, so a late send is caught up at once
// rather than pushing the rest of the stream back. --rate max sends the cycles back to back, each
// waited on (XSync) until the server has taken it: as fast as the server takes them. The stream
// stops at --for-ms, once the window has gone, or when it is ended (SIGTERM, SIGINT).
//
// A slot is actions separated by spaces:
//   click:X,Y       the pointer to X,Y of the window (only if it is elsewhere) and button 1 clicked
//   key:COMBO       a key pressed and released, with modifiers: alt+s, ctrl+a, 7
//   type:TEXT       each character of TEXT as a key
// Alternatives separated by | are taken by turns, one each time the action comes round:
// key:alt+s|alt+b, type:12|7; actions written alike in several slots share one turn.
//
// Prints one line at the end: "delivered CLICKS clicks and KEYS keys in MS ms, RATE rounds of its
// slots a second (ASKED asked), at most LATE ms behind its schedule", ASKED being max for --rate
// max.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Action {
    enum class Kind { Click, Key, Type } kind;
    int x = 0;
    int y = 0;
    std::string word;  // as given: actions given alike share their turns
    std::vector<std::string> alternatives;
};

using Slot = std::vector<Action>;

long long nowNs() {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return static_cast<long long>(at.tv_sec) * 1000000000LL + at.tv_nsec;
}

void sleepUntil(long long instantNs) {
    const timespec at{static_cast<time_t>(instantNs / 1000000000LL),
                      static_cast<long>(instantNs % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "korvo_input_storm: %s\nusage: korvo_input_storm --window ID --for-ms MS "
                 "(--rate N | --rate max) SLOT...\n",
                 why);
    std::exit(2);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

Action parseAction(const std::string& word) {
    const auto colon = word.find(':');
    if (colon == std::string::npos) {
        usage(("an action needs a kind: " + word).c_str());
    }
    const std::string kind = word.substr(0, colon);
    const std::string value = word.substr(colon + 1);
    Action action{};
    action.word = word;
    if (kind == "click") {
        action.kind = Action::Kind::Click;
        if (std::sscanf(value.c_str(), "%d,%d", &action.x, &action.y) != 2) {
            usage(("a click needs X,Y: " + word).c_str());
        }
        return action;
    }
    if (kind != "key" && kind != "type") {
        usage(("no action named " + kind).c_str());
    }
    action.kind = kind == "key" ? Action::Kind::Key : Action::Kind::Type;
    action.alternatives = split(value, '|');
    if (action.alternatives.empty()) {
        usage(("nothing to send: " + word).c_str());
    }
    return action;
}

KeySym keySymOf(const std::string& name) {
    if (name == "alt") {
        return XK_Alt_L;
    }
    if (name == "ctrl") {
        return XK_Control_L;
    }
    if (name == "shift") {
        return XK_Shift_L;
    }
    const KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) {
        usage(("no key named " + name).c_str());
    }
    return sym;
}

class Sender {
public:
    Sender(Display* display, Window window) : display_(display), window_(window) {}

    // False once the window has gone.
    bool send(Action& action) {
        switch (action.kind) {
            case Action::Kind::Click:
                return click(action.x, action.y);
            case Action::Kind::Key:
                combo(nextOf(action));
                return true;
            case Action::Kind::Type:
                for (const char character : nextOf(action)) {
                    combo(std::string(1, character));
                }
                return true;
        }
        return true;
    }

    long long clicks = 0;
    long long keys = 0;

private:
    const std::string& nextOf(const Action& action) {
        std::size_t& turn = turns_[action.word];
        return action.alternatives[turn++ % action.alternatives.size()];
    }

    bool click(int x, int y) {
        if (!pointerAt_ || pointerAt_->first != x || pointerAt_->second != y) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, window_, &attributes) == 0) {
                return false;
            }
            int rootX = 0;
            int rootY = 0;
            Window child = 0;
            XTranslateCoordinates(display_, window_, attributes.root, x, y, &rootX, &rootY, &child);
            XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
            pointerAt_.emplace(x, y);
        }
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        ++clicks;
        return true;
    }

    void combo(const std::string& text) {
        std::vector<KeyCode> codes;
        for (const std::string& name : split(text, '+')) {
            codes.push_back(XKeysymToKeycode(display_, keySymOf(name)));
        }
        for (const KeyCode code : codes) {
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
        }
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
            XTestFakeKeyEvent(display_, *code, False, CurrentTime);
        }
        ++keys;
    }

    Display* display_;
    Window window_;
    std::optional<std::pair<int, int>> pointerAt_;
    std::map<std::string, std::size_t> turns_;
};

bool windowGone = false;
volatile sig_atomic_t stopAsked = 0;

void askStop(int) {
    stopAsked = 1;
}

int noteError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) {
        windowGone = true;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Window window = 0;
    long long forMs = -1;
    double rate = 0;
    bool topRate = false;
    std::vector<Slot> slots;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage(("no value after " + argument).c_str());
            }
            return argv[++i];
        };
        if (argument == "--window") {
            window = std::strtoul(value().c_str(), nullptr, 0);
        } else if (argument == "--for-ms") {
            forMs = std::atoll(value().c_str());
        } else if (argument == "--rate") {
            const std::string given = value();
            topRate = given == "max";
            rate = topRate ? 0 : std::atof(given.c_str());
            if (!topRate && rate <= 0) {
                usage("the rate is a positive number or max");
            }
        } else {
            Slot slot;
            for (const std::string& word : split(argument, ' ')) {
                if (!word.empty()) {
                    slot.push_back(parseAction(word));
                }
            }
            slots.push_back(slot);
        }
    }
    if (window == 0 || forMs < 0 || (!topRate && rate <= 0) || slots.empty()) {
        usage("a window, a duration, a rate and at least one slot are needed");
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        usage("no X display");
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        usage("the display has no XTEST");
    }
    XSetErrorHandler(noteError);
    signal(SIGTERM, askStop);
    signal(SIGINT, askStop);
    // The server takes the stream even while the game grabs nothing.
    XTestGrabControl(display, True);

    Sender sender(display, window);
    const long long begun = nowNs();
    const long long ends = begun + forMs * 1000000LL;
    const long long cycleNs = topRate ? 0 : static_cast<long long>(1e9 / rate);
    const long long slotNs = cycleNs / static_cast<long long>(slots.size());
    long long cycles = 0;
    long long latestNs = 0;
    long long now = begun;
    while (now < ends && !windowGone && stopAsked == 0) {
        bool whole = true;
        for (std::size_t s = 0; s < slots.size() && !windowGone && stopAsked == 0; ++s) {
            if (!topRate) {
                const long long due = begun + cycles * cycleNs + static_cast<long long>(s) * slotNs;
                if (due >= ends) {
                    now = ends;
                    whole = false;
                    break;
                }
                if (now < due) {
                    sleepUntil(due);
                } else {
                    latestNs = std::max(latestNs, now - due);
                }
            }
            for (Action& action : slots[s]) {
                if (!sender.send(action)) {
                    windowGone = true;
                    break;
                }
            }
            // Waited on, so that what counts as sent the server has taken.
            XSync(display, False);
            now = nowNs();
        }
        if (whole && !windowGone && stopAsked == 0) {
            ++cycles;
        }
    }
    const long long tookMs = (std::min(now, ends) - begun) / 1000000LL;
    const double delivered = tookMs > 0 ? cycles * 1000.0 / static_cast<double>(tookMs) : 0;
    char asked[32];
    if (topRate) {
        std::snprintf(asked, sizeof asked, "max");
    } else {
        std::snprintf(asked, sizeof asked, "%g", rate);
    }
    std::printf(
        "delivered %lld clicks and %lld keys in %lld ms, %.0f rounds of its slots a second (%s "
        "asked), "
        "at most %lld ms behind its schedule\n",
        sender.clicks, sender.keys, tookMs, delivered, asked, latestNs / 1000000LL);
    XCloseDisplay(display);
    return 0;
}
