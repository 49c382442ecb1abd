#pragma once

// The game's record of fields, and everything a caller needs to work with them.

#include "market/money.h"
#include "market/quotes.h"
#include "market/spread_value.h"
#include "market/text.h"

namespace market {

// The field names are the game's own. Every field starts at zero and the spread empty.
struct GameState {
    Money AskPrice;
    Money AskUnits;
    Money BidPrice;
    Money BidUnits;
    Money Cash;
    Counter Inventory = 0;
    Counter TimeLeft = 0;
    SpreadValue Spread;
};

}  // namespace market
