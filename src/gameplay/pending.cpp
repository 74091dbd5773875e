// Gameplay services not built yet: each gives the neutral result and changes
// nothing.
#include "core/game.h"
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/player_services.h"
#include "gameplay/sequence_paths.h"

namespace dv {

// No flight moves yet: the airliner stands at its stand, at the airport it
// leaves from (the city's for an outbound flight, the island's for the
// return) and, from the landing on, at the one it flew to.
AirlinerPose airlinerPathPoint(const ScriptedSequence& sequence) {
    const int32_t state = int32_t(sequence.state);
    const bool arrived = state >= int32_t(SequenceState::Landing) && state <= int32_t(SequenceState::Disembarking);
    const bool atIsland = (sequence.returnFlight != 0) != arrived;
    AirlinerPose pose;
    pose.position = atIsland ? Vec3{837, 3.4f, 1711} : Vec3{-310, 3.4f, -1687};
    return pose;
}
Vec3 airportGatePoint(bool) { return {}; }
PathPoint entryCameraPath(const ScriptedSequence&) { return {}; }

bool tickShopMenu(Game&, const ControlInput&, float) { return false; }
bool tickPlaceInteractions(Game&, const ControlInput&, float) { return false; }
void tickResprayGarage(Game&, const ControlInput&, float) {}
// Without the island operation only career mode keeps the hangar shut.
bool hangarAccessAllowed(const Game& game) { return !game.career.enabled; }
void payAndRefuel(Game&) {}
void updateGpsRoute(Game&, float) {}
void updateOperationMission(Career&, Game&, float) {}
void updateLootPickup(Career&, Game&, float, bool) {}
void buildMissionMarkers(const Game&, InstanceList&) {}

bool taxiNearby(const Game&) { return false; }
int32_t promptAtPlayer(const Game&) { return 0; }
int32_t shopAtPlayer(const Game&) { return 0; }
int32_t garageAtPlayer(const Game&) { return -1; }
void rideTaxi(Game&, int32_t, int32_t) {}

}
