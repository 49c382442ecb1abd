#pragma once

// The game's own window on the Qt runtime, built and shown as the program builds it, with the
// currency and number texts of en_US so that every expected text is fixed.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

#include "forms/qt/form_window.h"
#include "forms/qt/runtime.h"
#include "locale/icu_locale.h"
#include "tests/support/qt_test_runtime.h"
#include "window/game_window.h"
#include "window/layout.h"

class GameWindowTest : public testing::Test {
protected:
    void SetUp() override { app.start(game); }

    QWidget* widget(forms::ControlId control) const { return app.widget(control); }
    std::string text(forms::ControlId control) const { return app.text(control); }
    QImage grab() const { return app.window()->grab().toImage(); }
    const market::GameState& state() const { return game.state(); }

    forms::qt::Runtime& app = testRuntime();
    const korvo::IcuLocale locale{"en_US"};
    korvo::frmKorvo game{app, locale};
};
