/*
 * Checks that the environment decides how prices, cash and the spread are written. The fixture
 * saves the four locale variables and clears them before a test, then puts them back afterwards.
 * Each case sets its own variables, starts a new game with the locale read from them, plays a beat
 * and a Buy, and matches the displays against patterns. The variables must be set before the game
 * starts, because the locale is read at that point.
 */
#include <QByteArray>
#include <QRegularExpression>
#include <array>
#include <optional>
#include <vector>

#include "tests/desktop/desktop_test.h"

namespace {

using namespace korvo::control;

// The variables from which the program reads its locale, set for one test and put back after.
class EnvironmentLocaleTest : public DesktopTest {
protected:
    static constexpr std::array<const char*, 4> variables = {"LC_ALL", "LC_MONETARY", "LC_NUMERIC",
                                                             "LANG"};

    // No game is started here, unlike in the other desktop fixtures, since the variables are not
    // yet chosen. Clearing them keeps the locale of the machine out of the results.
    void SetUp() override {
        for (const char* variable : variables) {
            // An empty optional means the variable was not set, which is kept apart from one set
            // to an empty text. The entries follow the order of the variables array, and TearDown
            // relies on that.
            saved_.push_back(qEnvironmentVariableIsSet(variable)
                                 ? std::optional<QByteArray>(qgetenv(variable))
                                 : std::nullopt);
            qunsetenv(variable);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (saved_[i]) {
                qputenv(variables[i], *saved_[i]);
            } else {
                qunsetenv(variables[i]);
            }
        }
        // This override replaces the base version, so it has to call it for the observer to be
        // taken off the shared runtime.
        DesktopTest::TearDown();
    }

    // Starts the game with the locale read from the environment as the program reads it, and
    // plays one beat and a Buy, so that prices, spread and cash are all on show.
    void playABeat() {
        startWith(korvo::IcuLocale::fromEnvironment());
        click(Command3);
        game().tmrAsk_Timer();
        game().cmdBuy_Click();
        cash_ = shown(lblCash);
        game().tmrAsk_Timer();
    }

    QString cash() const { return cash_; }

private:
    std::vector<std::optional<QByteArray>> saved_;
    QString cash_;
};

struct LocaleCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* price;  // the form of a price between 5 and 100
    const char* cash;
    const char* spread;  // the form of the spread line
};

// A no-break space parts the amount from the euro sign, as in 12,34 €; a plain space would not
// match.
const char* const euroPrice = "^\\d{1,3},\\d\\d\u00a0€$";
// Dots group the thousands and a minus may lead, so -1.234,56 € matches.
const char* const euroCash = "^-?\\d{1,3}(\\.\\d{3})*,\\d\\d\u00a0€$";
const char* const dollarPrice = "^\\$\\d{1,3}\\.\\d\\d$";
// The fraction is optional, so both 3 and -12,25 match.
const char* const commaSpread = "^Bid Ask Spread  =  -?\\d+(,\\d+)?$";
const char* const pointSpread = "^Bid Ask Spread  =  -?\\d+(\\.\\d+)?$";

TEST_F(EnvironmentLocaleTest, PricesCashAndSpreadTakeTheFormsTheEnvironmentNames) {
    // LC_ALL outranks LANG. LC_MONETARY decides prices and cash but not the spread, and LC_NUMERIC
    // decides the spread alone. With nothing set, amounts have no currency sign and no grouping.
    const std::vector<LocaleCase> cases = {
        {"LC_ALL names de_DE",
         {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         euroPrice,
         euroCash,
         commaSpread},
        {"only LANG names de_DE", {{"LANG", "de_DE.UTF-8"}}, euroPrice, euroCash, commaSpread},
        {"LC_MONETARY names de_DE, LANG en_US",
         {{"LC_MONETARY", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         euroPrice,
         euroCash,
         pointSpread},
        {"LC_NUMERIC names de_DE, LANG en_US",
         {{"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         dollarPrice,
         "^-?\\$\\d{1,3}(,\\d{3})*\\.\\d\\d$",
         commaSpread},
        {"nothing set", {}, "^\\d{1,3}\\.\\d\\d$", "^-?\\d+\\.\\d\\d$", pointSpread},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before has set, so that its LC_ALL can't decide this one too.
        for (const char* variable : variables) {
            qunsetenv(variable);
        }
        for (const auto& [variable, value] : c.environment) {
            qputenv(variable, value);
        }
        playABeat();
        const QRegularExpression price(QString::fromUtf8(c.price));
        EXPECT_TRUE(price.match(shown(lblAskPrice)).hasMatch()) << shown(lblAskPrice).toStdString();
        EXPECT_TRUE(price.match(shown(lblBidPrice)).hasMatch()) << shown(lblBidPrice).toStdString();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.cash)).match(cash()).hasMatch())
            << cash().toStdString();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.spread)).match(shown(Label8)).hasMatch())
            << shown(Label8).toStdString();
    }
}

}  // namespace
