#pragma once

// frmKorvo: the game's one window. It owns the game's state and one handler for each event it
// reacts to; each handler is a fixed list of steps, and their order matters wherever a pump, a
// pause or a write to the hidden spread carrier Label7 sits between them.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "forms/runtime.h"
#include "market/game_state.h"
#include "market/locale.h"
#include "window/catalog.h"
#include "window/layout.h"

namespace korvo {

class frmKorvo final : public forms::Form {
public:
    // The catalog gives the window's words; it must outlive the window, as the locale must.
    frmKorvo(forms::Runtime& runtime, const market::Locale& locale,
             const Catalog& words = Catalog::english());
    frmKorvo(forms::Runtime& runtime, const market::Locale& locale, Catalog&& words) = delete;
    // The layout it gives the runtime is the catalog's.
    frmKorvo(const frmKorvo&) = delete;
    frmKorvo& operator=(const frmKorvo&) = delete;

    const forms::Layout& layout() const override;
    void load() override;
    void click(forms::ControlId button) override;
    void tick(forms::TimerId timer) override;
    void changed(forms::ControlId control) override;

    const market::GameState& state() const { return state_; }

    void Form_Load();
    void Command3_Click();  // Start
    void Command2_Click();  // Stop
    void Command1_Click();  // Exit
    void tmrClock_Timer();
    void tmrEndOfGame_Timer();
    void tmrAsk_Timer();
    void tmrBid_Timer();
    void Label7_Change();
    void cmdBuy_Click();
    void cmdSell_Click();
    void txtAsk_Change();
    void txtBid_Change();

private:
    void stopGame();
    void writeTimeLeft();
    void emptyQuoteDisplays(std::span<const forms::ControlId> inOrder);
    market::Money unitsOf(forms::ControlId unitBox) const;
    std::optional<market::Money> readUnitBox(forms::ControlId unitBox) const;
    void showUnitBoxProblem(forms::ControlId unitBox);

    forms::Runtime& runtime_;
    const market::Locale& locale_;
    const Catalog& words_;
    market::GameState state_;
    // Kept, so that the lines written every second and every beat reuse their storage.
    std::string timeLeftLine_;
    std::string spreadLine_;
};

}  // namespace korvo
