#pragma once
#include <span>
#include <string_view>

namespace dv {

// One file built into the executable (shader sources, packs, the icon).
struct BuiltinResourceEntry {
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
};

// Generated at build time from the files that the build embeds.
extern const BuiltinResourceEntry builtinResourceTable[];
extern const int builtinResourceCount;

// The bytes of a built-in resource by name; empty when the build holds none.
std::span<const unsigned char> builtinResource(std::string_view name);

}
