#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "game/game_listener.h"
#include "game/game_seams.h"
#include "game/tutorial_listener.h"
#include "ui/screen_view_listener.h"

namespace gf {

class Engine;
class Game;
class GameObjectStackController;
struct AdError;
struct AdResponseInfo;
struct LoadAdError;

// A parameter that owns its value (for parameter lists built ahead of sending).
struct OwnedAnalyticsParameter {
    std::string_view name;
    std::variant<std::string, std::int64_t> value;
    bool operator==(const OwnedAnalyticsParameter&) const = default;
};

// Turns the game's own events into analytics events: the game's level, move, idle and coin reports,
// the tutorial's begin and end and the screen stack's screen views, and the game's own screen view.
// It registers with the game and the tutorial when created, with the screen stack when the main
// scene starts (after the stack's first screens are in), and leaves all three when destroyed. The static
// operations are for the boot scene and the rewarded advertisements.
//
// Events go to the engine's analytics service; without one they are dropped (the screen-view log
// line is still written).
class Analytics : public Component,
                  public IGameListener,
                  public ITutorialListener,
                  public IScreenViewListener,
                  public IScreenViewReporter {
public:
    // The same screen class for every screen.
    static constexpr std::string_view kScreenClass = "GlyphfieldScreen";

    // Scene references: where it registers when the scene starts.
    struct Refs {
        Game* game = nullptr;
        ITutorialListenerRegistry* tutorial = nullptr;
        GameObjectStackController* gameObjectStack = nullptr;
    };

    Analytics() = default;
    explicit Analytics(Refs refs) : _refs(refs) {}

    void LevelStart(int levelIndex) override;
    void LevelEnd(int levelIndex) override;
    void LevelMove(int levelIndex, const std::string& values, bool correct, bool reverse,
                   int wordIndex) override;
    void LevelIdle(int levelIndex) override;
    void EarnVirtualCurrency(const std::string& name, int value) override;
    void SpendVirtualCurrency(const std::string& name, int value, const std::string& itemName) override;
    void TutorialBegin() override;
    void TutorialComplete() override;
    void ScreenView(const std::string& screenId) override;

    static void ScreenView(Engine& engine, std::string_view screenName);
    static void AdRequest(Engine& engine, std::string_view adUnitId);
    static void AdResponse(Engine& engine, std::string_view adUnitId, const AdResponseInfo& responseInfo);
    static void AdLoadError(Engine& engine, std::string_view adUnitId, const LoadAdError& error);
    static void AdOpen(Engine& engine, std::string_view adUnitId);
    static void AdClose(Engine& engine, std::string_view adUnitId);
    static void AdShowError(Engine& engine, std::string_view adUnitId, const AdError& error);

    // The error's parameters in sending order; none without an error.
    static std::vector<OwnedAnalyticsParameter> AdErrorToParameters(const AdError* error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Refs _refs;
};

}  // namespace gf
