#include <emscripten.h>
#include <gtest/gtest.h>

#include <cctype>

#include "forms/web/runtime.h"
#include "tests/contract/contract_test.h"
#include "tests/web/contract/player.h"

// The contract's cases in the page. The player acts through the page's own listeners: a click,
// an input event or a key press dispatched on the element, which the listener posts to the
// loop's queue.
namespace contract {

namespace {

class WebDriver final : public Driver {
public:
    forms::Runtime& runtime() override { return app_; }
    void start(forms::Form& form) override { app_.start(form); }
    void click(forms::ControlId button) override { contract_click(button.index); }
    void accessKey(char letter, bool repeated) override {
        contract_access_key(std::toupper(static_cast<unsigned char>(letter)), repeated ? 1 : 0);
    }
    void edit(forms::ControlId textBox, const std::string& text) override {
        contract_type(textBox.index, text.data(), text.size());
    }
    // A page has no window of its own to close: the tab's going is the platform's window gone.
    void closeWindow() override { app_.windowGone(); }
    void round() override { app_.round(); }
    bool roundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        return app_.roundsUntil(done, limit);
    }
    std::chrono::milliseconds now() override {
        return std::chrono::milliseconds{static_cast<long long>(emscripten_get_now())};
    }
    bool ended() override { return app_.ended(); }
    bool windowShown() override { return contract_window_shown() != 0; }

private:
    static constexpr forms::web::ClosingNotice notice{"The toy has ended.", "Again"};
    forms::web::Runtime app_{"toy", notice};
};

std::unique_ptr<Driver> makeWebDriver() {
    return std::make_unique<WebDriver>();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Web, ContractTest, testing::Values(&makeWebDriver), backendName("web"));

}  // namespace contract

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    contract_done(failed);
    return failed;
}
