#pragma once

#include "local_services/local_ad_card.h"

namespace gf {

class Engine;

// What the local advertisement shows: one of the collections the player has not reached yet (or,
// past the last one, one of those already played, or the game itself), with its background
// picture and colour. `shown` counts the advertisements shown before this one; the promotion
// moves on to the next collection with each.
AdPromotion MakeAdPromotion(Engine& engine, int shown = 0);

}  // namespace gf
