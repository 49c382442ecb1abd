#pragma once

// The design-time description of a window: one row a control, one row a timer. Every runtime
// builds its window from the same table, so a layout fact is written down exactly once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace forms {

// A colour as 0x00BBGGRR: red in the lowest byte, blue in the third.
using BgrColour = std::uint32_t;

constexpr int redOf(BgrColour c) {
    return static_cast<int>(c & 0xFFu);
}
constexpr int greenOf(BgrColour c) {
    return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int blueOf(BgrColour c) {
    return static_cast<int>((c >> 16) & 0xFFu);
}

// Where a control takes a colour from: the runtime's default for that kind of control, a fixed
// value, or one of the platform's current system colours.
struct Paint {
    enum class Source { Default, Fixed, WindowBackground, WindowText };
    Source source = Source::Default;
    BgrColour value = 0;

    static constexpr Paint fixed(BgrColour c) { return {Source::Fixed, c}; }
    static constexpr Paint windowBackground() { return {Source::WindowBackground, 0}; }
    static constexpr Paint windowText() { return {Source::WindowText, 0}; }
    friend constexpr bool operator==(Paint, Paint) = default;
};

struct Font {
    double points;
    bool bold;
    friend constexpr bool operator==(Font, Font) = default;
};

enum class ControlKind { Label, TextBox, Button, Shape };
enum class Alignment { Left, Centre };
enum class Border { None, Flat, Sunken };
// What a text box is for, so that a touch screen can offer the keyboard that fits it: any text, a
// number with a decimal separator, or such a number that may take a sign as well.
enum class TextEntry { Any, Decimal, SignedDecimal };

struct ControlRow {
    std::string_view name;
    ControlKind kind;
    // Position and size in twips from the top left of the client area (15 twips a pixel at 96 dpi).
    int left;
    int top;
    int width;
    int height;
    std::string_view text;  // a button's caption may mark its access key with '&'
    Paint back;
    Paint fore;                // text colour; for a shape, the colour of its border line
    std::optional<Font> font;  // empty: the runtime's default font
    Alignment alignment;
    Border border;
    std::optional<int> tabIndex;  // empty: the control takes no place in the tab order
    bool visible;
    bool raisesChange;  // the form's change handler runs when this control's text changes
    int maxLength =
        0;  // a text box's longest text, in characters, that the player can enter; 0: any
    TextEntry entry = TextEntry::Any;
};

struct TimerRow {
    std::string_view name;
    int intervalMs;
    bool enabledAtCreation;
};

// A control whose new text a screen reader is told unasked, as the player would see it change.
struct SpokenRow {
    std::string_view control;
    // Empty: every write of a text is spoken, the same text again included. A timer's name: only
    // the first write after that timer was started or stopped.
    std::string_view afterTimer;
    // Empty: a write of any text. Otherwise only a write of exactly this text.
    std::string_view text = {};
    // A display said right after the row's text, as it shows then; a blank one says nothing.
    std::string_view followedBy = {};
};

// What a screen reader calls the controls that serve a button, each a whole phrase of the
// window's language: the text box right above it, the frame around it, and what is said as the
// frame's advice moves to it. Empty: the runtime's own name, or nothing said.
struct ButtonWords {
    std::string_view button;
    std::string_view textBoxName;
    std::string_view frameName;
    std::string_view advised;
};

// Where a control stands, and in what font, in another arrangement of the same window.
struct Placement {
    std::string_view control;
    int left;  // twips from the top left of the arrangement's client area, as a control row's
    int top;
    int width;
    int height;
    std::optional<Font> font;  // empty: the control row's font
};

// The same window arranged for a screen taller than wide, where the window's own arrangement
// would be drawn small: the runtime that can tell such a screen moves every control of the list
// to its placement, and keeps the rest as the control rows have them.
struct Arrangement {
    int clientWidth;  // twips
    int clientHeight;
    std::span<const Placement> placements;
};

struct Layout {
    std::string_view caption;
    Paint back;
    int clientWidth;  // twips
    int clientHeight;
    std::span<const ControlRow> controls;
    std::span<const TimerRow> timers;
    std::span<const SpokenRow> spoken = {};
    // The timer that runs while the window is in play. A frame lit while it is stopped, by a
    // handler that carries on after the end, is said only once it runs again. Empty: always.
    std::string_view playTimer = {};
    std::span<const ButtonWords> buttonWords = {};
    // The description of a button whose frame is lit.
    std::string_view advisedDescription = {};
    // An arrangement for a tall screen; none: the window keeps its own on every screen.
    const Arrangement* portrait = nullptr;
};

constexpr int twipsPerPixel = 15;

// Indices into Layout::controls and Layout::timers.
struct ControlId {
    std::size_t index;
    friend constexpr bool operator==(ControlId, ControlId) = default;
};
struct TimerId {
    std::size_t index;
    friend constexpr bool operator==(TimerId, TimerId) = default;
};

}  // namespace forms
