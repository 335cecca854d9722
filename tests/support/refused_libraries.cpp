#include "support/refused_libraries.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <set>

namespace {

struct Refusals {
    std::mutex mutex;
    std::map<std::string, std::string> instead;  // soname -> what loads in its place ("" = nothing)
    std::set<std::string> asked;
};

Refusals& refusals() {
    static Refusals* r = new Refusals;  // outlives every static that may still dlopen at exit
    return *r;
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) noexcept {
    using Open = void* (*)(const char*, int);
    static const Open system_open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (!file) return system_open(file, mode);
    Refusals& r = refusals();
    std::string substitute;
    bool refused = false;
    {
        // Not held while loading: a library's constructor may open another.
        std::lock_guard lock(r.mutex);
        if (const auto found = r.instead.find(file); found != r.instead.end()) {
            refused = true;
            substitute = found->second;
        } else {
            r.asked.insert(file);
        }
    }
    if (!refused) return system_open(file, mode);
    if (substitute.empty()) {
        dlerror();  // no earlier failure is reported as this one's
        return nullptr;
    }
    return system_open(substitute.c_str(), mode);
}

namespace test_support {

RefusedLibrary::RefusedLibrary(std::string soname, std::string instead) : soname_(std::move(soname)) {
    Refusals& r = refusals();
    std::lock_guard lock(r.mutex);
    r.instead[soname_] = std::move(instead);
}

RefusedLibrary::~RefusedLibrary() {
    Refusals& r = refusals();
    std::lock_guard lock(r.mutex);
    r.instead.erase(soname_);
}

bool RefusedLibrary::asked_before(const std::string& soname) {
    Refusals& r = refusals();
    std::lock_guard lock(r.mutex);
    return r.asked.count(soname) > 0;
}

}  // namespace test_support
