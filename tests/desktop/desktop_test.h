#pragma once

// The game's own window on the Qt runtime, as a player's desktop meets it: started the way the
// program starts it, with the locale the test gives.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>

#include "forms/qt/form_window.h"
#include "forms/qt/runtime.h"
#include "locale/icu_locale.h"
#include "tests/support/qt_test_runtime.h"
#include "window/game_window.h"
#include "window/layout.h"
#include "window/narration.h"

class DesktopTest : public testing::Test {
protected:
    // The catalog must outlive the test's window.
    void startWith(korvo::IcuLocale locale,
                   const korvo::Catalog& words = korvo::Catalog::english()) {
        locale_ = std::make_unique<korvo::IcuLocale>(std::move(locale));
        game_ = std::make_unique<korvo::frmKorvo>(app, *locale_, words);
        narration_ = std::make_unique<korvo::Narration>(app, words);
        app.setObserver(narration_.get());
        app.start(*game_);
    }
    // The runtime serves the next test's window.
    void TearDown() override { app.setObserver(nullptr); }

    korvo::frmKorvo& game() { return *game_; }
    QWidget* widget(forms::ControlId control) const { return app.widget(control); }
    QString shown(forms::ControlId control) const {
        return QString::fromStdString(app.text(control));
    }
    void click(forms::ControlId button) const {
        static_cast<QAbstractButton*>(widget(button))->click();
    }

    forms::qt::Runtime& app = testRuntime();

private:
    std::unique_ptr<korvo::IcuLocale> locale_;
    std::unique_ptr<korvo::frmKorvo> game_;
    std::unique_ptr<korvo::Narration> narration_;
};
