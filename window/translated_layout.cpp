#include "window/translated_layout.h"

#include <string_view>

#include "window/catalog.h"
#include "window/messages.h"

namespace korvo {

namespace {

constexpr std::string_view figure = "%s";

// The catalog's text for an English source text; a text that is no message stays as it is.
std::string_view translated(const Catalog& words, std::string_view english) {
    for (const MessageRow& message : messages) {
        if (message.english == english) {
            return words.text(message.id);
        }
    }
    return english;
}

// The same for a text that may be a message with its figure filled in ("Time Left: 60 sec").
std::string translatedFilled(const Catalog& words, std::string_view english) {
    if (english.empty()) {
        return {};
    }
    for (const MessageRow& message : messages) {
        const std::size_t at = message.english.find(figure);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view before = message.english.substr(0, at);
        const std::string_view after = message.english.substr(at + figure.size());
        if (english.size() >= before.size() + after.size() && english.starts_with(before) &&
            english.ends_with(after)) {
            return words.filled(
                message.id,
                english.substr(before.size(), english.size() - before.size() - after.size()));
        }
    }
    return std::string(translated(words, english));
}

// Whether a text reads from right to left, by the direction of its first letter (the first
// strong character of Unicode's bidirectional algorithm): Hebrew, Arabic and the scripts written
// like them go right to left, every other letter left to right; digits, spaces and punctuation
// take no side.
bool readsRightToLeft(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
            point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        at += length;
        const bool rightToLeft =
            (point >= 0x0590 && point <= 0x08FF) || (point >= 0xFB1D && point <= 0xFDFF) ||
            (point >= 0xFE70 && point <= 0xFEFF) || (point >= 0x10800 && point <= 0x10FFF) ||
            (point >= 0x1E800 && point <= 0x1EFFF);
        if (rightToLeft) {
            return true;
        }
        const bool asciiLetter = (point >= 'A' && point <= 'Z') || (point >= 'a' && point <= 'z');
        const bool otherLetter = point >= 0x00C0 && point != 0x00D7 && point != 0x00F7 &&
                                 !(point >= 0x2000 && point <= 0x2BFF) &&
                                 !(point >= 0x3000 && point <= 0x303F) &&
                                 !(point >= 0xFF00 && point <= 0xFF20);
        if (asciiLetter || otherLetter) {
            return false;
        }
    }
    return false;
}

}  // namespace

TranslatedLayout::TranslatedLayout(const Catalog& words)
    : controls_(detail::controls),
      accessible_(detail::accessible),
      portraitPlacements_(detail::portraitPlacements),
      portrait_(detail::portrait),
      layout_(korvo::layout) {
    // A window in a language that reads from right to left is the design seen in a mirror:
    // each control's place reflected across the client area, so that Buy stands on the right.
    layout_.rightToLeft = readsRightToLeft(words.text(Message::Intro));
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controlTexts_[i] = translatedFilled(words, controls_[i].text);
        controls_[i].text = controlTexts_[i];
        if (layout_.rightToLeft) {
            controls_[i].left = layout_.clientWidth - controls_[i].left - controls_[i].width;
        }
    }
    for (std::size_t i = 0; i < accessible_.size(); ++i) {
        accessibleNames_[i] = translated(words, accessible_[i].name);
        accessible_[i].name = accessibleNames_[i];
    }
    if (layout_.rightToLeft) {
        for (forms::Placement& placement : portraitPlacements_) {
            placement.left = portrait_.clientWidth - placement.left - placement.width;
        }
    }
    portrait_.placements = portraitPlacements_;
    layout_.controls = controls_;
    layout_.accessible = accessible_;
    layout_.portrait = &portrait_;
}

}  // namespace korvo
