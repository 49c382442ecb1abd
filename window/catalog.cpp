/*
 * Holds the program's texts in one language, indexed by message id, together with the layout made
 * for them. A catalog starts from the English texts and takes over the translations that pass
 * standsIn, so a message without a usable one stays English. Bytes of a .mo file go through
 * MoReader into entries, then through fromEntries into the constructor, which builds the layout
 * from the finished texts. fill and filled put a figure into a text at its placeholder.
 */
#include "window/catalog.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "window/translated_layout.h"

namespace korvo {

namespace {

constexpr std::string_view placeholder = "%s";

// How often the needle stands in the text, without overlaps.
std::size_t occurrences(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

// A translation may stand in for its English text when it holds the same "%s" figures and no
// other '%', which the filling would leave as it is.
bool standsIn(std::string_view english, std::string_view translation) {
    // Each '%' of the English text counts as a figure. With one wanted, "%s of %d" is refused: it
    // has one "%s" but two '%'.
    const std::size_t wanted = occurrences(english, "%");
    return occurrences(translation, placeholder) == wanted &&
           occurrences(translation, "%") == wanted;
}

// Reads the .mo format: a header of 32-bit words, then two tables of (length, offset) pairs,
// the originals sorted and the translations in the same order, each string ending in a NUL.
class MoReader {
public:
    // The reader keeps only a view, so the bytes must outlive it.
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::vector<Catalog::Entry>> entries() {
        // The magic number comes first because it settles swapped_, which every later word depends
        // on. Read as little-endian, it appears with its bytes reversed in a big-endian file.
        const std::optional<std::uint32_t> magic = word(0);
        if (!magic) {
            return std::nullopt;
        }
        if (*magic == 0x950412DEu) {
            swapped_ = false;
        } else if (*magic == 0xDE120495u) {
            swapped_ = true;
        } else {
            return std::nullopt;
        }
        const auto revision = word(4);
        const auto count = word(8);
        const auto originals = word(12);
        const auto translations = word(16);
        // The upper half of the revision is the major number; 0 and 1 are accepted.
        if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations) {
            return std::nullopt;
        }
        std::vector<Catalog::Entry> found;
        // The count is not trusted for an allocation: one too large ends in nullopt at the first
        // pair outside the bytes. A single bad string refuses the whole file.
        for (std::uint32_t i = 0; i < *count; ++i) {
            const auto english = string(*originals, i);
            const auto translation = string(*translations, i);
            if (!english || !translation) {
                return std::nullopt;
            }
            found.push_back({*english, *translation});
        }
        return found;
    }

private:
    std::optional<std::uint32_t> word(std::uint64_t at) const {
        if (at + 4 > bytes_.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes_[at + static_cast<std::size_t>(i)]);
            // The first byte is shifted by 0 in a little-endian file and by 24 in a swapped one.
            const int shift = swapped_ ? 8 * (3 - i) : 8 * i;
            value |= static_cast<std::uint32_t>(byte) << shift;
        }
        return value;
    }

    std::optional<std::string_view> string(std::uint32_t table, std::uint32_t index) const {
        // Worked out in 64 bits, so a large table offset or index cannot wrap round to a place
        // inside the bytes.
        const std::uint64_t pair = table + 8ull * index;
        const auto length = word(pair);
        const auto offset = word(pair + 4);
        if (!length || !offset) {
            return std::nullopt;
        }
        // The length leaves out the NUL, so end is the NUL's own place and must lie inside the
        // bytes. Length 3 at offset 60 needs a NUL at 63.
        const std::uint64_t end = std::uint64_t{*offset} + *length;
        if (end >= bytes_.size() || bytes_[end] != '\0') {
            return std::nullopt;
        }
        return bytes_.substr(*offset, *length);
    }

    std::string_view bytes_;
    bool swapped_ = false;
};

}  // namespace

Catalog::Catalog() : Catalog(sourceTexts()) {}

// The layout reads a catalog still under construction, so texts_ must be declared before layout_
// in the class: members are initialised in that order, not in the order written here.
Catalog::Catalog(Texts texts)
    : texts_(std::move(texts)), layout_(std::make_shared<const TranslatedLayout>(*this)) {}

Catalog::Texts Catalog::sourceTexts() {
    Texts texts;
    for (const MessageRow& row : messages) {
        texts[static_cast<std::size_t>(row.id)] = row.english;
    }
    return texts;
}

const Catalog& Catalog::english() {
    // Made at the first call and kept until the program ends, so the reference stays good.
    static const Catalog source;
    return source;
}

Catalog Catalog::fromEntries(std::span<const Entry> entries) {
    Texts texts = sourceTexts();
    for (const Entry& entry : entries) {
        // The first row with the English text takes the translation, so messages need distinct
        // English texts. Entries matching no row are passed over, and of several for one row the
        // last acceptable one stays.
        const auto row = std::find_if(messages.begin(), messages.end(), [&](const MessageRow& r) {
            return r.english == entry.english;
        });
        if (row != messages.end() && !entry.translation.empty() &&
            standsIn(row->english, entry.translation)) {
            texts[static_cast<std::size_t>(row->id)] = entry.translation;
        }
    }
    return Catalog(std::move(texts));
}

// Gives nothing only when the format cannot be read; a readable file without usable translations
// gives the English texts.
std::optional<Catalog> Catalog::fromMo(std::string_view bytes) {
    const std::optional<std::vector<Entry>> entries = MoReader(bytes).entries();
    if (!entries) {
        return std::nullopt;
    }
    return fromEntries(*entries);
}

std::string Catalog::filled(Message id, std::string_view figure) const {
    std::string line;
    fill(id, figure, line);
    return line;
}

// Overwrites line but can reuse its storage from call to call. The figure must not be a view into
// line, which changes before the figure is read. A text without a placeholder is given as it is
// and the figure dropped.
void Catalog::fill(Message id, std::string_view figure, std::string& line) const {
    const std::string_view words = text(id);
    const std::size_t at = words.find(placeholder);
    if (at == std::string_view::npos) {
        line.assign(words);
        return;
    }
    // Put together in at most one allocation.
    line.reserve(words.size() - placeholder.size() + figure.size());
    // For "Left: %s s" and "60", at is 6: "Left: " goes in, then "60", then " s" from position 8.
    line.assign(words.substr(0, at));
    line.append(figure);
    line.append(words.substr(at + placeholder.size()));
}

const forms::Layout& Catalog::layout() const {
    return layout_->layout();
}

}  // namespace korvo
