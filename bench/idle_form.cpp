/*
 * Lends the runtime the game's own layout by reference, not a copy.
 */
#include "bench/idle_form.h"

#include "window/layout.h"

namespace bench {

const forms::Layout& IdleForm::layout() const {
    return korvo::layout;
}

}  // namespace bench
