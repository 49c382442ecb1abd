#pragma once

#include <thread>

namespace forms::qt {

// Loads the system's font configuration on a thread of its own from the moment it is made. The
// window's text boxes lay out their text as they are built, and the first layout loads Qt's font
// database, whose larger part is fontconfig reading its configuration files; begun before the
// QApplication, that reading runs while the application connects to the display and loads its
// platform plugin, instead of after. Fontconfig loads its configuration once per process and
// hands later callers, Qt among them, the one already loaded.
class FontWarmUp {
public:
    FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    ~FontWarmUp();

    // Returns once the configuration is loaded.
    void wait();

private:
    std::thread loader_;
};

}  // namespace forms::qt
