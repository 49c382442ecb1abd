#pragma once

// The page's side of the web runtime, written in dom.js: what C++ asks of the DOM. Texts are
// UTF-8 and colours CSS colour texts; an empty colour leaves the browser's own.

#include <cstddef>

extern "C" {

// The window goes in the page's element of that id, or in the body for an empty id.
void forms_web_build_window(const char* hostId, const char* caption, double widthPx,
                            double heightPx, const char* back);
// The values of forms::ControlKind that forms_web_add_control's kind takes; given before the
// first control is added.
void forms_web_set_control_kinds(int label, int textBox, int button, int shape);
void forms_web_add_control(std::size_t index, const char* name, int kind, double leftPx,
                           double topPx, double widthPx, double heightPx, const char* text,
                           const char* back, const char* fore, double fontPx, int bold, int centred,
                           int border, int tabOrder, int visible, int maxLength, int decimal);
void forms_web_show();
void forms_web_set_text(std::size_t index, const char* text);
void forms_web_set_back(std::size_t index, const char* back);
void forms_web_set_problem(std::size_t index, const char* reason);
// Takes the window down and puts the program's notice in its place, with a button that loads the
// page again.
void forms_web_close_window(const char* text, const char* reopen);
void forms_web_set_name(std::size_t index, const char* name);
void forms_web_set_description(std::size_t index, const char* description);
// The window's polite live region: a text on a topic, said with the others posted within a
// tenth of a second, a later one on the same topic replacing it; a cancel drops it unsaid.
void forms_web_announce(int topic, const char* text);
void forms_web_cancel_announcement(int topic);
int forms_web_announcement_pending(int topic);

// Gives the thread back to the browser until the time has passed or a listener posts; a wait
// of 0 returns at the browser's next task, once it has painted if a frame was due.
void forms_web_wait(double milliseconds);
// Gives the thread back to the browser for the time, whatever the listeners post meanwhile.
void forms_web_sleep(double milliseconds);
}
