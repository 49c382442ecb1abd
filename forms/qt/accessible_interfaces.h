#pragma once

namespace forms::qt {

// Puts the form window's own accessible interfaces in place of Qt's, once, for the windows made
// from now on; QApplication must exist, since it puts Qt's in place when it starts. Qt 6.4's
// interfaces show the window as a "filler" with the hidden controls among its children, give a
// label no text for a screen reader's review to read, and change a button's description only
// with a change event that its AT-SPI bridge sends without the text. In theirs:
// - the window is a frame, and its children are the controls that show and the announcer;
// - a label offers its text, with the place of each character on the screen;
// - a label's text and a text box's are each one run of text attributes, where Qt's line edit
//   gives each character a run of no length;
// - a value display takes its name, every control its description and its Label and Labelled
//   relations, from AccessibleTexts;
// - the announcer is a notification named by what it said last.
void installAccessibleInterfaces();

}  // namespace forms::qt
