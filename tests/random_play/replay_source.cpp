/*
 * Turns a game script back into C++ text that builds the same script again, as one row to paste
 * into a table. replaySource frames the row with its name and decimal sign and breaks the lines;
 * stepSource writes one step and leaves the handler, event, text or float inside it to the smaller
 * writers above it. What they return has to compile where the row is pasted and give back the same
 * value, so texts are escaped byte by byte and floats are printed in hexadecimal.
 */
#include "tests/random_play/replay_source.h"

#include <cstdio>
#include <type_traits>

#include "window/layout.h"

namespace random_play {

using forms::sim::Event;
using forms::sim::Handler;

namespace {

// The name comes from the layout table but is read back as a constant of korvo::control, so the
// two spellings must agree or a printed row does not compile.
std::string controlName(std::size_t index) {
    return std::string(korvo::layout.controls[index].name);
}

std::string timerName(std::size_t index) {
    return std::string(korvo::layout.timers[index].name);
}

// A quoted literal; octal escapes have a fixed length, so a digit after one stays a digit.
std::string literal(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, byte 0xff would be -1 and would print as far more than three octal
        // digits; as unsigned it gives \377.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The text as an expression, with long runs of one character written as std::string(n, 'c').
std::string textExpression(std::string_view text) {
    constexpr std::size_t longRun = 16;
    std::string expression;
    std::size_t plainFrom = 0;
    const auto addPart = [&expression](const std::string& part) {
        expression += expression.empty() ? part : " + " + part;
    };
    // Walks the text one run of equal characters at a time; plainFrom marks where the text not yet
    // written begins. For "0," followed by forty zeros and a 1, the long run first flushes "0,",
    // then writes itself, and the 1 is left for the end. Two quoted literals never stand side by
    // side, which matters because C++ cannot add them with +.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && text[end] == text[at]) {
            ++end;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        // A quote, a backslash or an unprintable byte would need escaping between single quotes,
        // so such runs stay in the plain text, whatever their length.
        if (end - at >= longRun && byte >= 0x20 && byte < 0x7f && text[at] != '\'' &&
            text[at] != '\\') {
            if (plainFrom < at) {
                addPart(literal(text.substr(plainFrom, at - plainFrom)));
            }
            addPart("std::string(" + std::to_string(end - at) + ", '" + text[at] + "')");
            plainFrom = end;
        }
        at = end;
    }
    // An empty text still has to yield "", while a text that ends in a long run has nothing left
    // to add.
    if (plainFrom < text.size() || expression.empty()) {
        addPart(literal(text.substr(plainFrom)));
    }
    return expression;
}

std::string floatLiteral(float value) {
    char text[32];
    // Hexadecimal digits hold the float exactly, so a replay draws the very same value; a decimal
    // rounded to a few digits could land on a neighbour. 0.03125 gives 0x1p-5f.
    std::snprintf(text, sizeof text, "%af", static_cast<double>(value));
    return text;
}

std::string handlerSource(Handler handler) {
    switch (handler.kind) {
        case Handler::Kind::Load:
            return "Handler::load()";
        case Handler::Kind::Click:
            return "Handler::click(" + controlName(handler.index) + ")";
        case Handler::Kind::Changed:
            return "Handler::changed(" + controlName(handler.index) + ")";
        case Handler::Kind::Tick:
            return "Handler::tick(" + timerName(handler.index) + ")";
    }
    return {};
}

std::string eventSource(const Event& event) {
    switch (event.kind) {
        case Event::Kind::Click:
            return "Event::click(" + controlName(event.index) + ")";
        case Event::Kind::Edit:
            return "Event::edit(" + controlName(event.index) + ", " + textExpression(event.text) +
                   ")";
        case Event::Kind::Close:
            return "Event::close()";
        case Event::Kind::Tick:
            return "Event::tick(" + timerName(event.index) + ")";
    }
    return {};
}

std::string stepSource(const PlayStep& step) {
    return std::visit(
        [](const auto& move) -> std::string {
            using Move = std::decay_t<decltype(move)>;
            if constexpr (std::is_same_v<Move, Advance>) {
                return "Advance{" + std::to_string(move.duration.count()) + "ms}";
            } else if constexpr (std::is_same_v<Move, Flush>) {
                return "Flush{}";
            } else if constexpr (std::is_same_v<Move, Click>) {
                return "Click{" + controlName(move.button.index) + "}";
            } else if constexpr (std::is_same_v<Move, AccessKey>) {
                return std::string("AccessKey{'") + move.letter + "'}";
            } else if constexpr (std::is_same_v<Move, Type>) {
                return "Type{" + controlName(move.textBox.index) + ", " +
                       textExpression(move.text) + "}";
            } else if constexpr (std::is_same_v<Move, Close>) {
                return "Close{}";
            } else if constexpr (std::is_same_v<Move, Stream>) {
                // A key of 0 means none and is written as the number, since a zero byte between
                // quotes would not be readable source.
                const std::string key =
                    move.accessKey == 0 ? "0" : std::string("'") + move.accessKey + "'";
                return "Stream{" + controlName(move.button.index) + ", " + key + ", " +
                       std::to_string(move.every.count()) + "ms, " +
                       std::to_string(move.lasting.count()) + "ms}";
            } else if constexpr (std::is_same_v<Move, SameInstantOrder>) {
                std::string text = "SameInstantOrder{{";
                for (std::size_t i = 0; i < move.order.size(); ++i) {
                    text += (i > 0 ? ", " : "") + timerName(move.order[i].index);
                }
                return text + "}}";
            } else if constexpr (std::is_same_v<Move, AtPump>) {
                return "AtPump{{" + handlerSource(move.where.handler) + ", " +
                       std::to_string(move.where.dispatch) + ", " +
                       std::to_string(move.where.pump) + "}, " + eventSource(move.event) + "}";
            } else {
                // ScriptedRandom is the one kind left for this branch; a new kind of step needs a
                // branch of its own above it.
                std::string text = "ScriptedRandom{{";
                for (std::size_t i = 0; i < move.values.size(); ++i) {
                    text += (i > 0 ? ", " : "") + floatLiteral(move.values[i]);
                }
                return text + "}}";
            }
        },
        step);
}

}  // namespace

std::string replaySource(const PlayScript& script, std::string_view name) {
    std::string source = "    {" + literal(name) + ",\n     {Decimal::";
    source += script.decimal == Decimal::comma ? "comma" : "point";
    source += ",\n      {";
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const std::string step =
            stepSource(script.steps[i]) + (i + 1 < script.steps.size() ? "," : "");
        // Counts only the steps and the blanks between them, not the indentation. With steps of 40
        // characters, two fit (40 + 1 + 40 = 81) and the third would make 122, so it starts a new
        // line. A step longer than 90 is never split.
        if (i > 0 && lineLength + step.size() + 1 > 90) {
            source += "\n       ";
            lineLength = 0;
        } else if (i > 0) {
            source += " ";
            ++lineLength;
        }
        source += step;
        lineLength += step.size();
    }
    // Closes the steps, the script and the row. The row names no counter, so ReplayCase::reaches
    // keeps its null default until someone adds one.
    return source + "}}},\n";
}

}  // namespace random_play
