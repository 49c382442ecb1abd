#pragma once

#include <QIcon>

namespace forms::qt {

// The game's icon for its window: the installed icon theme's, or the copy built into the program
// where no theme holds one (a build run in place, a package unpacked anywhere). It holds only the
// sizes a task bar or a window switcher draws, so that start-up decodes a few small images and the
// window's icon property stays small.
QIcon windowIcon();

}  // namespace forms::qt
