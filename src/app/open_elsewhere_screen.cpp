/*
 * Builds a small notice scene from the system overlay helpers and makes it the engine's active
 * scene. The objects are nested root, card, then texts and button, and the only action offered is
 * a request to quit.
 */
#include "app/open_elsewhere_screen.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "local_services/system_overlay.h"

namespace gf::app {

namespace so = system_overlay;

void BuildOpenElsewhereScene(Engine& engine) {
    auto scene = engine.CreateScene(kOpenElsewhereSceneName);
    Object* root = so::BuildRoot(*scene, "OpenElsewhereScreen", {0.06f, 0.07f, 0.12f, 1.0f});
    Object* card = so::Place(*root, "Card", {0.5f, 0.5f}, {900, 620}, {0, 0});
    so::AddRounded(*card, {900, 620}, 48, Color::White());
    Object* title = so::Place(*card, "Title", {0.5f, 1}, {800, 110}, {0, -100});
    so::AddLabel(*title, "Text", "Roboto-Bold", 60, so::kInk)->SetText(kOpenElsewhereTitle);
    Object* body = so::Place(*card, "Body", {0.5f, 0.5f}, {800, 220}, {0, 20});
    so::AddLabel(*body, "Text", "Roboto-Regular", 44, so::kInk)->SetText(kOpenElsewhereBody);
    // Anchored to the card's bottom edge (y 0), so its offset is positive, while the title hangs
    // from the top edge (y 1) with a negative one.
    Button* close = so::AddButton(*card, "CloseButton", {700, 120}, {0, 90}, "Close", so::kSystemAccent,
                                  Color::White(), {0.5f, 0});
    // The handler holds the engine by reference, so the engine must outlive this scene.
    close->onClick.Add(*root, [&engine] { engine.RequestQuit(); }).Release();
    engine.SwitchToScene(std::move(scene));
}

}  // namespace gf::app
