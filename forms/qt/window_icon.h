#pragma once

#include <QIcon>
#include <QString>

namespace forms::qt {

// The program's icon for its window: at each size the copy of the icon named iconName installed
// in the hicolor icon theme, found through the XDG data directories, or the one built into the
// program at :/icons/SIZExSIZE/NAME.png where none is (a build run in place, a package unpacked
// anywhere). It holds only the sizes a task bar or a window
// switcher draws. A desktop that matches the window to its launcher entry shows the entry's icon,
// through the user's theme; this one serves a task bar that reads the window, so it skips Qt's
// full theme lookup, which costs several milliseconds and MiB more.
QIcon windowIcon(const QString& iconName);

}  // namespace forms::qt
