#pragma once

#include <memory>

#include "engine/files/player_lock.h"

namespace gf {

// A web page's one-player lock. Every tab of the page shares the browser's storage, so the lock is
// the browser's own: the page (web/shell.html) asks for a Web Lock before it loads the game and
// holds it as long as the tab lives; a tab that finds it taken says so and never starts the game.
// This reads the page's answer: Held with the lock, Elsewhere without it, Unknown in a browser
// without Web Locks (nothing can tell another tab there).
std::unique_ptr<IPlayerLock> MakeBrowserPlayerLock();

}  // namespace gf
