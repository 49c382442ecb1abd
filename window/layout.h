#pragma once

// The window as designed: every control and timer of frmKorvo, one row each. Every runtime builds
// the window from this table, and the handlers address controls by the ids below.

#include <array>
#include <cstddef>
#include <string_view>

#include "forms/layout.h"
#include "window/messages.h"

namespace korvo {

namespace colour {
inline constexpr forms::BgrColour teal = 0x00C0C000;
inline constexpr forms::BgrColour paleCyan = 0x00FFFFC0;
inline constexpr forms::BgrColour buyGreen = 0x0000C000;
inline constexpr forms::BgrColour sellRust = 0x000040C0;
inline constexpr forms::BgrColour adviceGreen = 0x0000FF00;
inline constexpr forms::BgrColour silver = 0x00C0C0C0;
}  // namespace colour

namespace detail {
using forms::Alignment;
using forms::Border;
using forms::ControlKind;
using forms::Font;
using forms::Paint;
using forms::TextEntry;

inline constexpr Font normal12{12.0, false};
inline constexpr Font bold12{12.0, true};
inline constexpr Font bold13_5{13.5, true};
inline constexpr Font normal9_75{9.75, false};

inline constexpr Paint teal = Paint::fixed(colour::teal);
inline constexpr Paint paleCyan = Paint::fixed(colour::paleCyan);
inline constexpr Paint none{};

// The longest text a unit box takes: a sign, the 15 whole digits of the Money range with 4 group
// separators, a decimal separator and 11 decimals. No usable unit count needs more; a paste is cut
// to it.
constexpr int unitBoxLength = 32;
constexpr int anyLength = 0;

constexpr bool shown = true;
constexpr bool hidden = false;
constexpr bool quiet = false;
constexpr bool raisesChange = true;

// clang-format off
inline constexpr std::array<forms::ControlRow, 25> controls{{
    // name         kind                  L      T     W     H    text                 back                              fore                        font        align               border          tab  visible  change        max (and, for a unit box, what it takes)
    {"Label5",      ControlKind::Label,   1320,  360, 7215,  615, "",                  teal,                             none,                       normal12,   Alignment::Centre,  Border::None,   20,  shown,   quiet,        anyLength},
    {"Label1",      ControlKind::Label,   2850, 1350, 1575,  345, "Asking Price",      teal,                             none,                       bold12,     Alignment::Left,    Border::None,    0,  shown,   quiet,        anyLength},
    {"Label2",      ControlKind::Label,   5460, 1350, 1695,  345, "Bidding Price",     teal,                             none,                       bold12,     Alignment::Left,    Border::None,    2,  shown,   quiet,        anyLength},
    {"lblAskPrice", ControlKind::Label,   2970, 1800, 1215,  375, "",                  Paint::windowBackground(),        Paint::windowText(),        normal12,   Alignment::Centre,  Border::Flat,    1,  shown,   quiet,        anyLength},
    {"lblBidPrice", ControlKind::Label,   5670, 1800, 1215,  375, "",                  Paint::windowBackground(),        Paint::windowText(),        normal12,   Alignment::Centre,  Border::Flat,    3,  shown,   quiet,        anyLength},
    {"Label8",      ControlKind::Label,   1710, 2700, 6465,  375, "",                  teal,                             none,                       bold13_5,   Alignment::Centre,  Border::None,   15,  shown,   quiet,        anyLength},
    {"txtAsk",      ControlKind::TextBox, 1800, 3600, 1335,  375, "10",                none,                             none,                       normal12,   Alignment::Centre,  Border::None,   17,  shown,   raisesChange, unitBoxLength, TextEntry::SignedDecimal},
    {"txtBid",      ControlKind::TextBox, 6720, 3600, 1335,  375, "10",                none,                             none,                       normal12,   Alignment::Centre,  Border::None,   18,  shown,   raisesChange, unitBoxLength, TextEntry::SignedDecimal},
    {"Label10",     ControlKind::Label,   3360, 3780, 3135,  315, "Cash Value Earned", teal,                             none,                       bold12,     Alignment::Centre,  Border::None,   16,  shown,   quiet,        anyLength},
    {"Shape1",      ControlKind::Shape,   1710, 4020, 1515,  825, "",                  teal,                             Paint::fixed(colour::silver), std::nullopt, Alignment::Left, Border::Flat, std::nullopt, shown, quiet,        anyLength},
    {"Shape2",      ControlKind::Shape,   6630, 4020, 1515,  825, "",                  teal,                             Paint::fixed(colour::silver), std::nullopt, Alignment::Left, Border::Flat, std::nullopt, shown, quiet,        anyLength},
    {"cmdBuy",      ControlKind::Button,  1800, 4140, 1335,  615, "&Buy",              Paint::fixed(colour::buyGreen),   none,                       bold12,     Alignment::Centre,  Border::None,   12,  shown,   quiet,        anyLength, TextEntry::Any, 'B'},
    {"cmdSell",     ControlKind::Button,  6720, 4140, 1335,  615, "&Sell",             Paint::fixed(colour::sellRust),   none,                       bold12,     Alignment::Centre,  Border::None,   13,  shown,   quiet,        anyLength, TextEntry::Any, 'S'},
    {"lblCash",     ControlKind::Label,   3990, 4230, 1935,  375, "",                  paleCyan,                         none,                       normal12,   Alignment::Centre,  Border::Sunken,  8,  shown,   quiet,        anyLength},
    {"lblTimeLeft", ControlKind::Label,   3900, 5250, 2175,  315, "Time Left: 60 sec", teal,                             none,                       bold12,     Alignment::Centre,  Border::None,   11,  shown,   quiet,        anyLength},
    {"Command3",    ControlKind::Button,  2490, 6030, 1425,  555, "Start",             none,                             none,                       normal9_75, Alignment::Centre,  Border::None,   22,  shown,   quiet,        anyLength},
    {"Command2",    ControlKind::Button,  4245, 6030, 1425,  555, "Stop",              none,                             none,                       normal9_75, Alignment::Centre,  Border::None,   21,  shown,   quiet,        anyLength},
    {"Command1",    ControlKind::Button,  6000, 6030, 1425,  555, "Exit",              none,                             none,                       normal9_75, Alignment::Centre,  Border::None,   19,  shown,   quiet,        anyLength},
    // Never shown, and placed outside the client area.
    {"Label3",      ControlKind::Label,  10740, 1380, 1575,  315, "Num Units",         teal,                             none,                       bold12,     Alignment::Left,    Border::None,    4,  hidden,  quiet,        anyLength},
    {"lblAskUnits", ControlKind::Label,  10770, 1650, 1305,  375, "",                  paleCyan,                         none,                       std::nullopt, Alignment::Left,  Border::Sunken,  5,  hidden,  quiet,        anyLength},
    {"Label4",      ControlKind::Label,  12390, 1380, 1575,  315, "Num Units",         teal,                             none,                       bold12,     Alignment::Left,    Border::None,    6,  hidden,  quiet,        anyLength},
    {"lblBidUnits", ControlKind::Label,  12480, 1680, 1305,  375, "",                  paleCyan,                         none,                       std::nullopt, Alignment::Left,  Border::Sunken,  7,  hidden,  quiet,        anyLength},
    {"Label7",      ControlKind::Label,  14070, 1350,  615,  615, "",                  paleCyan,                         none,                       normal12,   Alignment::Left,    Border::Sunken, 14,  hidden,  raisesChange, anyLength},
    {"lblInventory",ControlKind::Label,   3300, 7650, 1215,  375, "",                  paleCyan,                         none,                       std::nullopt, Alignment::Left,  Border::Sunken, 10,  hidden,  quiet,        anyLength},
    {"Label6",      ControlKind::Label,   2520, 7860, 2715,  315, "Minimize Inventory", teal,                            none,                       bold12,     Alignment::Centre,  Border::None,    9,  hidden,  quiet,        anyLength},
}};

inline constexpr std::array<forms::TimerRow, 4> timers{{
    {"tmrAsk",       2000,  true},
    {"tmrBid",       2000,  true},
    {"tmrClock",     1000,  true},
    {"tmrEndOfGame", 60000, true},
}};
// clang-format on

// What a screen reader is told of a control beyond what it shows: a display is named by its
// caption and its value, a unit box and a frame by what they do for their button, whose frame
// is labelled by it.
inline constexpr std::array<forms::AccessibleRow, 7> accessible{{
    {"lblAskPrice", "Label1", messageRow(Message::AskingPriceReading).english},
    {"lblBidPrice", "Label2", messageRow(Message::BiddingPriceReading).english},
    {"lblCash", "Label10", messageRow(Message::CashReading).english},
    {"txtAsk", "", messageRow(Message::UnitsToBuy).english},
    {"txtBid", "", messageRow(Message::UnitsToSell).english},
    {"Shape1", "cmdBuy", messageRow(Message::BuyFrame).english},
    {"Shape2", "cmdSell", messageRow(Message::SellFrame).english},
}};

// The same controls arranged for a phone held upright, where the window would be drawn below
// three quarters of its size: one column for a thumb, the prices side by side over their unit
// boxes and buttons, every text at least 16 CSS pixels and every button and box at least 44 at
// the design's size. The spread line has room for a second line, which the longest
// translations take. Every shown control has its place here; the hidden ones stay where they are.
inline constexpr Font normal13_5{13.5, false};
inline constexpr Font normal15{15.0, false};
inline constexpr Font bold15{15.0, true};

// clang-format off
inline constexpr std::array<forms::Placement, 18> portraitPlacements{{
    // name          L     T     W     H    font
    {"Label5",       120,  120, 4920, 1560, normal12},
    {"Label1",       120, 1800, 2400,  420, bold13_5},
    {"Label2",      2640, 1800, 2400,  420, bold13_5},
    {"lblAskPrice",  120, 2280, 2400,  600, normal13_5},
    {"lblBidPrice", 2640, 2280, 2400,  600, normal13_5},
    {"Label8",       120, 2970, 4920,  600, bold12},
    {"txtAsk",       240, 3660, 2160,  720, normal15},
    {"txtBid",      2760, 3660, 2160,  720, normal15},
    {"Shape1",       120, 4500, 2400, 1320, std::nullopt},
    {"Shape2",      2640, 4500, 2400, 1320, std::nullopt},
    {"cmdBuy",       240, 4620, 2160, 1080, bold15},
    {"cmdSell",     2760, 4620, 2160, 1080, bold15},
    {"Label10",      120, 5940, 4920,  420, bold13_5},
    {"lblCash",     1080, 6360, 3000,  600, normal13_5},
    {"lblTimeLeft",  120, 7080, 4920,  420, bold13_5},
    {"Command3",     120, 7620, 1560,  720, normal13_5},
    {"Command2",    1800, 7620, 1560,  720, normal13_5},
    {"Command1",    3480, 7620, 1560,  720, normal13_5},
}};
// clang-format on

inline constexpr forms::Arrangement portrait{5160, 8400, portraitPlacements};

}  // namespace detail

// The window in English; each catalog gives the runtimes a copy in its language
// (window/translated_layout.h).
// clang-format off
inline constexpr forms::Layout layout{
    "Korvo", detail::teal, 9750, 7245, detail::controls, detail::timers, detail::accessible,
    false, &detail::portrait,
};
// clang-format on

namespace detail {
// Looks a row up by name at compile time, so an id cannot drift from the table.
consteval forms::ControlId controlNamed(std::string_view name) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name) {
            return forms::ControlId{i};
        }
    }
    throw "no control of that name";
}
consteval forms::TimerId timerNamed(std::string_view name) {
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].name == name) {
            return forms::TimerId{i};
        }
    }
    throw "no timer of that name";
}
consteval bool messagesNameRows() {
    for (const MessageRow& row : messages) {
        if (!row.control.empty()) {
            controlNamed(row.control);
        }
    }
    for (const forms::AccessibleRow& row : accessible) {
        controlNamed(row.control);
        if (!row.labelledBy.empty()) {
            controlNamed(row.labelledBy);
        }
    }
    return true;
}
static_assert(messagesNameRows(),
              "every message that stands in a control names one, as every accessible row does");
consteval bool portraitPlacesEveryShownControlOnce() {
    for (const forms::ControlRow& row : controls) {
        std::size_t places = 0;
        for (const forms::Placement& placement : portraitPlacements) {
            places += placement.control == row.name ? 1 : 0;
        }
        if (places != (row.visible ? 1 : 0)) {
            return false;
        }
    }
    for (const forms::Placement& placement : portraitPlacements) {
        const forms::ControlRow& row = controls[controlNamed(placement.control).index];
        if (placement.left < 0 || placement.top < 0 ||
            placement.left + placement.width > portrait.clientWidth ||
            placement.top + placement.height > portrait.clientHeight ||
            (row.kind != forms::ControlKind::Shape && !placement.font)) {
            return false;
        }
    }
    return true;
}
static_assert(portraitPlacesEveryShownControlOnce(),
              "the portrait arrangement places every shown control once, inside its client area, "
              "each text in a font of its own");
}  // namespace detail

namespace control {
inline constexpr forms::ControlId Label5 = detail::controlNamed("Label5");
inline constexpr forms::ControlId Label1 = detail::controlNamed("Label1");
inline constexpr forms::ControlId Label2 = detail::controlNamed("Label2");
inline constexpr forms::ControlId lblAskPrice = detail::controlNamed("lblAskPrice");
inline constexpr forms::ControlId lblBidPrice = detail::controlNamed("lblBidPrice");
inline constexpr forms::ControlId Label8 = detail::controlNamed("Label8");
inline constexpr forms::ControlId txtAsk = detail::controlNamed("txtAsk");
inline constexpr forms::ControlId txtBid = detail::controlNamed("txtBid");
inline constexpr forms::ControlId Label10 = detail::controlNamed("Label10");
inline constexpr forms::ControlId Shape1 = detail::controlNamed("Shape1");
inline constexpr forms::ControlId Shape2 = detail::controlNamed("Shape2");
inline constexpr forms::ControlId cmdBuy = detail::controlNamed("cmdBuy");
inline constexpr forms::ControlId cmdSell = detail::controlNamed("cmdSell");
inline constexpr forms::ControlId lblCash = detail::controlNamed("lblCash");
inline constexpr forms::ControlId lblTimeLeft = detail::controlNamed("lblTimeLeft");
inline constexpr forms::ControlId Command3 = detail::controlNamed("Command3");
inline constexpr forms::ControlId Command2 = detail::controlNamed("Command2");
inline constexpr forms::ControlId Command1 = detail::controlNamed("Command1");
inline constexpr forms::ControlId Label3 = detail::controlNamed("Label3");
inline constexpr forms::ControlId lblAskUnits = detail::controlNamed("lblAskUnits");
inline constexpr forms::ControlId Label4 = detail::controlNamed("Label4");
inline constexpr forms::ControlId lblBidUnits = detail::controlNamed("lblBidUnits");
inline constexpr forms::ControlId Label7 = detail::controlNamed("Label7");
inline constexpr forms::ControlId lblInventory = detail::controlNamed("lblInventory");
inline constexpr forms::ControlId Label6 = detail::controlNamed("Label6");
}  // namespace control

namespace timer {
inline constexpr forms::TimerId tmrAsk = detail::timerNamed("tmrAsk");
inline constexpr forms::TimerId tmrBid = detail::timerNamed("tmrBid");
inline constexpr forms::TimerId tmrClock = detail::timerNamed("tmrClock");
inline constexpr forms::TimerId tmrEndOfGame = detail::timerNamed("tmrEndOfGame");
}  // namespace timer

}  // namespace korvo
