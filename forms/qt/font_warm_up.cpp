#include "forms/qt/font_warm_up.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace forms::qt {

namespace {

void* loadConfiguration(void*) {
    FcInit();
    return nullptr;
}

// As large as the default stack of a thread; the pages that are never touched cost nothing.
constexpr std::size_t stackBytes = std::size_t{8} << 20;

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

bool start(pthread_t& thread, void* stack, bool offThisCore) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    cpu_set_t cores;
    const bool started =
        pthread_attr_setstack(&attributes, stack, stackBytes) == 0 &&
        (!offThisCore || (otherCores(cores) &&
                          pthread_attr_setaffinity_np(&attributes, sizeof cores, &cores) == 0)) &&
        pthread_create(&thread, &attributes, &loadConfiguration, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

FontWarmUp::FontWarmUp() {
    // The thread runs on a stack of this object's own, with a guard page below it, rather than one
    // the C library keeps for a later thread after the join: what the library allocates for the
    // thread is then freed at the join, and nothing of it outlives the warm-up.
    const long page = sysconf(_SC_PAGESIZE);
    pageBytes_ = page > 0 ? static_cast<std::size_t>(page) : 4096;
    void* mapping = mmap(nullptr, pageBytes_ + stackBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    mapping_ = mapping;
    void* stack = static_cast<char*>(mapping_) + pageBytes_;
    loading_ = mprotect(mapping_, pageBytes_, PROT_NONE) == 0 &&
               (start(loader_, stack, true) || start(loader_, stack, false));
}

FontWarmUp::~FontWarmUp() {
    wait();
    if (mapping_ != nullptr) {
        munmap(mapping_, pageBytes_ + stackBytes);
    }
}

void FontWarmUp::wait() {
    if (loading_) {
        pthread_join(loader_, nullptr);
        loading_ = false;
    }
}

}  // namespace forms::qt
