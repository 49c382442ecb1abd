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

}  // namespace

TranslatedLayout::TranslatedLayout(const Catalog& words)
    : controls_(detail::controls), accessible_(detail::accessible), layout_(korvo::layout) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controlTexts_[i] = translatedFilled(words, controls_[i].text);
        controls_[i].text = controlTexts_[i];
    }
    for (std::size_t i = 0; i < accessible_.size(); ++i) {
        accessibleNames_[i] = translated(words, accessible_[i].name);
        accessible_[i].name = accessibleNames_[i];
    }
    layout_.controls = controls_;
    layout_.accessible = accessible_;
}

}  // namespace korvo
