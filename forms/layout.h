#pragma once

// The design-time description of a window: one row a control, one row a timer. Every runtime
// builds its window from the same table, so a layout fact is written down exactly once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // A button's access key in every language, kept beside the letter its caption marks, as a
    // translated program keeps its documented shortcuts; 0: only the caption's letter.
    char fixedAccessKey = 0;
};

// The letter a caption marks with '&' ("&Buy" gives 'B', "&Купить" 'К'), as a code point; "&&"
// stands for a plain '&'. Zero when it marks none, or when the mark is followed by a broken
// UTF-8 sequence.
constexpr char32_t accessKeyOf(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(caption[i + 1]);
        const std::size_t length = lead < 0x80u    ? 1
                                   : lead >= 0xF0u ? 4
                                   : lead >= 0xE0u ? 3
                                   : lead >= 0xC0u ? 2
                                                   : 0;
        if (length == 0 || i + 1 + length > caption.size()) {
            return 0;
        }
        char32_t letter = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(caption[i + 1 + k]);
            if ((next & 0xC0u) != 0x80u) {
                return 0;
            }
            letter = (letter << 6) | (next & 0x3Fu);
        }
        return letter;
    }
    return 0;
}

// The upper case of a letter of the scripts the window's captions are written in (Latin, Greek
// and Cyrillic; the others have no case), so that Alt+к and Alt+К are one key.
constexpr char32_t upperLetter(char32_t letter) {
    const bool lowerLatin =
        (letter >= U'a' && letter <= U'z') || (letter >= 0xE0 && letter <= 0xFE && letter != 0xF7);
    const bool lowerGreekOrCyrillic = (letter >= 0x3B1 && letter <= 0x3C9 && letter != 0x3C2) ||
                                      (letter >= 0x430 && letter <= 0x44F);
    if (lowerLatin || lowerGreekOrCyrillic) {
        return letter - 0x20;
    }
    if (letter >= 0x450 && letter <= 0x45F) {
        return letter - 0x50;
    }
    return letter;
}

struct TimerRow {
    std::string_view name;
    int intervalMs;
    bool enabledAtCreation;
};

// What a screen reader is told of a control beyond what it shows. Qt takes it in as its label
// relations, the page as aria-labelledby.
struct AccessibleRow {
    std::string_view control;
    // The control whose text says what this one is: the caption over a display, the button a text
    // box or a frame serves. Empty: none.
    std::string_view labelledBy;
    // The name where the label alone does not give it, a whole phrase of the window's language;
    // a "%s" in it stands for the control's own text as it shows. Empty: the platform's own.
    std::string_view name = {};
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
    std::span<const AccessibleRow> accessible = {};
    // The window's words read from right to left: the runtime sets the window's direction, so
    // that a left-aligned text starts at the right. The rows' places are mirrored already.
    bool rightToLeft = false;
    // An arrangement for a tall screen; none: the window keeps its own on every screen.
    const Arrangement* portrait = nullptr;
};

constexpr int twipsPerPixel = 15;

// A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
std::string shownCaption(std::string_view marked);

// Indices into Layout::controls and Layout::timers.
struct ControlId {
    std::size_t index;
    friend constexpr bool operator==(ControlId, ControlId) = default;
};
struct TimerId {
    std::size_t index;
    friend constexpr bool operator==(TimerId, TimerId) = default;
};

// A control's accessible row with its names looked up.
struct Access {
    std::optional<std::size_t> labelledBy;
    std::string_view name;
};
// Of every control, in the order of the rows; a row that names no control is left out.
std::vector<Access> accessOf(const Layout& layout);
// The name a screen reader gives a control that shows the text; empty: the platform's own. A
// control whose name takes its text and that shows none is called by its label alone.
std::string accessibleName(const Access& access, std::string_view shown, std::string_view label);

}  // namespace forms
