// Writes the message table as C that xgettext reads: each message marked with _() under a
// translator's comment that says where it stands and, for a text in the window, the rectangle
// it must fit in at the layout's font. script/messages makes po/korvo.pot from it.

#include <iostream>
#include <string>
#include <string_view>

#include "forms/layout.h"
#include "window/layout.h"
#include "window/messages.h"

namespace {

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    return result + '"';
}

std::string points(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string rectangleOf(std::string_view control) {
    for (const forms::ControlRow& row : korvo::layout.controls) {
        if (row.name != control) {
            continue;
        }
        const forms::Font font = row.font.value_or(forms::Font{12.0, false});
        return " It must fit " + std::to_string(row.width / forms::twipsPerPixel) + " x " +
               std::to_string(row.height / forms::twipsPerPixel) + " px (" + std::string(control) +
               ") in Liberation Sans " + points(font.points) + " pt" + (font.bold ? " bold" : "") +
               ".";
    }
    return {};
}

}  // namespace

int main() {
    for (const korvo::MessageRow& message : korvo::messages) {
        std::cout << "/* TRANSLATORS: " << message.note << rectangleOf(message.control) << " */\n_("
                  << quoted(message.english) << ");\n";
    }
}
