#include "engine/io/shared_libraries.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>

namespace engine {

std::optional<SharedLibraries> SharedLibraries::open(const std::vector<Sonames>& libraries, std::string& error) {
    SharedLibraries opened;
    for (const Sonames& sonames : libraries) {
        void* handle = nullptr;
        std::string tried;
        for (const std::string& soname : sonames) {
            handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle) break;
            const char* why = dlerror();
            tried += (tried.empty() ? "" : "; ") + (why ? std::string(why) : soname + ": not found");
        }
        if (!handle) {
            error = sonames.empty() ? std::string("no library named") : tried;
            // What did load stays loaded: closing a library that started threads of its own is
            // not safe, and one may be in use elsewhere in the process.
            return std::nullopt;
        }
        opened.handles_.push_back(handle);
    }
    return opened;
}

void* SharedLibraries::find(const char* symbol) const {
    for (void* handle : handles_)
        if (void* address = dlsym(handle, symbol)) return address;
    return nullptr;
}

void SharedLibraries::warn_unusable(const char* without, const std::string& why) {
    spdlog::warn("{}: {}", without, why);
}

}  // namespace engine
