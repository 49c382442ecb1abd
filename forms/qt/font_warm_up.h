#pragma once

#include <pthread.h>

#include <cstddef>

namespace forms::qt {

// Loads the system's font configuration on a thread of its own from the moment it is made. The
// window's text boxes lay out their text as they are built, and the first layout loads Qt's font
// database, whose larger part is fontconfig reading its configuration files; begun before the
// QApplication, that reading runs while the application connects to the display and loads its
// platform plugin, instead of after. Fontconfig loads its configuration once per process and
// hands later callers, Qt among them, the one already loaded.
//
// The thread may run on every core the process may use but the one the main thread is on when it
// is made. Left to itself the kernel often puts a new thread on its parent's core, where the two
// share it until one of them is moved, and the main thread's part of the start is the part the
// window waits for.
class FontWarmUp {
public:
    FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    ~FontWarmUp();

    // Returns once the configuration is loaded. Where no thread could be made it returns at
    // once, and Qt loads the configuration itself when it first needs it.
    void wait();

private:
    pthread_t loader_{};
    bool loading_ = false;
    // The thread's stack, below it one page that no access may reach.
    void* mapping_ = nullptr;
    std::size_t pageBytes_ = 0;
};

}  // namespace forms::qt
