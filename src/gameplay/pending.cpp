// Gameplay services not built yet: each gives the neutral result and changes
// nothing.
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/player_services.h"
#include "gameplay/sequence_paths.h"

namespace dv {

AirlinerPose airlinerPathPoint(const ScriptedSequence&) { return {}; }
Vec3 airportGatePoint(bool) { return {}; }
PathPoint entryCameraPath(const ScriptedSequence&) { return {}; }

bool tickShopMenu(Game&, const ControlInput&, float) { return false; }
bool tickPlaceInteractions(Game&, const ControlInput&, float) { return false; }
void tickResprayGarage(Game&, const ControlInput&, float) {}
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
