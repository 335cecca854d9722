// dynamic_cast's answer remembered per dynamic type: after the first object of a type, a cast
// costs a typeid read and a short scan instead of a search of the class tree. For the hot
// loops that ask the same question of many objects of a few types (no virtual bases).
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

template <class To, class From>
To* cached_cast(From* p) {
    static_assert(std::is_polymorphic_v<From>);
    if (!p) return nullptr;
    struct Seen {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from p to the answer; only when ok
        bool ok;
    };
    thread_local std::vector<Seen> seen;
    const std::type_info* type = &typeid(*p);
    const auto* from = reinterpret_cast<const volatile char*>(p);
    for (const Seen& s : seen)
        if (s.type == type) return s.ok ? reinterpret_cast<To*>(const_cast<char*>(from + s.offset)) : nullptr;
    To* answer = dynamic_cast<To*>(p);
    seen.push_back({type, answer ? reinterpret_cast<const volatile char*>(answer) - from : 0, answer != nullptr});
    return answer;
}

}  // namespace engine
