// Coin grants and spending reports of the game controller.
#include <limits>

#include "content/configuration_data.h"
#include "content/inventory_player_profile.h"
#include "engine/core/engine.h"
#include "game/coins_text.h"
#include "game/game.h"
#include "game/game_listener.h"

namespace gf {

void Game::GiveCoins(int coins) {
    if (coins <= 0) return;
    PlaySound(Config().sound.coins);
    CreditCoins(coins);
    if (_refs.coinsText) _refs.coinsText->UpdateView(false);
}

void Game::CreditCoins(int coins) {
    if (coins <= 0) return;
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    // A balance at the top of its range stays there instead of wrapping to a negative number.
    std::int64_t balance = static_cast<std::int64_t>(inventory.coins) + coins;
    inventory.coins =
        static_cast<std::int32_t>(std::min<std::int64_t>(balance, std::numeric_limits<std::int32_t>::max()));
    inventory.Save();
    ForEachListener([coins](IGameListener& l) { l.EarnVirtualCurrency("coins", coins); });
}

void Game::PresentCoins() {
    PlaySound(Config().sound.coins);
    if (_refs.coinsText) _refs.coinsText->UpdateView(false);
}

void Game::SpendCoins(const std::string& name, int coins, const std::string& itemName) {
    ForEachListener([&](IGameListener& l) { l.SpendVirtualCurrency(name, coins, itemName); });
}

}  // namespace gf
