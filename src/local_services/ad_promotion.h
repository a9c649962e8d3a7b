#pragma once

#include "local_services/local_ad_card.h"

namespace gf {

class Engine;

// What the local advertisement shows: the first collection the player has not reached yet (or,
// past the last one, the game itself), with its background picture and colour.
AdPromotion MakeAdPromotion(Engine& engine);

}  // namespace gf
