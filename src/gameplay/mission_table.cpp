// The twenty missions of the career and the small queries over the table.
#include <cmath>
#include <utility>

#include "core/roads.h"
#include "gameplay/missions.h"

namespace dv {

namespace {

// Title and subtitle in each of the two languages a row carries.
struct MissionTexts {
    const char* titlePt;
    const char* titleEn;
    const char* subtitlePt;
    const char* subtitleEn;
};

using MissionTable = std::vector<MissionDef>;

// Row headings are in radians: 0, plus or minus halfPi, or pi.
constexpr float halfPi = pi / 2;

// Vehicle types the missions hand out.
constexpr int sportsCar = 0;
constexpr int truck = 2;
constexpr int suv = 5;
constexpr int pickup = 8;
constexpr int coupe = 9;
constexpr int speedboat = 12;
constexpr int ambulance = 17;
constexpr int fireEngine = 18;
constexpr int garbageTruck = 19;
constexpr int formulaCar = 21;
constexpr int voltX = 22;

// Limits are whole seconds, rounded half away from zero in single precision.
float wholeSeconds(float seconds) { return std::round(seconds); }

// Fills the fields every kind shares. Checkpoints, limit, reward, cargo and story step keep their
// defaults until the caller sets them.
MissionDef makeRow(const MissionTexts& t, MissionKind kind, Vec3 start, float heading, int vehicleType) {
    MissionDef row;
    row.titlePt = t.titlePt;
    row.titleEn = t.titleEn;
    row.subtitlePt = t.subtitlePt;
    row.subtitleEn = t.subtitleEn;
    row.kind = kind;
    row.start = start;
    row.heading = heading;
    row.vehicleType = vehicleType;
    return row;
}

// Push order fixes each mission's index, which is its identity.
void pushMissionDef(MissionTable& table, MissionDef row) { table.push_back(std::move(row)); }

void addRaceMission(MissionTable& table, const MissionTexts& t, Vec3 start, float heading, int vehicleType,
                    std::vector<Vec3> checkpoints, int reward) {
    MissionDef row = makeRow(t, MissionKind::Race, start, heading, vehicleType);
    // Computed before the checkpoints are moved into the row. Downtown Lap: legs of 288, 288, 576,
    // 288 and 288 total 1728 m; 1728 / 15.5 = 111.48, plus 14 is 125.48, rounded to 125 s.
    row.timeLimit = wholeSeconds(polylineLength(start, checkpoints) / 15.5f + 14.0f);
    row.checkpoints = std::move(checkpoints);
    row.reward = reward;
    pushMissionDef(table, std::move(row));
}

void addRegattaMission(MissionTable& table, const MissionTexts& t, Vec3 start, float heading,
                       std::vector<Vec3> checkpoints, int reward) {
    MissionDef row = makeRow(t, MissionKind::Regatta, start, heading, speedboat);
    // Allows 16 m per second of straight legs plus 20 s.
    row.timeLimit = wholeSeconds(polylineLength(start, checkpoints) * 0.0625f + 20.0f);
    row.checkpoints = std::move(checkpoints);
    row.reward = reward;
    pushMissionDef(table, std::move(row));
}

void addDeliveryMission(MissionTable& table, const MissionTexts& t, Vec3 start, float heading, int vehicleType,
                        Vec3 destination, float cargoMass, int reward) {
    MissionDef row = makeRow(t, MissionKind::Delivery, start, heading, vehicleType);
    const float d = std::hypot(destination.x - start.x, destination.z - start.z);
    // The straight-line distance is stretched by 1.45 at 12 m/s, plus 20 s. Marina Delivery:
    // 1018.2 m gives 123.0 plus 20, so 143 s.
    row.timeLimit = wholeSeconds(d * 1.45f / 12.0f + 20.0f);
    row.checkpoints = {destination};
    row.cargoMass = cargoMass;
    row.reward = reward;
    pushMissionDef(table, std::move(row));
}

void addGetawayMission(MissionTable& table, const MissionTexts& t, Vec3 start, float heading, int vehicleType,
                       float timeLimit, int reward, int stars) {
    // Limit and wanted stars come straight from the caller; nothing is computed.
    MissionDef row = makeRow(t, MissionKind::Getaway, start, heading, vehicleType);
    row.timeLimit = timeLimit;
    row.reward = reward;
    row.wantedStars = stars;
    pushMissionDef(table, std::move(row));
}

// The Everglades race ends on the road itself: two points along it and one
// just short of its end.
std::vector<Vec3> evergladesCheckpoints() {
    // Two fixed points, then road points at 30% and 65% of the road's length and 6 m short of its
    // end.
    const float length = evergladesRoadLength();
    return {{-1008, 0, -288}, {-1368, 0, -288}, evergladesRoadPoint(0.3f * length),
            evergladesRoadPoint(0.65f * length), evergladesRoadPoint(length - 6.0f)};
}

// The story rows come last and carry fixed limits, which replace what their
// builders computed; story step k is told by the k-th of them.
constexpr float storyTimeLimits[] = {190, 215, 115, 175, 330, 240};

MissionTable buildMissionTable() {
    MissionTable t;
    addRaceMission(t,
                   {"VOLTA DO CENTRO", "DOWNTOWN LAP", "QUATRO QUARTEIROES CONTRA O RELOGIO",
                    "FOUR BLOCKS AGAINST THE CLOCK"},
                   {0, 0, -144}, halfPi, sportsCar,
                   {{288, 0, -144}, {288, 0, -432}, {-288, 0, -432}, {-288, 0, -144}, {0, 0, -144}}, 700);
    addRaceMission(t,
                   {"CAUSEWAY RUN", "CAUSEWAY RUN", "ATRAVESSE A BAIA E VOLTE PELA PONTE NORTE",
                    "CROSS THE BAY, COME BACK OVER THE NORTH BRIDGE"},
                   {936, 0, -288}, halfPi, coupe,
                   {{1512, 0, -288}, {1584, 0, -1008}, {1008, 0, -1008}, {1008, 0, -288}}, 1200);
    addRaceMission(t,
                   {"OCEAN DRIVE", "OCEAN DRIVE", "A ILHA INTEIRA, DE PONTA A PONTA", "THE WHOLE ISLAND, END TO END"},
                   {1584, 0, 288}, 0, sportsCar,
                   {{1584, 0, -288}, {1584, 0, -1008}, {1584, 0, -1656}, {1656, 0, -1656}, {1656, 0, -72}}, 1400);
    addRaceMission(t,
                   {"RODOVIA DO PANTANO", "EVERGLADES HIGHWAY", "ATE O FIM DA ESTRADA NOS EVERGLADES",
                    "TO THE END OF THE ROAD IN THE GLADES"},
                   {-648, 0, -288}, -halfPi, suv, evergladesCheckpoints(), 1300);
    addRaceMission(t,
                   {"PONTE DAS KEYS", "KEYS BRIDGE", "PELAS PONTES ATE A ULTIMA ILHA",
                    "OVER THE BRIDGES TO THE LAST KEY"},
                   {864, 0, 648}, pi, coupe, {{864, 0, 1030}, {864, 0, 1368}, {1160, 0, 1440}, {1440, 0, 1440}},
                   1500);
    addRegattaMission(t,
                      {"REGATA DA BAIA", "BAY REGATTA", "DE LANCHA: BAIA, PONTES E MAR ABERTO",
                       "BY SPEEDBOAT: THE BAY, THE BRIDGES AND OPEN SEA"},
                      {1350, -1.1f, -560}, 0,
                      {{1350, 0, -1300}, {1345, 0, -1820}, {1365, 0, -300}, {1360, 0, 520}, {1720, 0, 640},
                       {1985, 0, 0}, {1985, 0, -700}},
                      1600);
    addDeliveryMission(t,
                       {"ENTREGA NA MARINA", "MARINA DELIVERY", "LEVE A CARGA DA PICAPE ATE A MARINA",
                        "TAKE THE PICKUP'S LOAD TO THE MARINA"},
                       {0, 0, -432}, halfPi, pickup, {1008, 0, -576}, 600, 700);
    addDeliveryMission(t,
                       {"PEIXE DAS KEYS", "FISH FROM THE KEYS", "PEIXE FRESCO DAS KEYS PARA O CENTRO",
                        "FRESH FISH FROM THE KEYS TO DOWNTOWN"},
                       {864, 0, 1368}, 0, pickup, {-216, 0, -144}, 450, 1100);
    addDeliveryMission(t,
                       {"MUDANCA NOS PINHAIS", "FLATWOODS MOVE", "UM CAMINHAO CHEIO ATE O CAMPO",
                        "A FULL TRUCK OUT TO THE COUNTRY"},
                       {0, 0, 144}, 0, truck, {-648, 0, -1512}, 1800, 1000);
    addGetawayMission(t,
                      {"FUGA DO CENTRO", "DOWNTOWN GETAWAY", "DUAS ESTRELAS: DESPISTE A POLICIA",
                       "TWO STARS: LOSE THE COPS"},
                      {288, 0, 0}, halfPi, sportsCar, 150, 1200, 2);
    addGetawayMission(t,
                      {"CACADA EM PELIMAR BEACH", "PELIMAR BEACH MANHUNT", "TRES ESTRELAS NA ILHA: SUMA DO MAPA",
                       "THREE STARS ON THE ISLAND: DISAPPEAR"},
                      {1584, 0, -432}, 0, coupe, 180, 2000, 3);
    addRaceMission(t,
                   {"VOLTA DOS PINHAIS", "FLATWOODS LOOP", "ESTRADAS DE TERRA E PINHEIROS NO NORTE",
                    "BACK ROADS AND PINES UP NORTH"},
                   {-432, 0, -1368}, halfPi, suv,
                   {{648, 0, -1368}, {648, 0, -1728}, {-432, 0, -1728}, {-432, 0, -1368}}, 1100);

    // Built directly with a fixed limit of 115 s. Its last checkpoint is its start, closing the
    // loop.
    MissionDef westPoint = makeRow({"ROTA DO PONTAL", "WEST POINT RUN", "CONTORNE A COSTA DE LANCHA",
                                    "RACE AROUND THE WATERFRONT"},
                                   MissionKind::Regatta, {-397, -1.1f, 1115}, pi, speedboat);
    westPoint.checkpoints = {{-419, 0, 1248}, {-681, 0, 1160}, {-700, 0, 932}, {-510, 0, 1095}, {-397, 0, 1115}};
    westPoint.timeLimit = 115;
    westPoint.reward = 1750;
    pushMissionDef(t, std::move(westPoint));

    // No vehicle and no checkpoints; its progress is left to updateOperationMission.
    MissionDef blackout = makeRow({"OPERACAO LUZ APAGADA", "OPERATION BLACKOUT",
                                   "RECUPERE OS PROJETOS E ESCOLHA A FUGA", "RECOVER THE PLANS AND PICK YOUR ESCAPE"},
                                  MissionKind::Operation, {-279, 0, -1688}, 0, -1);
    blackout.timeLimit = 420;
    blackout.reward = 6800;
    pushMissionDef(t, std::move(blackout));

    // Recorded before the story rows are pushed; exactly six follow, one per entry of
    // storyTimeLimits.
    const size_t firstStoryRow = t.size();
    addRaceMission(t,
                   {"BEM-VINDO AO AMBAR", "WELCOME TO AMBER PORT", "LEVE O VOLT X DO DANTE ATE A OFICINA NOVA",
                    "TAKE DANTE'S VOLT X TO HIS NEW GARAGE"},
                   {-216, 0, -36}, pi, voltX,
                   {{-216, 0, 144}, {-1080, 0, 144}, {-1080, 0, 648}, {-1080, 0, 1224}, {-1368, 0, 1224},
                    {-1366, 0, 1404}},
                   1500);
    // Built directly to carry more than one checkpoint. Its limit stays 0 until the loop below
    // sets it.
    MissionDef onCall = makeRow({"PLANTAO", "ON CALL", "SANGUE DO AMBAR PARA O HOSPITAL DO CENTRO",
                                 "BLOOD FROM AMBER PORT TO THE DOWNTOWN HOSPITAL"},
                                MissionKind::Delivery, {-1008, 0, 1352}, 0, ambulance);
    onCall.checkpoints = {{-1080, 0, 1230}, {2.5f, 0, 44}};
    onCall.reward = 1800;
    onCall.cargoMass = 300;
    pushMissionDef(t, std::move(onCall));
    addRaceMission(t,
                   {"CORRIDA DO AMBAR", "AMBER STREET RACE", "UMA VOLTA NA ILHA COM O FORMULA PL DO KIKO",
                    "ONE LAP OF THE ISLAND IN KIKO'S FORMULA PL"},
                   {-1152, 0, 1546}, pi, formulaCar,
                   {{-1152, 0, 1728}, {-1728, 0, 1728}, {-1728, 0, 1944}, {-1008, 0, 1944}, {-1008, 0, 1584},
                    {-1152, 0, 1584}},
                   2400);
    addRaceMission(t,
                   {"FOGO NO CAIS", "FIRE AT THE DOCKS", "LEVE O CAMINHAO DE BOMBEIROS ATE A OFICINA EM CHAMAS",
                    "DRIVE THE FIRE ENGINE TO THE BURNING GARAGE"},
                   {-72, 0, 180}, pi, fireEngine,
                   {{-72, 0, 432}, {-1080, 0, 432}, {-1080, 0, 648}, {-1080, 0, 1224}, {-1368, 0, 1224},
                    {-1366, 0, 1404}},
                   2600);
    MissionDef celeste = makeRow({"CARGA DA CELESTE", "CELESTE'S CARGO", "QUATRO TONELADAS ATE O PATIO DE CARGAS",
                                  "FOUR TONS TO THE FREIGHT DEPOT"},
                                 MissionKind::Delivery, {-1296, 0, 1764}, 0, garbageTruck);
    celeste.checkpoints = {{-1080, 0, 1180}, {-1080, 0, 700}, {1188, 0, -1563}};
    celeste.reward = 3400;
    celeste.cargoMass = 3800;
    pushMissionDef(t, std::move(celeste));
    // The limit of 0 is replaced by the loop below with 240.
    addGetawayMission(t,
                      {"O CAPITAO", "THE CAPTAIN", "TRES ESTRELAS NO AMBAR: SUMA COM O VOLT X",
                       "THREE STARS IN AMBER PORT: VANISH IN THE VOLT X"},
                      {-1152, 0, 1690}, 0, voltX, 0, 5000, 3);

    // Row firstStoryRow + k takes limit k and story step k.
    for (size_t k = 0; k < std::size(storyTimeLimits); ++k) {
        MissionDef& row = t[firstStoryRow + k];
        row.timeLimit = storyTimeLimits[k];
        row.storyStep = int32_t(k);
    }
    return t;
}

}

const std::vector<MissionDef>& missionTable() {
    // Built on the first call only; later calls return the same table.
    static const MissionTable table = buildMissionTable();
    return table;
}

// Heights are ignored; with no points, the loop adds nothing and 0 is returned.
float polylineLength(Vec3 start, const std::vector<Vec3>& points) {
    float total = 0;
    Vec3 from = start;
    for (Vec3 p : points) {
        total += std::hypot(p.x - from.x, p.z - from.z);
        from = p;
    }
    return total;
}

int missionForStoryStep(int step) { return storyRowIn(missionTable(), step); }

int storyRowIn(const std::vector<MissionDef>& table, int step) {
    // Rows outside the story hold -1, which is no story step.
    if (step < 0) return -1;
    // A linear scan that returns the first match.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].storyStep == step) return int(i);
    return -1;
}

// Stage s begins where stage s-1 ended. With stageEnds 1, 2: stage 0 gives 0, stage 1 gives 1,
// stage 2 gives 2, and stage 5 gives 2. An empty route gives 0.
size_t stageStartIndex(const MissionRoute& route, int stage) {
    if (stage < 1) return 0;
    if (size_t(stage) - 1 < route.stageEnds.size()) return route.stageEnds[size_t(stage) - 1];
    return route.stageEnds.empty() ? 0 : route.stageEnds.back();
}

bool operationActive(const Career& career) {
    const MissionTable& table = missionTable();
    // Bounds-checked, so -1 or an out-of-range index gives false.
    return career.activeMission >= 0 && size_t(career.activeMission) < table.size() &&
           table[size_t(career.activeMission)].kind == MissionKind::Operation;
}

}
