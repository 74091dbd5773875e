// The five aircraft as boxes in their own frame (x right, y up, the nose
// along -z): a propeller trainer, a business jet, an airliner, a military jet
// and a police helicopter. One table of parts per type; a few parts move with
// the propeller, the rotors, the stick and the nose wheel, and lights glow
// with the throttle or blink with the clock.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "scene/scene_drawing.h"
#include "vehicles/aircraft.h"

namespace dv {

namespace {

// A fixed colour, or (paint > 0) that multiple of the aircraft's paint.
struct PartColour {
    Vec3 rgb;
    float paint = 0;
};
constexpr PartColour P(float k = 1) { return {{}, k}; }
constexpr PartColour white{{0.88f, 0.88f, 0.86f}};
constexpr PartColour glass{{0.06f, 0.13f, 0.17f}};
constexpr PartColour dark{{0.05f, 0.055f, 0.06f}};
constexpr PartColour frameGrey{{0.37f, 0.42f, 0.43f}};
constexpr PartColour panelGrey{{0.73f, 0.78f, 0.79f}};
constexpr PartColour strutGrey{{0.5f, 0.5f, 0.5f}};
constexpr PartColour redLamp{{3.4f, 0.1f, 0.08f}};
constexpr PartColour greenLamp{{0.11f, 3.2f, 0.3f}};

// When a part is drawn.
enum Show : uint16_t {
    Always = 0,
    Mirror = 1 << 0,     // a pair at -x and +x
    NearOnly = 1 << 1,   // full detail only
    FarOnly = 1 << 2,    // only without full detail
    GearOnly = 1 << 3,   // with the gear down
    WingOnly = 1 << 4,   // with the wing of its side
    Glow = 1 << 5,       // above 5 % throttle, its colour times the throttle
    Afterburner = 1 << 6, // above 20 % throttle
    Beacon = 1 << 7,     // while the airliner's beacon flashes
    PoliceLight = 1 << 8, // while the police light flashes
};

// How a part moves.
enum class Motion : uint8_t {
    None,
    Propeller,  // about the local z axis through the hub by the propeller phase
    MainRotor,  // about the vertical axis through the mast by the phase
    TailRotor,  // about its own x axis by 1.7 phases
    NoseWheel,  // about its own vertical axis, steered
    Flap,       // a control surface on its hinge, with its hinge strip
};

// One part: its centre (x, y, fwd: metres ahead of the centre), full box
// size, look, when it shows, the sweep of a turned wing frame (the left
// part turned by -turn, the right by +turn) and a run of copies (count
// parts, each step metres further forward).
struct ModelPart {
    Vec3 centre;
    Vec3 size;
    PartColour colour;
    uint8_t material = 3;
    uint8_t mesh = 1;
    uint16_t show = Always;
    float turn = 0;
    Motion motion = Motion::None;
    uint8_t count = 1;
    float step = 0;
};

constexpr Vec3 propellerHub{0.0f, -0.05f, 3.572f};
constexpr Vec3 rotorMast{0.0f, 1.48f, 0.52f};
constexpr Vec3 bladeTip{0.91f, 0.54f, 0.13f};

constexpr ModelPart trainer[] = {
    {{0, 0, 0}, {1.25f, 1.35f, 5.084f}, white},
    {{0, -0.05f, 2.952f}, {1.05f, 1.1f, 1.1f}, P(), 3, 2},
    {{0, 0.05f, -2.46f}, {0.75f, 0.85f, 2.624f}, white, 3, 3},
    {{0, 0.42f, 0.984f}, {1.18f, 0.55f, 1.5f}, glass, 5, 1},
    {{0.632f, 0.01f, 0.984f}, {0.025f, 0.77f, 1.11f}, frameGrey, 4, 0, Mirror | NearOnly},
    {{0.647f, 0.01f, 0.984f}, {0.022f, 0.65f, 0.99f}, panelGrey, 3, 0, Mirror | NearOnly},
    {{0.662f, 0.1024f, 1.317f}, {0.022f, 0.035f, 0.1f}, dark, 4, 0, Mirror | NearOnly},
    {{2.75f, 0.78f, 0.492f}, {5.5f, 0.14f, 1.45f}, white, 3, 1, Mirror | WingOnly},
    {{2.75f, 0.8f, 0.492f}, {5.39f, 0.05f, 0.45f}, P(), 3, 1, Mirror | WingOnly},
    {{1.6f, 0.15f, 0.492f}, {0.08f, 1.3f, 0.08f}, dark, 4, 0, Mirror | WingOnly},
    {{2.97f, 0.746f, -0.288f}, {3.85f, 0.07f, 0.48f}, panelGrey, 3, 1, Mirror | NearOnly | WingOnly, 0, Motion::Flap},
    {{-5.39f, 0.81f, 0.492f}, {0.15f, 0.13f, 0.19f}, redLamp, 6, 0, NearOnly | WingOnly},
    {{5.39f, 0.81f, 0.492f}, {0.15f, 0.13f, 0.19f}, greenLamp, 6, 0, NearOnly | WingOnly},
    {{0, 0.55f, -3.608f}, {0.12f, 1.6f, 1.1f}, P()},
    {{0, 0.1f, -3.608f}, {3.6f, 0.1f, 0.85f}, white},
    {propellerHub, {0.16f, 2.1f, 0.06f}, dark, 4, 0, Always, 0, Motion::Propeller},
    {{0, -1.03f, 3.574f}, {0.17f, 0.14f, 0.065f}, {bladeTip}, 3, 0, NearOnly, 0, Motion::Propeller},
    {{0, 0.93f, 3.574f}, {0.17f, 0.14f, 0.065f}, {bladeTip}, 3, 0, NearOnly, 0, Motion::Propeller},
    {{0, -0.85f, 2.706f}, {0.3f, 0.8f, 0.8f}, dark, 7, 4, GearOnly, 0, Motion::NoseWheel},
    {{0, -0.625f, 2.706f}, {0.12f, 1.25f, 0.12f}, strutGrey, 4, 0, GearOnly},
    {{1.43f, -0.8f, -0.41f}, {0.45f, 0.9f, 0.9f}, dark, 7, 4, Mirror | GearOnly},
    {{1.43f, -0.625f, -0.41f}, {0.14f, 1.25f, 0.14f}, strutGrey, 4, 0, Mirror | GearOnly},
};

constexpr float jetSweep = 0.42f;
constexpr ModelPart businessJet[] = {
    {{0, 0, 0}, {1.7f, 1.8f, 11.16f}, white},
    {{0, -0.02f, 6.665f}, {1.6f, 1.55f, 2.2f}, white, 3, 2},
    {{0, 0.12f, -6.51f}, {1.1f, 1.3f, 2.6f}, white, 3, 3},
    {{0, 0.38f, 6.2f}, {1.5f, 0.55f, 0.9f}, glass, 5, 1},
    {{0.86f, 0.25f, 3.875f}, {0.04f, 0.32f, 0.45f}, glass, 5, 1, Mirror, 0, Motion::None, 7, -1.1f},
    {{0, -0.25f, 0.31f}, {1.72f, 0.12f, 11.16f}, P()},
    {{0.864f, 0.05f, 4.805f}, {0.025f, 1.14f, 0.68f}, frameGrey, 4, 0, Mirror | NearOnly},
    {{0.879f, 0.05f, 4.805f}, {0.022f, 1.02f, 0.56f}, panelGrey, 3, 0, Mirror | NearOnly},
    {{0.894f, 0.1868f, 5.009f}, {0.022f, 0.035f, 0.1f}, dark, 4, 0, Mirror | NearOnly},
    {{3.672f, -0.45f, -0.31f}, {6.528f, 0.18f, 2.2f}, white, 3, 1, Mirror | WingOnly, jetSweep},
    {{6.6523f, -0.2f, 1.0209f}, {0.1f, 0.6f, 0.7f}, P(), 3, 1, Mirror | WingOnly, jetSweep},
    {{3.4885f, -0.444f, -1.7335f}, {3.808f, 0.07f, 0.63f}, panelGrey, 3, 1, Mirror | NearOnly | WingOnly, jetSweep,
     Motion::Flap},
    {{-6.4466f, -0.33f, 1.1481f}, {0.16f, 0.12f, 0.16f}, redLamp, 6, 0, NearOnly | WingOnly, jetSweep},
    {{1.45f, 0.45f, -4.65f}, {0.85f, 0.85f, 2.6f}, dark, 4, 1, Mirror},
    {{1.45f, 0.45f, -3.38f}, {0.59f, 0.59f, 0.1f}, {{0.15f, 0.2f, 0.22f}}, 4, 1, Mirror | NearOnly},
    {{6.4466f, -0.33f, 1.1481f}, {0.16f, 0.12f, 0.16f}, greenLamp, 6, 0, NearOnly | WingOnly, jetSweep},
    {{0, 1.55f, -6.82f}, {0.18f, 2.6f, 1.9f}, P()},
    {{0, 2.85f, -7.44f}, {4.6f, 0.14f, 1.2f}, white},
    {{0, -1.15f, 5.115f}, {0.3f, 0.8f, 0.8f}, dark, 7, 4, GearOnly, 0, Motion::NoseWheel},
    {{0, -0.775f, 5.115f}, {0.12f, 1.55f, 0.12f}, strutGrey, 4, 0, GearOnly},
    {{1.768f, -1.1f, -0.775f}, {0.45f, 0.9f, 0.9f}, dark, 7, 4, Mirror | GearOnly},
    {{1.768f, -0.775f, -0.775f}, {0.14f, 1.55f, 0.14f}, strutGrey, 4, 0, Mirror | GearOnly},
    {{1.45f, 0.45f, -6.05f}, {0.5f, 0.5f, 0.4f}, {{2.0f, 1.1f, 0.5f}}, 6, 0, Mirror | Glow},
};

constexpr float airlinerSweep = 0.499f;
constexpr PartColour airlinerPink{{0.95f, 0.4f, 0.64f}};
constexpr PartColour beaconRed{{6.0f, 0.3f, 0.2f}};
constexpr ModelPart airliner[] = {
    {{0, 0, 0}, {4.1f, 4.3f, 30.4f}, white},
    {{0, -0.1f, 17.1f}, {3.9f, 3.9f, 4.56f}, white, 3, 2},
    {{0, 0.45f, -17.1f}, {3.0f, 3.2f, 4.94f}, white, 3, 3},
    {{0, 0.9f, 17.86f}, {2.6f, 0.7f, 1.0f}, glass, 5, 1},
    {{2.057f, 0.7f, 11.4f}, {0.034f, 0.43f, 0.54f}, frameGrey, 4, 1, Mirror | NearOnly, 0, Motion::None, 9, -1.18f},
    {{2.057f, 0.7f, -1.58f}, {0.034f, 0.43f, 0.54f}, frameGrey, 4, 1, Mirror | NearOnly, 0, Motion::None, 9, -1.18f},
    {{2.075f, 0.7f, 11.4f}, {0.032f, 0.34f, 0.44f}, glass, 5, 1, Mirror | NearOnly, 0, Motion::None, 9, -1.18f},
    {{2.075f, 0.7f, -1.58f}, {0.032f, 0.34f, 0.44f}, glass, 5, 1, Mirror | NearOnly, 0, Motion::None, 9, -1.18f},
    {{2.06f, 0.75f, 1.52f}, {0.05f, 0.45f, 25.08f}, glass, 5, 1, Mirror | FarOnly},
    {{2.07f, 0.14f, 13.148f}, {0.025f, 1.82f, 0.9f}, frameGrey, 4, 0, Mirror | NearOnly},
    {{2.085f, 0.14f, 13.148f}, {0.022f, 1.7f, 0.78f}, panelGrey, 3, 0, Mirror | NearOnly},
    {{2.1f, 0.3584f, 13.418f}, {0.022f, 0.035f, 0.1f}, dark, 4, 0, Mirror | NearOnly},
    {{2.07f, 0.12f, 0.304f}, {0.025f, 1.59f, 0.75f}, frameGrey, 4, 0, Mirror | NearOnly},
    {{2.085f, 0.12f, 0.304f}, {0.022f, 1.47f, 0.63f}, panelGrey, 3, 0, Mirror | NearOnly},
    {{2.1f, 0.3108f, 0.529f}, {0.022f, 0.035f, 0.1f}, dark, 4, 0, Mirror | NearOnly},
    {{2.07f, 0.14f, -13.148f}, {0.025f, 1.82f, 0.9f}, frameGrey, 4, 0, Mirror | NearOnly},
    {{2.085f, 0.14f, -13.148f}, {0.022f, 1.7f, 0.78f}, panelGrey, 3, 0, Mirror | NearOnly},
    {{2.1f, 0.3584f, -12.878f}, {0.022f, 0.035f, 0.1f}, dark, 4, 0, Mirror | NearOnly},
    {{2.071f, -1.14f, -10.07f}, {0.027f, 0.54f, 2.42f}, frameGrey, 4, 1, Mirror | NearOnly},
    {{0, -0.55f, 0}, {4.16f, 0.55f, 30.4f}, P()},
    {{0, -1.95f, 0}, {3.4f, 0.35f, 26.6f}, {{0.18f, 0.72f, 0.8f}}},
    {{8.84f, -1.25f, -1.52f}, {17.0f, 0.45f, 6.2f}, white, 3, 1, Mirror | WingOnly, airlinerSweep},
    {{9.0842f, -1.284f, -5.1583f}, {11.22f, 0.07f, 1.48f}, panelGrey, 3, 1, Mirror | NearOnly | WingOnly, airlinerSweep,
     Motion::Flap},
    {{16.7309f, -0.15f, 1.7653f}, {0.25f, 2.2f, 1.6f}, airlinerPink, 3, 1, Mirror | WingOnly, airlinerSweep},
    {{5.59f, -2.6f, -1.2444f}, {2.3f, 2.3f, 4.8f}, white, 3, 1, Mirror | WingOnly, airlinerSweep},
    {{4.4154f, -2.6f, 0.9057f}, {2.1f, 2.1f, 0.15f}, dark, 4, 0, Mirror | WingOnly, airlinerSweep},
    {{4.3675f, -2.6f, 0.9934f}, {0.63f, 0.63f, 0.24f}, {{0.42f, 0.44f, 0.46f}}, 4, 2, Mirror | NearOnly | WingOnly,
     airlinerSweep},
    {{-23.4605f, -1.25f, 6.4672f}, {0.2f, 0.2f, 0.2f}, {{3.0f, 0.1f, 0.1f}}, 6, 0, WingOnly, airlinerSweep},
    {{23.4605f, -1.25f, 6.4672f}, {0.2f, 0.2f, 0.2f}, {{0.1f, 3.0f, 0.2f}}, 6, 0, WingOnly, airlinerSweep},
    {{0, 5.0f, -15.2f}, {0.55f, 7.5f, 6.2f}, airlinerPink},
    {{0, 5.6f, -14.82f}, {0.6f, 1.6f, 2.2f}, white},
    {{0, 1.3f, -17.1f}, {13.0f, 0.35f, 3.4f}, white},
    {{0, 2.3f, 0}, {0.4f, 0.25f, 0.4f}, beaconRed, 6, 0, Beacon},
    {{0, -2.3f, 0}, {0.4f, 0.25f, 0.4f}, beaconRed, 6, 0, Beacon},
    {{0, -3.0f, 12.54f}, {0.3f, 0.8f, 0.8f}, dark, 7, 4, GearOnly, 0, Motion::NoseWheel},
    {{0, -1.7f, 12.54f}, {0.12f, 3.4f, 0.12f}, strutGrey, 4, 0, GearOnly},
    {{3.4f, -2.95f, -1.9f}, {0.45f, 0.9f, 0.9f}, dark, 7, 4, Mirror | GearOnly},
    {{3.4f, -1.7f, -1.9f}, {0.14f, 3.4f, 0.14f}, strutGrey, 4, 0, Mirror | GearOnly},
    {{3.4f, -2.95f, -2.86f}, {0.45f, 0.9f, 0.9f}, dark, 7, 4, Mirror | GearOnly | NearOnly},
    {{3.4f, -2.92f, -2.38f}, {0.16f, 0.15f, 0.96f}, frameGrey, 4, 0, Mirror | GearOnly | NearOnly},
    {{6.8125f, -2.6f, -3.4822f}, {1.2f, 1.2f, 0.4f}, {{1.6f, 0.9f, 0.5f}}, 6, 0, Mirror | WingOnly | Glow, airlinerSweep},
};

constexpr float fighterSweep = 0.53f;
constexpr ModelPart fighter[] = {
    {{0, 0, -0.08f}, {1.72f, 1.35f, 9.656f}, P()},
    {{0, -0.12f, 5.68f}, {1.36f, 1.18f, 3.692f}, P(0.9f), 3, 2},
    {{0, 0.56f, 2.414f}, {1.14f, 0.67f, 2.84f}, glass, 5, 1},
    {{0.73f, -0.22f, -3.124f}, {0.78f, 0.88f, 4.43f}, P(0.75f), 4, 1, Mirror},
    {{2.6f, -0.3f, -0.84f}, {5.2f, 0.2f, 3.65f}, P(), 3, 1, Mirror | WingOnly, fighterSweep},
    {{4.2228f, -0.61f, -0.318f}, {0.26f, 0.23f, 2.38f}, dark, 4, 1, Mirror | WingOnly, fighterSweep},
    {{0.83f, 1.15f, -4.828f}, {0.18f, 2.02f, 2.09f}, P(0.84f), 3, 1, Mirror},
    {{0, -1.03f, 4.686f}, {0.3f, 0.8f, 0.8f}, dark, 7, 4, GearOnly, 0, Motion::NoseWheel},
    {{0, -0.715f, 4.686f}, {0.12f, 1.43f, 0.12f}, strutGrey, 4, 0, GearOnly},
    {{1.352f, -0.98f, -0.71f}, {0.45f, 0.9f, 0.9f}, dark, 7, 4, Mirror | GearOnly},
    {{1.352f, -0.715f, -0.71f}, {0.14f, 1.43f, 0.14f}, strutGrey, 4, 0, Mirror | GearOnly},
    {{0.63f, -0.19f, -5.5664f}, {0.49f, 0.46f, 0.26f}, {{3.0f, 1.1f, 0.35f}}, 6, 0, Mirror | Afterburner},
};

// The helicopter has skids and rotor blades, no wings or gear: every part
// shows whatever the wings, gear and detail.
constexpr ModelPart helicopter[] = {
    {{0, 0, 0.82f}, {2.15f, 2.16f, 4.45f}, P()},
    {{0, 0.34f, 2.83f}, {1.96f, 1.2f, 1.03f}, glass, 5, 2},
    {{0, 0.24f, -2.45f}, {0.65f, 0.65f, 4.35f}, P(), 3, 3},
    {{0, 0.84f, -4.2f}, {0.24f, 1.65f, 0.84f}, P()},
    {{1.085f, 0.32f, 0.95f}, {0.035f, 0.87f, 2.68f}, glass, 5, 1, Mirror},
    {{1.085f, -0.37f, 0.4f}, {0.035f, 0.19f, 3.04f}, {{0.76f, 0.81f, 0.82f}}, 3, 0, Mirror},
    {{1.1f, -1.18f, 0.63f}, {0.13f, 0.13f, 4.01f}, dark, 4, 0, Mirror},
    {{0.98f, -0.94f, -0.34f}, {0.16f, 0.7f, 0.19f}, dark, 4, 0, Mirror},
    {{0, 1.18f, 0.5f}, {0.24f, 0.51f, 0.25f}, dark, 4, 0},
    {rotorMast, {8.9f, 0.071f, 0.19f}, dark, 4, 1, Always, 0, Motion::MainRotor},
    {{0, 1.495f, 0.52f}, {0.19f, 0.071f, 8.366f}, dark, 4, 1, Always, 0, Motion::MainRotor},
    {{0.19f, 0.58f, -4.3f}, {0.06f, 1.54f, 0.14f}, dark, 4, 1, Always, 0, Motion::TailRotor},
    {{0, -1.07f, 2.68f}, {0.29f, 0.12f, 0.27f}, {{0.38f, 0.53f, 4.4f}}, 6, 0, PoliceLight},
};

constexpr std::array<std::span<const ModelPart>, aircraftTypeCount> modelParts{
    {trainer, businessJet, airliner, fighter, helicopter}};

struct ModelState {
    Vec3 paint;
    bool leftWing, rightWing, gearDown, nearDetail;
    float throttle, phase, clock, pitchCommand, noseWheelAngle;
    int slot;
};

constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};

// The model frame's local point of a (x, y, fwd) position.
constexpr Vec3 local(Vec3 p) { return {p.x, p.y, -p.z}; }

bool shows(const ModelPart& part, float side, const ModelState& s) {
    if ((part.show & NearOnly) && !s.nearDetail) return false;
    if ((part.show & FarOnly) && s.nearDetail) return false;
    if ((part.show & GearOnly) && !s.gearDown) return false;
    if ((part.show & WingOnly) && !(side < 0.0f ? s.leftWing : s.rightWing)) return false;
    if ((part.show & Glow) && !(s.throttle > 0.05f)) return false;
    if ((part.show & Afterburner) && !(s.throttle > 0.2f)) return false;
    if ((part.show & Beacon) && !(std::fmod(s.clock + 0.37f * float(s.slot), 1.1f) < 0.1f)) return false;
    if ((part.show & PoliceLight) && !(std::fmod(s.clock, 0.61f) < 0.21f)) return false;
    return true;
}

Vec3 colourOf(const ModelPart& part, const ModelState& s) {
    Vec3 c = part.colour.paint > 0.0f ? s.paint * part.colour.paint : part.colour.rgb;
    return (part.show & Glow) ? c * s.throttle : c;
}

// A control surface on its hinge, turned with the stick (pulling raises the
// trailing edge), and the strip along the hinge. The frame stands at the
// surface's centre, with its wing's sweep; the hinge lies 0.014 m above it
// and half a chord ahead.
void emitFlap(InstanceList& list, const Mat4& frame, const ModelPart& part, float pitchCommand) {
    const float span = part.size.x, chord = part.size.z;
    const Mat4 hinge = rotate(translate(frame, {0.0f, 0.014f, -0.5f * chord}), -0.3f * pitchCommand, xAxis);
    emitPart(list, hinge, {0.0f, -0.014f, 0.5f * chord}, {span, 0.07f, chord}, part.colour.rgb, part.material, 1);
    emitPart(list, hinge, {0.0f, 0.027f, 0.055f}, {0.98f * span, 0.02f, 0.08f}, frameGrey.rgb, 4, 0);
}

void emitModelPart(InstanceList& list, const Mat4& aircraft, const ModelPart& part, Vec3 centre, float side,
                   const ModelState& s) {
    const Vec3 colour = colourOf(part, s);
    const Vec3 at = local(centre);
    // The part's own frame, turned with its wing's sweep.
    Mat4 frame = translate(aircraft, at);
    if (part.turn != 0.0f) frame = rotate(frame, side * part.turn, yAxis);
    switch (part.motion) {
    case Motion::Propeller:
        frame = rotate(translate(aircraft, local(propellerHub)), s.phase, zAxis);
        emitPart(list, frame, at - local(propellerHub), part.size, colour, part.material, part.mesh);
        return;
    case Motion::MainRotor:
        frame = rotate(translate(aircraft, local(rotorMast)), s.phase, yAxis);
        emitPart(list, frame, at - local(rotorMast), part.size, colour, part.material, part.mesh);
        return;
    case Motion::TailRotor: frame = rotate(frame, 1.7f * s.phase, xAxis); break;
    case Motion::NoseWheel: frame = rotate(frame, -s.noseWheelAngle, yAxis); break;
    case Motion::Flap: emitFlap(list, frame, part, s.pitchCommand); return;
    case Motion::None: break;
    }
    emitPart(list, frame, {}, part.size, colour, part.material, part.mesh);
}

}

void emitAircraftModel(InstanceList& list, const Mat4& matrix, int type, Vec3 paint, bool leftWing, bool rightWing,
                       float throttle, float propellerPhase, bool gearDown, float clock, int slot, bool nearDetail,
                       float pitchCommand, float noseWheelAngle) {
    const ModelState s{paint,    leftWing,       rightWing, gearDown,     nearDetail,    throttle,
                       propellerPhase, clock, pitchCommand, noseWheelAngle, slot};
    for (const ModelPart& part : modelParts[size_t(clamp(type, 0, aircraftTypeCount - 1))]) {
        for (int k = 0; k < part.count; ++k) {
            const Vec3 centre = part.centre + Vec3{0.0f, 0.0f, part.step * float(k)};
            if (part.show & Mirror) {
                for (float side : {-1.0f, 1.0f}) {
                    const Vec3 c{side * centre.x, centre.y, centre.z};
                    if (shows(part, side, s)) emitModelPart(list, matrix, part, c, side, s);
                }
            } else {
                const float side = centre.x < 0.0f ? -1.0f : 1.0f;
                if (shows(part, side, s)) emitModelPart(list, matrix, part, centre, side, s);
            }
        }
    }
}

}
