// The garrison of Sentinel Island: the fifteen barracks of the garrison
// village, the roofed lookout shelters, the searchlight posts, six
// watchtowers, three guard huts and six sheds.
#include <array>

#include "core/terrain.h"
#include "gameplay/gps.h"
#include "people/sentinel.h"
#include "world/sentinel.h"
#include "world/site_boxes.h"
#include "world/world_build.h"

namespace dv {

namespace {

using L = SiteList;

// One barracks: its centre on x and z, and a kind that indexes both barracksShapes and
// barracksPalette, so it must stay within 0..4.
struct BarracksRow {
    float x, z;
    int kind; // 0..4: size, palette and fittings
};
// Three rows at z 1763, 1782 and 1801, with x stepping 21 m from -79 to 5. Each row uses every
// kind once, and no column repeats a kind, so neighbouring barracks never match.
constexpr BarracksRow barracksTable[] = {
    {-79, 1763, 0}, {-58, 1763, 1}, {-37, 1763, 2}, {-16, 1763, 3}, {5, 1763, 4},
    {-79, 1782, 3}, {-58, 1782, 0}, {-37, 1782, 1}, {-16, 1782, 4}, {5, 1782, 2},
    {-79, 1801, 4}, {-58, 1801, 2}, {-37, 1801, 3}, {-16, 1801, 1}, {5, 1801, 0},
};
// Indexed by kind. buildBarracks also uses each colour scaled by 0.84 for the raised roof block
// and by 0.73 for the front step.
constexpr Vec3 barracksPalette[5] = {
    {0.46f, 0.49f, 0.38f}, {0.25f, 0.36f, 0.39f}, {0.69f, 0.68f, 0.54f}, {0.34f, 0.50f, 0.51f}, {0.58f, 0.42f, 0.26f},
};

// Length along x, depth along z, door width, wall and door height, metres.
struct BarracksShape {
    float length, depth, doorWidth, wallHeight, doorHeight;
};
// Indexed by kind. Kind 1 has the wide 4.8 m door and the tallest walls, kind 2 is 1.3 m deeper,
// and kind 3 is 0.95 m longer.
constexpr BarracksShape barracksShapes[5] = {
    {12.9f, 9.2f, 2.75f, 3.35f, 2.38f}, // 0
    {15.2f, 9.2f, 4.8f, 4.25f, 2.75f},  // 1, the large one
    {12.9f, 10.5f, 2.75f, 3.35f, 2.38f}, // 2, the infirmary
    {13.85f, 9.2f, 2.75f, 3.35f, 2.38f}, // 3
    {12.9f, 9.2f, 2.75f, 3.35f, 2.38f}, // 4
};
// The kind that gets the red cross on its front wall and pale bunks instead of olive ones.
constexpr int infirmaryKind = 2;
constexpr Vec3 redCross{0.82f, 0.24f, 0.2f};

// Offsets from a lookout place's terrain point: a floor slab, a roof 3 m up, and four corner posts
// 8.4 m apart on x and 5.2 m on z. Only the posts are listed as Solid.
constexpr SiteBox shelterBoxes[] = {
    {{0, 0.17f, 0}, {9, 0.29f, 5.8f}, sand, Concrete}, // Floor
    {{0, 3, 0}, {9.3f, 0.26f, 6}, olive, Sheet},       // Roof
    {{-4.2f, 1.5f, -2.6f}, {0.25f, 3, 0.25f}, darkTrim, Sheet, L::Solid},
    {{-4.2f, 1.5f, 2.6f}, {0.25f, 3, 0.25f}, darkTrim, Sheet, L::Solid},
    {{4.2f, 1.5f, -2.6f}, {0.25f, 3, 0.25f}, darkTrim, Sheet, L::Solid},
    {{4.2f, 1.5f, 2.6f}, {0.25f, 3, 0.25f}, darkTrim, Sheet, L::Solid},
};

// Sites as (x, z), with z held in the Vec2's y, as with every Vec2 site list below.
constexpr Vec2 watchtowerSites[] = {{421, 1653}, {475, 1849}, {308, 1908}, {576, 1723}, {304, 1675}, {-67, 1723}};
// The legs are centred at 5.8 m with a 12.2 m height, so they run from -0.3 m to 11.9 m, which
// puts their tops under the platform. Braces sit at three heights on the two z faces only, and the
// beacon crowns a 4.5 m mast above the roof.
constexpr SiteBox watchtowerBoxes[] = {
    {{0, 0.1f, 0}, {10, 0.22f, 9}, sand, Concrete}, // Base
    {{-1.9f, 5.8f, -1.9f}, {0.36f, 12.2f, 0.36f}, darkTrim, Sheet, L::Solid},
    {{-1.9f, 5.8f, 1.9f}, {0.36f, 12.2f, 0.36f}, darkTrim, Sheet, L::Solid},
    {{1.9f, 5.8f, -1.9f}, {0.36f, 12.2f, 0.36f}, darkTrim, Sheet, L::Solid},
    {{1.9f, 5.8f, 1.9f}, {0.36f, 12.2f, 0.36f}, darkTrim, Sheet, L::Solid},
    {{0, 3.1f, -1.9f}, {3.9f, 0.18f, 0.23f}, olive, Sheet}, // Braces
    {{0, 3.1f, 1.9f}, {3.9f, 0.18f, 0.23f}, olive, Sheet},
    {{0, 6.3f, -1.9f}, {3.9f, 0.18f, 0.23f}, olive, Sheet},
    {{0, 6.3f, 1.9f}, {3.9f, 0.18f, 0.23f}, olive, Sheet},
    {{0, 9.5f, -1.9f}, {3.9f, 0.18f, 0.23f}, olive, Sheet},
    {{0, 9.5f, 1.9f}, {3.9f, 0.18f, 0.23f}, olive, Sheet},
    {{0, 11.8f, 0}, {5.4f, 0.55f, 5.4f}, olive, Sheet, L::Solid},                  // Platform
    {{0, 13, 0}, {5, 1.8f, 5}, {0.16f, 0.27f, 0.24f}, Glass, L::Solid},            // Cabin
    {{0, 14.15f, 0}, {6.1f, 0.45f, 6.1f}, darkTrim, Sheet, L::Solid},              // Roof
    {{0, 16.45f, 0}, {0.2f, 4.5f, 0.2f}, darkTrim, Sheet},                            // Mast
    {{0, 18.9f, 0}, {0.36f, 0.42f, 0.36f}, {2.5f, 0.24f, 0.16f}, Lamp},               // Beacon
};

constexpr Vec2 guardHutSites[] = {{288, 1764}, {424, 1773}, {303, 1904}};
// The window and lamp sit on the -z face of the hut body.
constexpr SiteBox guardHutBoxes[] = {
    {{0, 1.3f, 0}, {5.8f, 3.26f, 4.7f}, olive, Sheet, L::Solid},
    {{0, 2.96f, 0}, {6.2f, 0.29f, 5}, darkTrim, Sheet},                       // Roof
    {{0, 1.72f, -2.39f}, {2.5f, 0.62f, 0.1f}, {0.18f, 0.3f, 0.28f}, Glass},   // Window
    {{0, 2.47f, -2.47f}, {0.42f, 0.19f, 0.16f}, {1.9f, 0.86f, 0.29f}, Lamp},
};

// Exactly six entries, matching the fixed count of 6 in buildSentinelGarrison's shed loop.
constexpr Vec2 shedSites[] = {{-105, 1732}, {154, 1672}, {543, 1736}, {718, 1735}, {750, 1761}, {834, 1781}};
constexpr Vec3 shedColours[3] = {{0.46f, 0.54f, 0.44f}, {0.48f, 0.37f, 0.29f}, {0.3f, 0.48f, 0.47f}};

// The barracks stand at ground level 0 whatever the terrain; the front faces -z.
void buildBarracks(StaticWorld& w, const BarracksRow& row) {
    const BarracksShape& s = barracksShapes[row.kind];
    const float L = s.length, D = s.depth, W = s.doorWidth, H = s.wallHeight, h = s.doorHeight;
    const Vec3 c = barracksPalette[row.kind];
    // y is 0 rather than terrainHeight, so every box offset below is measured from sea-level
    // ground.
    const Vec3 o{row.x, 0, row.z};
    // The roof slab overhangs the walls by 0.65 m on each x end and by 0.58 m on z. It is shifted
    // 0.15 m toward the back (+z).
    addBoxAt(w, o, {0, H + 0.12f, 0.15f}, {L + 1.3f, 0.32f, D + 1.16f}, darkTrim, Sheet, true);
    if (row.kind == 0 || row.kind == 3) // The raised roof block
        addBoxAt(w, o, {0, H + 0.53f, 0.25f}, {0.62f * L, 0.39f, 0.72f * D}, c * 0.84f, Metal, false);
    // The back wall spans the full length at +D/2.
    addBoxAt(w, o, {0, H / 2, D / 2}, {L, H, 0.3f}, c, Concrete, true);
    for (float sd : {-1.0f, 1.0f}) {
        // The centre of each front-wall segment beside the door. Kind 0 (L 12.9, W 2.75) gives
        // 3.9125, and a segment width of (L − W)/2 = 5.075, so each segment runs from the door
        // edge at 1.375 to the end wall at 6.45.
        float beside = sd * (W + L) / 4;
        addBoxAt(w, o, {sd * L / 2, H / 2, 0}, {0.32f, H, D}, c, Concrete, true);
        addBoxAt(w, o, {beside, H / 2, -D / 2}, {(L - W) / 2, H, 0.34f}, c, Concrete, true);
        // Each front segment gets a window pane and a thin mullion just proud of the wall face.
        addBoxAt(w, o, {beside, 2.22f, -D / 2 - 0.19f}, {2.05f, 0.82f, 0.095f}, {0.17f, 0.32f, 0.35f}, Glass, false);
        addBoxAt(w, o, {beside, 2.24f, -D / 2 - 0.245f}, {0.085f, 0.89f, 0.052f}, darkTrim, Sheet, false);
    }
    // The lintel fills the door opening from h to H. Its centre is (h + H)/2 and its height is H −
    // h, so kind 1 gives a 1.5 m lintel spanning 2.75 m to 4.25 m.
    addBoxAt(w, o, {0, (h + H) / 2, -D / 2}, {W, H - h, 0.34f}, c, Concrete, true); // Lintel
    addBoxAt(w, o, {0, h + 0.1f, -D / 2 - 0.34f}, {W + 0.25f, 0.16f, 0.22f}, {1.39f, 1.17f, 0.73f}, Lamp, false);
    addBoxAt(w, o, {0, 0.042f, -D / 2 - 1.0f}, {W + 1.4f, 0.064f, 1.72f}, c * 0.73f, Concrete, false); // Step
    // Two crossing bars, one upright and one across, near the top of the infirmary's front wall.
    if (row.kind == infirmaryKind) {
        addBoxAt(w, o, {0, H - 0.36f, -D / 2 - 0.195f}, {0.15f, 0.58f, 0.1f}, redCross, Metal, false);
        addBoxAt(w, o, {0, H - 0.36f, -D / 2 - 0.2f}, {0.55f, 0.14f, 0.1f}, redCross, Metal, false);
    }
    // Kind 0 gets narrow bunks. Every other kind gets 1.74 m bunks.
    const float bunkWidth = row.kind == 0 ? 1.06f : 1.74f;
    const Vec3 bunk = row.kind == infirmaryKind ? Vec3{0.59f, 0.66f, 0.63f} : olive;
    for (float sd : {-1.0f, 1.0f}) {
        // One bunk on each side, at 31 % of the length from the middle and in the back half (D/4).
        addBoxAt(w, o, {0.31f * L * sd, 0.44f, D / 4}, {bunkWidth, 0.88f, 1.8f}, bunk, Sheet, true);
        addBoxAt(w, o, {0.31f * L * sd, 0.94f, D / 4}, {bunkWidth, 0.13f, 1.8f}, c, Metal, false); // Mattress
    }
}

// A searchlight post stands from y 0 to its lamp's absolute height.
void buildSearchlightPost(StaticWorld& w, const Searchlight& s) {
    // The pole is offset 0.32 m toward +z and spans y 0 to s.height. The housing and lamp sit at
    // the top, with the lamp on the -z side.
    addSiteBox(w, {s.x, s.height / 2, s.z + 0.32f}, {0.16f, s.height, 0.16f}, darkTrim, Sheet);
    addSiteBox(w, {s.x, s.height, s.z + 0.15f}, {0.41f, 0.3f, 0.58f}, sand, Sheet);
    addSiteBox(w, {s.x, s.height, s.z - 0.16f}, {0.1f, 0.09f, 0.1f}, {2.0f, 0.28f, 0.18f}, Lamp, L::Detail);
}

// Shed m: every third one shares a width and colour; the front faces -z.
void buildShed(StaticWorld& w, int m, Vec3 o) {
    const int k = m % 3;
    // Widths of 10, 12 and 14 m for k = 0, 1 and 2.
    const float width = 10 + 2 * float(k);
    const Vec3 c = shedColours[k];
    addBoxAt(w, o, {0, 1.48f, 0}, {width, 2.96f, 8.7f}, c, Concrete, true);
    addBoxAt(w, o, {0, 3.17f, 0}, {width + 0.64f, 0.5f, 9.65f}, darkTrim, Sheet, true);
    addBoxAt(w, o, {0, 3.61f, 0.4f}, {0.41f * width, 0.51f, 8.04f}, c * 0.78f, Sheet, false); // Ridge
    for (float s : {-1.0f, 1.0f}) {
        // Windows and porch posts stand on both sides of the door on the -z front.
        addBoxAt(w, o, {2.7f * s, 1.9f, -4.4f}, {1.71f, 0.74f, 0.1f}, {0.2f, 0.34f, 0.38f}, Glass, false);
        addBoxAt(w, o, {3.55f * s, 0.78f, -5.25f}, {0.22f, 1.56f, 0.22f}, darkTrim, Sheet, false); // Porch post
    }
    addBoxAt(w, o, {0, 1.07f, -4.44f}, {1.35f, 2.14f, 0.14f}, darkTrim, Metal, false);                  // Door
    addBoxAt(w, o, {0, 2.44f, -4.54f}, {0.46f, 0.17f, 0.17f}, {1.95f, 1.38f, 0.72f}, Lamp, false);      // Door lamp
    addBoxAt(w, o, {0, 2.75f, -5.08f}, {7.65f, 0.17f, 1.66f}, c * 0.72f, Sheet, false);                 // Porch roof
}

}

// Only the barracks and searchlight posts ignore terrain height. The lookout shelters,
// watchtowers, guard huts and sheds are each placed at terrainHeight of their site.
void buildSentinelGarrison(WorldBuild& b) {
    StaticWorld& w = *b.world;
    for (const BarracksRow& row : barracksTable) buildBarracks(w, row);
    for (const Place& p : lookoutPlaces) addSiteBoxes(w, onTerrain(p.x, p.z), shelterBoxes);
    for (const Searchlight& s : searchlights) buildSearchlightPost(w, s);
    for (Vec2 site : watchtowerSites) addSiteBoxes(w, onTerrain(site.x, site.y), watchtowerBoxes);
    for (Vec2 site : guardHutSites) addSiteBoxes(w, onTerrain(site.x, site.y), guardHutBoxes);
    // m picks the shed's width and colour class through m % 3, so sheds m and m + 3 match.
    for (int m = 0; m < 6; ++m) buildShed(w, m, onTerrain(shedSites[m].x, shedSites[m].y));
}

}
