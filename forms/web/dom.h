#pragma once

// The page's side of the web runtime, written in dom.js: what C++ asks of the DOM. Texts are
// UTF-8 and colours CSS colour texts, each given by its first byte and its length in bytes, so that
// a text reaches the page whole, a NUL in it too; an empty colour leaves the browser's own.

#include <cstddef>

extern "C" {

// The window goes in the page's element of that id, or in the body for an empty id.
void forms_web_build_window(const char* hostId, std::size_t hostIdLength, const char* caption,
                            std::size_t captionLength, double widthPx, double heightPx,
                            const char* back, std::size_t backLength, bool rightToLeft);
// The values of forms::ControlKind that forms_web_add_control's kind takes; given before the
// first control is added.
void forms_web_set_control_kinds(int label, int textBox, int button, int shape);
// The values of forms::Border and forms::TextEntry that forms_web_add_control's border and entry
// take, given with the kinds.
void forms_web_set_borders(int flat, int sunken);
void forms_web_set_text_entries(int decimal, int signedDecimal);
// kind, border and entry are a forms::ControlKind, a forms::Border and a forms::TextEntry.
void forms_web_add_control(std::size_t index, const char* name, std::size_t nameLength, int kind,
                           double leftPx, double topPx, double widthPx, double heightPx,
                           const char* text, std::size_t textLength, const char* back,
                           std::size_t backLength, const char* fore, std::size_t foreLength,
                           double fontPx, int bold, int centred, int border, int tabOrder,
                           int visible, int maxLength, int entry, int fixedKey);
// The window's arrangement for a tall screen: its client size, then each control's place in it.
void forms_web_add_portrait(double widthPx, double heightPx);
void forms_web_place_in_portrait(std::size_t index, double leftPx, double topPx, double widthPx,
                                 double heightPx, double fontPx);
void forms_web_show();
void forms_web_set_text(std::size_t index, const char* text, std::size_t textLength);
void forms_web_set_back(std::size_t index, const char* back, std::size_t backLength);
void forms_web_set_problem(std::size_t index, const char* reason, std::size_t reasonLength);
// Takes the window down and puts the program's notice in its place, with a button that loads the
// page again.
void forms_web_close_window(const char* text, std::size_t textLength, const char* reopen,
                            std::size_t reopenLength);
void forms_web_set_name(std::size_t index, const char* name, std::size_t nameLength);
// The control is named by the label's text, followed by its own if withOwnText.
void forms_web_set_labelled_by(std::size_t index, std::size_t label, int withOwnText);
// The description is a hidden element's text that the control's aria-describedby names; an empty
// one takes it away.
void forms_web_set_description(std::size_t index, const char* description,
                               std::size_t descriptionLength);
// The window's polite live region says the text.
void forms_web_say(const char* text, std::size_t textLength);

// Gives the thread back to the browser until the time has passed or a listener posts; a wait
// of 0 returns at the browser's next task, once it has painted if a frame was due.
void forms_web_wait(double milliseconds);
// Gives the thread back to the browser for the time, whatever the listeners post meanwhile.
void forms_web_sleep(double milliseconds);
}
