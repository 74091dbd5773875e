#pragma once
// The bridges and causeways of the bridge table (the stage itself is declared
// with the world build): decks cut into segments that follow the deck profile.

namespace dv {

// Metres of deck per segment; the last one of a bridge may be shorter.
constexpr float bridgeSegmentLength = 6.0f;

}
