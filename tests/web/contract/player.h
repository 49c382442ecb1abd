#pragma once

// The player and the eyes of the browser's tests, written in player.js: events dispatched on the
// page's elements, which its own listeners post, and what the page shows. Texts come back in
// memory the caller frees (taken()).

#include <cstddef>
#include <cstdlib>
#include <string>

extern "C" {
void contract_click(std::size_t index);
// A click the browser runs as a task of its own, once the thread is given back to it.
void contract_click_in_task(std::size_t index);
// The text of the length given, in bytes, a NUL in it too.
void contract_type(std::size_t index, const char* value, std::size_t length);
// Alt with a letter; 1 if the page left the browser its own action for the press.
int contract_access_key(int letter, int repeated);
int contract_visible(std::size_t index);
int contract_window_shown();
void contract_watch_text(std::size_t index, int delay);
char* contract_watched();
char* contract_rect(std::size_t index);
char* contract_focused();
char* contract_closed_notice();
char* contract_host();
char* contract_problem(std::size_t index);
void contract_done(int failed);
}

inline std::string taken(char* text) {
    std::string copy(text);
    std::free(text);
    return copy;
}
