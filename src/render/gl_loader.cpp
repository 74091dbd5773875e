#include "render/gl.h"

namespace dv {

GlFunctions gl;

namespace {

struct GlEntry {
    const char* name;
    GlProc* slot;
};

// The address of every entry of the table, paired with its name, so that the
// loader is one loop instead of 653 assignments.
template <typename T>
GlProc* asSlot(T* entry) {
    return reinterpret_cast<GlProc*>(entry);
}

}

int loadGl(GlProcLookup lookup, const char** firstMissing) {
    const GlEntry entries[] = {
#define DV_GL_FUNCTION(name, upper) {"gl" #name, asSlot(&gl.name)},
#include "render/gl_functions.inc"
#undef DV_GL_FUNCTION
    };
    int missing = 0;
    if (firstMissing) *firstMissing = nullptr;
    for (const GlEntry& e : entries) {
        *e.slot = lookup(e.name);
        if (*e.slot) continue;
        if (missing == 0 && firstMissing) *firstMissing = e.name;
        ++missing;
    }
    return missing;
}

GlVersion currentGlVersion() {
    GlVersion v;
    if (!gl.GetIntegerv) return v;
    gl.GetIntegerv(GL_MAJOR_VERSION, &v.major);
    gl.GetIntegerv(GL_MINOR_VERSION, &v.minor);
    return v;
}

}
