#pragma once

#include <memory>

namespace gf::app {

class App;

// Runs the program in a web page: the browser owns the frame loop, so the App is begun here and
// stepped once a display frame; after each frame whose store changes have reached the file, the
// data folder is copied to the browser's persistent storage without the frame waiting for it. A
// hidden tab pauses the game as a window losing focus does. Returns at once (main's exit code);
// the run goes on until the game ends.
int RunInBrowser(std::unique_ptr<App> app);

}  // namespace gf::app
