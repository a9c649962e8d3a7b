#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/level.h"
#include "content/level_data.h"
#include "json/content_result.h"

namespace gf {

class AudioClip;
class Game;
class Resources;
class Scene;
class TutorialCollectionData;
struct ConfigurationData;

// What the main scene reads off the main thread while the boot screen shows: the configuration
// record, the music and sound effects it names, and the level list, so the first frames of play
// read no file but the level's own, and the tutorials.
struct MainScenePreparation {
    std::shared_ptr<const ConfigurationData> configuration;
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> sounds;
    // Taken over by the game when it starts.
    std::shared_ptr<ContentResult<std::vector<LevelData>>> levels;
    // The level of the index the preparation was given, read too; the game plays it when it starts
    // that level.
    std::shared_ptr<std::pair<int, Level>> firstLevel;
    // The onboarding and booster tutorials.
    std::shared_ptr<const TutorialCollectionData> onboardingTutorials;
    std::shared_ptr<const TutorialCollectionData> boosterTutorials;
};

// Safe on any thread: reads only packaged files. A sound that cannot be read is left out (the
// scene then loads it, and logs why not, when it is first played). `levelIndex` is the level the
// game is expected to start on (the stored one); -1 reads none.
std::shared_ptr<const MainScenePreparation> PrepareMainScene(const Resources& resources, int levelIndex = -1);

// Builds the main scene: the play screen on a 1080 x 1920 portrait canvas (background, coin
// counter, level title, word list, board, booster bar), the all-levels-done screen, the error
// screen for unreadable content, the screen stack, and the game controller wired to all of it.
// `configuration` may come read already (off the main thread while the boot screen shows); without
// it the packaged record is read here.
Game* BuildMainScene(Scene& scene, std::shared_ptr<const ConfigurationData> configuration = nullptr);
// Builds it from a preparation: its sounds go to the engine's audio library first.
Game* BuildMainScene(Scene& scene, std::shared_ptr<const MainScenePreparation> prepared);
// The same spread over the frames of a background load (Scene::AddBuildStep), none of them building
// much: the play screen first, then the dialogs, the tutorial and the wiring, then the cells of the
// level the game starts on. The scene is the same once its steps have run.
Game* BuildMainSceneInSteps(Scene& scene, std::shared_ptr<const MainScenePreparation> prepared);

}  // namespace gf
