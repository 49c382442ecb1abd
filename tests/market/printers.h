/*
 * Gives GoogleTest readable text for the market types; it finds PrintTo through argument-dependent
 * lookup, so the overloads must sit in the namespace of those types.
 */
#pragma once

// Readable failure messages for the market types.

#include <ostream>

#include "market/money.h"
#include "market/quotes.h"
#include "market/spread_value.h"

namespace market {

inline void PrintTo(Money value, std::ostream* out) {
    *out << "Money raw " << value.raw();
}

inline void PrintTo(const SpreadValue& value, std::ostream* out) {
    // Empty is printed apart from zero because the two compare unequal, and a failure between them
    // would otherwise read as 0 against 0.
    if (value.isEmpty()) {
        *out << "empty spread";
    } else {
        *out << "spread " << (value.isNegative() ? "-" : "") << value.magnitude()
             << " ten-thousandths";
    }
}

inline void PrintTo(Advice advice, std::ostream* out) {
    switch (advice) {
        case Advice::BuyAdvised:
            *out << "BuyAdvised";
            break;
        case Advice::SellAdvised:
            *out << "SellAdvised";
            break;
        case Advice::NoAdvice:
            *out << "NoAdvice";
            break;
    }
}

}  // namespace market
