#include "scenes/boot_scene.h"

#include <algorithm>

#include "config/remote_config_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "scenes/scene_layout.h"
#include "services/boot_controller.h"
#include "services/performance_telemetry_controller.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Color kTrack{0.176f, 0.188f, 0.278f, 0.12f};  // the slate text colour, faint
constexpr Color kFill{0.16f, 0.66f, 0.62f, 1};
constexpr float kBarWidth = 640;
constexpr float kBarHeight = 36;

// Widens the bar's fill with the main scene's load; the load holds at 0.9 until it is let in, which
// the bar shows as full.
class BootProgressBar : public Component {
public:
    explicit BootProgressBar(RectTransform& fill) : _fill(fill) {}

protected:
    void Update(float) override {
        const BootController* boot = BootController::Instance();
        const float shown = std::clamp((boot ? boot->LoadProgress() : 0.0f) / 0.9f, 0.0f, 1.0f);
        // Never narrower than its own height, so the rounded ends stay round.
        _fill.SetSizeDelta({kBarHeight + (kBarWidth - kBarHeight) * shown, kBarHeight});
    }

private:
    RectTransform& _fill;
};

}  // namespace

void BuildBootScene(Scene& scene) {
    // The long-lived controllers keep themselves across scene loads when created. Remote
    // configuration starts fetching at once; the boot controller comes last, once the others exist.
    scene.CreateObject("RemoteConfig")->AddComponent<RemoteConfigController>();
    scene.CreateObject("PerformanceTelemetry")->AddComponent<PerformanceTelemetryController>();

    Object* canvasObject = scene.CreateObject("BootCanvas");
    canvasObject->AddComponent<Canvas>();
    auto* background = canvasObject->AddComponent<Image>();
    background->SetColor(kTheme.colors.messageScreen);
    background->SetRaycastTarget(false);

    Object* titleBand = canvasObject->CreateChild("TitleBand");
    layout::TopBand(titleBand->Rect(), 700, 200, 60, 60);
    LabelStyle titleStyle;
    titleStyle.font = kTheme.fonts.bold;
    titleStyle.size = 128;
    titleStyle.bold = true;
    BuildLabel(*titleBand, "Title", "Glyphfield", titleStyle);

    Object* track = canvasObject->CreateChild("ProgressBar");
    layout::TopCentred(track->Rect(), {kBarWidth, kBarHeight}, 1000);
    AddCard(*track, {kTrack, kPillRadius});
    Object* fill = track->CreateChild("Fill");
    fill->Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    fill->Rect().SetPivot({0, 0.5f});
    fill->Rect().SetSizeDelta({kBarHeight, kBarHeight});
    AddCard(*fill, {kFill, kPillRadius});
    track->AddComponent<BootProgressBar>(fill->Rect());

    scene.CreateObject("Boot")->AddComponent<BootController>();
}

}  // namespace gf
