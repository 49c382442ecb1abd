// Every text of every language shows whole in the rectangle the layout gives it, in the layout's
// font: on one line where the design has one, within the label's height where it wraps. The
// window is the real one, built in each catalog's words; ctest runs this at scale 1 and at 2.

#include <gtest/gtest.h>

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/qt/form_window.h"
#include "locale/icu_locale.h"
#include "market/money.h"
#include "market/text.h"
#include "tests/support/built_catalogs.h"
#include "tests/support/qt_test_runtime.h"
#include "tests/window_qt/text_fit.h"
#include "window/catalog.h"
#include "window/game_window.h"
#include "window/layout.h"

namespace {

using korvo::Catalog;
using korvo::Message;
using namespace korvo::control;

struct Shown {
    forms::ControlId control;
    std::string text;
    Lines lines;
};

// What each control can show in the catalog's words: its caption, the intro, the time-left line
// at every count a game reaches and once stopped, and the spread line at its widest figures, in
// the forms of a few locales and of the catalog's own language (Arabic-Indic digits for Arabic).
std::vector<Shown> textsOf(const Catalog& words, const std::string& language) {
    std::vector<Shown> texts = {
        {Label5, std::string(words.text(Message::Intro)), Lines::Wrapped},
        {lblTimeLeft, std::string(words.text(Message::StoppedLine)), Lines::One},
    };
    for (const auto& [control, message] :
         std::vector<std::pair<forms::ControlId, Message>>{{Label1, Message::AskingPrice},
                                                           {Label2, Message::BiddingPrice},
                                                           {Label10, Message::CashValueEarned},
                                                           {cmdBuy, Message::Buy},
                                                           {cmdSell, Message::Sell},
                                                           {Command3, Message::Start},
                                                           {Command2, Message::Stop},
                                                           {Command1, Message::Exit}}) {
        texts.push_back({control, std::string(words.text(message)), Lines::One});
    }
    for (int seconds = 60; seconds >= -1; --seconds) {
        texts.push_back(
            {lblTimeLeft, words.filled(Message::TimeLeft, std::to_string(seconds)), Lines::One});
    }
    const market::Money widest = market::Money::fromRaw(-94'9999);
    for (const std::string& locale :
         {std::string("en_US"), std::string("de_DE"), std::string("fr_FR"), language}) {
        texts.push_back(
            {Label8,
             words.filled(Message::SpreadLine, market::plainText(widest, korvo::IcuLocale(locale))),
             Lines::One});
    }
    return texts;
}

class TranslationFit : public testing::Test {
protected:
    // What does not fit, one line a text, in the window built with the catalog.
    std::vector<std::string> problemsOf(const Catalog& words, const std::string& language) {
        korvo::frmKorvo game(app, locale, words);
        app.start(game);
        std::vector<std::string> problems;
        for (const Shown& shown : textsOf(words, language)) {
            const QWidget* control = app.widget(shown.control);
            if (shown.lines == Lines::Wrapped &&
                !qobject_cast<const QLabel*>(control)->wordWrap()) {
                problems.push_back(control->objectName().toStdString() + " does not wrap");
            }
            const std::string problem =
                textFitProblem(control, QString::fromStdString(shown.text), shown.lines);
            if (!problem.empty()) {
                problems.push_back(problem);
            }
        }
        return problems;
    }

    forms::qt::Runtime& app = testRuntime();
    const korvo::IcuLocale locale{"en_US"};
};

TEST_F(TranslationFit, EveryLanguagesTextsShowWholeInTheirRectangles) {
    EXPECT_EQ(problemsOf(Catalog::english(), "en"), std::vector<std::string>{}) << "English";
    for (const std::string& language : builtLanguages()) {
        EXPECT_EQ(problemsOf(builtCatalog(language), language), std::vector<std::string>{})
            << language;
    }
}

// The check itself: an over-long translation planted in the German catalog is caught, and only
// where it was planted.
TEST_F(TranslationFit, AnOverLongTranslationIsFoundWhereItStands) {
    const Catalog german = builtCatalog("de");
    struct Plant {
        Message message;
        std::string translation;
        std::string control;
    };
    const std::vector<Plant> plants = {
        {Message::Sell, "&Weiterverkaufen", "cmdSell"},
        {Message::AskingPrice, "Angebotener Briefkurs", "Label1"},
        {Message::TimeLeft, "Verbleibende Spielzeit: %s Sek.", "lblTimeLeft"},
        {Message::Intro,
         std::string(german.text(Message::Intro)) + " " + std::string(german.text(Message::Intro)),
         "Label5"},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.translation);
        std::vector<Catalog::Entry> entries;
        for (const korvo::MessageRow& row : korvo::messages) {
            entries.push_back(
                {row.english, row.id == plant.message ? plant.translation : german.text(row.id)});
        }
        const std::vector<std::string> problems = problemsOf(Catalog::fromEntries(entries), "de");
        ASSERT_FALSE(problems.empty());
        for (const auto& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        for (const std::string& problem : problems) {
            EXPECT_NE(problem.find(plant.control), std::string::npos) << problem;
        }
    }
}

// Each script's letters come from the face its words were fitted in: Cyrillic from Liberation
// Sans, Japanese from VL PGothic, Arabic from DejaVu Sans, whatever else the machine has; the
// Latin letters among them ("買い(B)") from Liberation Sans.
TEST_F(TranslationFit, EachScriptIsDrawnInTheFaceItWasFittedIn) {
    const struct {
        const char* language;
        QString family;
    } cases[] = {{"ru", "Liberation Sans"}, {"ja", "VL PGothic"}, {"ar", "DejaVu Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Catalog words = builtCatalog(c.language);
        korvo::frmKorvo game(app, locale, words);
        app.start(game);
        const QWidget* buy = app.widget(cmdBuy);
        QTextLayout layout(
            QString::fromStdString(std::string(words.text(Message::Buy))).remove('&'), buy->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            families.append(run.rawFont().familyName());
        }
        EXPECT_TRUE(families.contains(c.family)) << families.join(", ").toStdString();
        for (const QString& family : families) {
            EXPECT_TRUE(family == c.family || family == "Liberation Sans") << family.toStdString();
        }
    }
}

// The Arabic window is the design in a mirror, as Qt draws it: right to left, Buy to the right
// of Sell, and a caption the design aligns left standing against its label's right edge.
TEST_F(TranslationFit, TheArabicWindowReadsFromRightToLeft) {
    const Catalog words = builtCatalog("ar");
    korvo::frmKorvo game(app, locale, words);
    app.start(game);
    EXPECT_EQ(app.window()->layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(app.widget(cmdBuy)->x(), app.widget(cmdSell)->x());
    const QImage caption = app.widget(Label1)->grab().toImage();
    const QColor back = caption.pixelColor(0, 0);
    int first = caption.width();
    int last = -1;
    for (int x = 0; x < caption.width(); ++x) {
        for (int y = 0; y < caption.height(); ++y) {
            if (caption.pixelColor(x, y) != back) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    ASSERT_GE(last, 0) << "the caption shows no ink";
    EXPECT_LT(caption.width() - 1 - last, first) << "ink from " << first << " to " << last;
}

}  // namespace
