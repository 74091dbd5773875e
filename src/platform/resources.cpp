/*
 * Finds a built-in resource by a linear scan of the generated table; the first matching name wins,
 * and no match gives an empty span.
 */
#include "platform/resources.h"

namespace dv {

std::span<const unsigned char> builtinResource(std::string_view name) {
    for (int i = 0; i < builtinResourceCount; ++i) {
        const BuiltinResourceEntry& e = builtinResourceTable[i];
        if (name == e.name) return {e.begin, static_cast<size_t>(e.end - e.begin)};
    }
    return {};
}

}
