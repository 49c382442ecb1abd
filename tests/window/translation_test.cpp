// The window in another language: the catalog's reading of .mo files, the translations it will
// not take, and the German window on the virtual clock, whose every word comes from its catalog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "market/money.h"
#include "tests/support/built_catalogs.h"
#include "tests/window/sim_window.h"
#include "window/catalog.h"
#include "window/layout.h"
#include "window/messages.h"

namespace {

using korvo::Catalog;
using korvo::Message;
using market::Money;
using window_test::SimWindow;
using namespace korvo::control;

// A .mo file as msgfmt lays it out: the header, the originals' table, the translations' table,
// then the strings, each followed by a NUL.
std::string moFile(const std::vector<std::pair<std::string, std::string>>& entries,
                   bool bigEndian) {
    std::string file;
    // Appends 32 bits one byte at a time, lowest first or highest first: 28 becomes 1C 00 00 00 in
    // little-endian order and 00 00 00 1C in big-endian.
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
            file += static_cast<char>((value >> shift) & 0xFFu);
        }
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    // Seven header words take 28 bytes, and each table takes 8 bytes an entry, a length and an
    // offset. With one entry the originals' table starts at 28, the translations' at 36 and the
    // strings at 44; with three, at 28, 52 and 76.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t offset = translations + 8 * count;
    word(0x950412DEu);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    // The originals go first and the translations second, in the tables and in the strings alike,
    // so one running offset serves both passes. Entries keep the order given; the format wants the
    // originals sorted, which is up to the caller.
    for (const bool translated : {false, true}) {
        for (const auto& [english, translation] : entries) {
            const std::string& text = translated ? translation : english;
            // The length leaves out the NUL while the step to the next offset counts it: in a file
            // of one entry, "&Buy" has length 4 at offset 44, so "&Kaufen" starts at 49.
            word(static_cast<std::uint32_t>(text.size()));
            word(offset);
            strings += text + '\0';
            offset += static_cast<std::uint32_t>(text.size() + 1);
        }
    }
    return file + strings;
}

TEST(Catalog, ReadsAMoFileOfEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const auto catalog =
            Catalog::fromMo(moFile({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                    {"&Buy", "&Kaufen"},
                                    {"Time Left: %s sec", "Noch %s Sekunden"}},
                                   bigEndian));
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog->text(Message::Buy), "&Kaufen");
        EXPECT_EQ(catalog->filled(Message::TimeLeft, "-1"), "Noch -1 Sekunden");
        EXPECT_EQ(catalog->text(Message::Sell), "&Sell");  // not in the file: English
    }
}

TEST(Catalog, RefusesBytesThatAreNoMoFile) {
    // One little-endian entry fixes the positions that the damage below relies on: tables at 28
    // and 36, strings at 44, 57 bytes in all.
    const std::string good = moFile({{"&Buy", "&Kaufen"}}, false);
    std::string badMagic = good;
    badMagic[0] = 'x';
    std::string newRevision = good;
    // The revision fills bytes 4 to 7 with its major number in the upper 16 bits, so byte 6 is the
    // low byte of that number.
    newRevision[6] = 2;  // major revision 2
    std::string offsetOutside = good;
    // Byte 35 is the highest byte of that offset, which turns 44 into 0x7F00002C.
    offsetOutside[28 + 4 + 3] = '\x7F';  // the original's offset, far beyond the end
    std::string unterminated = good;
    unterminated.back() = 'x';
    // Each case is spoiled in one way. The cut at 40 keeps the header and the originals' table,
    // which ends at 36, and stops halfway through the one row of the translations' table.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"shorter than the header", good.substr(0, 12)},
        {"a wrong magic number", badMagic},
        {"a revision this reader does not know", newRevision},
        {"a string beyond the end", offsetOutside},
        {"a string with no NUL after it", unterminated},
        {"cut inside the tables", good.substr(0, 40)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(Catalog::fromMo(bytes)) << what;
    }
    // The undamaged bytes must still load, or the refusals above would prove nothing.
    EXPECT_TRUE(Catalog::fromMo(good));
}

TEST(Catalog, KeepsTheEnglishWhereATranslationCannotStandInForIt) {
    struct Case {
        const char* what;
        Message message;
        std::string translation;
        std::string shown;
    };
    // A translation stands in only if it is not empty and has the same figures as the English: one
    // %s for one %s, none for none. A lone percent sign spoils even a text whose %s is right.
    const std::vector<Case> cases = {
        {"a whole translation", Message::TimeLeft, "Noch %s s", "Noch %s s"},
        {"the figure dropped", Message::TimeLeft, "Noch Sekunden", "Time Left: %s sec"},
        {"the figure twice", Message::TimeLeft, "%s: noch %s s", "Time Left: %s sec"},
        {"a figure of another kind", Message::TimeLeft, "Noch %d s", "Time Left: %s sec"},
        {"a figure where the English has none", Message::Start, "%s", "Start"},
        {"a stray percent sign", Message::SpreadLine, "Spanne %s %", "Bid Ask Spread  =  %s"},
        {"an empty translation", Message::Stop, "", "Stop"},
    };
    for (const Case& c : cases) {
        // The entry is keyed by the message's English text and passed as a pointer and a count of
        // one. A refused translation shows up as the English text, not as an error.
        const Catalog::Entry entry{korvo::messageRow(c.message).english, c.translation};
        EXPECT_EQ(Catalog::fromEntries({&entry, 1}).text(c.message), c.shown) << c.what;
    }
}

TEST(TranslatedWindow, InEnglishGivesTheRuntimeTheLayoutAsDesigned) {
    const SimWindow game;
    const forms::Layout& given = game.window.layout();
    const forms::Layout& designed = korvo::layout;
    // The loop indexes both lists by one number, so a difference in size must end the test before
    // it.
    ASSERT_EQ(given.controls.size(), designed.controls.size());
    for (std::size_t i = 0; i < designed.controls.size(); ++i) {
        EXPECT_EQ(given.controls[i].text, designed.controls[i].text) << designed.controls[i].name;
    }
    ASSERT_EQ(given.accessible.size(), designed.accessible.size());
    for (std::size_t i = 0; i < designed.accessible.size(); ++i) {
        EXPECT_EQ(given.accessible[i].control, designed.accessible[i].control);
        EXPECT_EQ(given.accessible[i].labelledBy, designed.accessible[i].labelledBy);
        EXPECT_EQ(given.accessible[i].name, designed.accessible[i].name);
    }
}

// Every word of the German window is its catalog's, and none is the English one.
TEST(TranslatedWindow, InGermanShowsEveryTextFromTheCatalog) {
    const Catalog german = builtCatalog("de");
    const auto de = [&](Message id) { return std::string(german.text(id)); };
    // This comes first because a message the catalog lacks reads as English: only where the two
    // differ can the comparisons below tell a German text from one left untranslated.
    for (const korvo::MessageRow& row : korvo::messages) {
        EXPECT_NE(german.text(row.id), row.english) << "untranslated: " << row.english;
    }
    SimWindow game(german);
    const forms::Layout& layout = game.window.layout();
    const std::vector<std::pair<forms::ControlId, Message>> captions = {
        {Label1, Message::AskingPrice},
        {Label2, Message::BiddingPrice},
        {Label10, Message::CashValueEarned},
        {cmdBuy, Message::Buy},
        {cmdSell, Message::Sell},
        {Command3, Message::Start},
        {Command2, Message::Stop},
        {Command1, Message::Exit},
    };
    for (const auto& [control, message] : captions) {
        EXPECT_EQ(layout.controls[control.index].text, de(message));
    }
    EXPECT_EQ(layout.controls[lblTimeLeft.index].text, german.filled(Message::TimeLeft, "60"));
    std::vector<std::string> names;
    for (const forms::AccessibleRow& row : layout.accessible) {
        names.emplace_back(row.name);
    }
    // Comparing whole lists fixes the number and order of the accessible names too, so a row added
    // to the layout must be added here.
    EXPECT_EQ(names, (std::vector<std::string>{
                         de(Message::AskingPriceReading), de(Message::BiddingPriceReading),
                         de(Message::CashReading), de(Message::UnitsToBuy),
                         de(Message::UnitsToSell), de(Message::BuyFrame), de(Message::SellFrame)}));
    EXPECT_EQ(game.text(Label5), de(Message::Intro));

    // Start takes the first second off at once, 60 to 59, and the beat below takes two more, to
    // 57. With the ask at 30 and the bid at 40 the spread is 30 - 40 = -10.
    game.click(Command3);
    EXPECT_EQ(game.text(lblTimeLeft), german.filled(Message::TimeLeft, "59"));
    game.playBeat(Money::whole(30), Money::whole(40));
    EXPECT_EQ(game.text(Label8), german.filled(Message::SpreadLine, "-10"));
    EXPECT_EQ(game.text(lblTimeLeft), german.filled(Message::TimeLeft, "57"));
    game.type(txtAsk, "zehn");
    EXPECT_EQ(game.sim.inputProblem(txtAsk), de(Message::UnitBoxProblem));
    game.click(Command2);
    EXPECT_EQ(game.text(lblTimeLeft), de(Message::StoppedLine));
}

// Alt and the marked letter press a button; in every language Buy and Sell keep one letter each,
// and no two buttons of the window share one.
TEST(TranslatedWindow, EveryLanguageGivesBuyAndSellAccessKeysOfTheirOwn) {
    for (const std::string& language : builtLanguages()) {
        SCOPED_TRACE(language);
        const Catalog words = builtCatalog(language);
        const SimWindow game(words);
        std::vector<std::string> letters;
        for (const forms::ControlRow& row : game.window.layout().controls) {
            // Hidden buttons, and further down those without a marked letter, are passed over; the
            // count at the end depends on this.
            if (row.kind != forms::ControlKind::Button || !row.visible) {
                continue;
            }
            const std::size_t mark = row.text.find('&');
            if (mark == std::string_view::npos) {
                continue;
            }
            // This must be fatal: the code below reads the byte after the mark, and a caption that
            // ends in '&' has none.
            ASSERT_LT(mark + 1, row.text.size()) << row.text;
            EXPECT_EQ(row.text.find('&', mark + 1), std::string_view::npos) << row.text;
            // A letter of another script (Cyrillic, Arabic) is the whole UTF-8 sequence that
            // its lead byte starts; an ASCII one must be a letter, and counts in either case.
            const auto lead = static_cast<unsigned char>(row.text[mark + 1]);
            // The lead byte tells how many bytes to take: К is D0 9A, and D0 lies below E0, so 2.
            // Taking one byte would make different Cyrillic letters with the same lead byte look
            // alike.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            std::string letter(row.text.substr(mark + 1, length));
            if (lead < 0x80) {
                EXPECT_TRUE(std::isalpha(lead)) << row.text;
                letter[0] = static_cast<char>(std::tolower(lead));
            }
            EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0) << row.text;
            letters.push_back(letter);
        }
        const std::string buy(game.window.layout().controls[cmdBuy.index].text);
        const std::string sell(game.window.layout().controls[cmdSell.index].text);
        EXPECT_NE(buy.find('&'), std::string::npos) << buy;
        EXPECT_NE(sell.find('&'), std::string::npos) << sell;
        // Buy and Sell are both marked, so a count of two leaves no marked letter for another
        // visible button.
        EXPECT_EQ(letters.size(), 2u);
    }
}

}  // namespace

// A catalog whose words read from right to left makes the window the design in a mirror: each
// control's place reflected across the client area, so that Buy stands on the right and each
// frame still frames its button; a catalog of a left-to-right script leaves the places alone.
// The direction is the first letter's, wherever digits or punctuation come before it.
TEST(TranslatedWindow, MirrorsThePlacesOfAWindowThatReadsRightToLeft) {
    const forms::Layout& design = korvo::layout;
    struct Case {
        std::string intro;
        bool rightToLeft;
    };
    const std::vector<Case> cases = {
        {"Stell dir vor, eine KI rät dir.", false},
        {"Представьте, что ИИ советует вам.", false},
        {"AIプログラムが助言します。", false},
        {"«60» 秒", false},
        {"تخيّل أن برنامج ذكاء اصطناعي ينصحك.", true},
        {"60 — דמיינו תוכנה שמייעצת לכם.", true},
        {"... 1,5 Kaufen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intro);
        // The intro is the one translated text and the others stay English, so a mirrored window
        // shows that the intro's direction alone turns it.
        const std::vector<Catalog::Entry> entries = {
            {korvo::messageRow(Message::Intro).english, c.intro}};
        const Catalog words = Catalog::fromEntries(entries);
        const forms::Layout& shown = words.layout();
        EXPECT_EQ(shown.rightToLeft, c.rightToLeft);
        ASSERT_EQ(shown.controls.size(), design.controls.size());
        for (std::size_t i = 0; i < design.controls.size(); ++i) {
            const forms::ControlRow& row = design.controls[i];
            // The control's right edge becomes the one to measure from, so its width comes off
            // too: in an area 500 wide, a control at 100 that is 80 wide moves to 500 - 100 - 80 =
            // 320, which leaves 100 on its right.
            const int left = c.rightToLeft ? design.clientWidth - row.left - row.width : row.left;
            EXPECT_EQ(shown.controls[i].left, left) << row.name;
            EXPECT_EQ(shown.controls[i].top, row.top) << row.name;
            EXPECT_EQ(shown.controls[i].width, row.width) << row.name;
        }
        const auto& buy = shown.controls[cmdBuy.index];
        const auto& sell = shown.controls[cmdSell.index];
        // Buy stands left of Sell in the design, so the comparison must be false there and true in
        // the mirror.
        EXPECT_EQ(buy.left > sell.left, c.rightToLeft);
        for (const auto& [frame, button] :
             {std::pair{Shape1, cmdBuy}, std::pair{Shape2, cmdSell}}) {
            const auto& f = shown.controls[frame.index];
            const auto& b = shown.controls[button.index];
            // This holds in the mirror only if frame and button are each reflected with their own
            // width; their edges may touch.
            EXPECT_TRUE(f.left <= b.left && b.left + b.width <= f.left + f.width) << b.name;
        }
    }
}
