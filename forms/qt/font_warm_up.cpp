#include "forms/qt/font_warm_up.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace forms::qt {

namespace {

void* loadConfiguration(void*) {
    FcInit();
    return nullptr;
}

// The cores the process may run on but the calling thread's own; false where there is no other
// or the set cannot be read.
bool otherCores(cpu_set_t& cores) {
    const int current = sched_getcpu();
    if (current < 0 || sched_getaffinity(0, sizeof cores, &cores) != 0) {
        return false;
    }
    CPU_CLR(current, &cores);
    return CPU_COUNT(&cores) > 0;
}

bool startOnOtherCores(pthread_t& thread) {
    cpu_set_t cores;
    pthread_attr_t attributes;
    if (!otherCores(cores) || pthread_attr_init(&attributes) != 0) {
        return false;
    }
    const bool started = pthread_attr_setaffinity_np(&attributes, sizeof cores, &cores) == 0 &&
                         pthread_create(&thread, &attributes, &loadConfiguration, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

FontWarmUp::FontWarmUp() {
    loading_ = startOnOtherCores(loader_) ||
               pthread_create(&loader_, nullptr, &loadConfiguration, nullptr) == 0;
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (loading_) {
        pthread_join(loader_, nullptr);
        loading_ = false;
    }
}

}  // namespace forms::qt
