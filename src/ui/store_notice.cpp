/*
 * Turns changes of the store's status into banner texts, queues them and shows them one at a time.
 * Update looks at the status only when its revision has moved, passes both possible texts through
 * Tell, then advances the clock of the current text and derives the group's alpha from it. Build
 * makes the canvas, panel and label this works on. Start runs one Update, so trouble already known
 * is taken up at once.
 */
#include "ui/store_notice.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui/rounded_image.h"

namespace gf {

namespace {

constexpr float kShowSeconds = 7;
constexpr float kFadeSeconds = 0.3f;
constexpr int kSortingOrder = 1000;  // above dialogs and the tutorial

}  // namespace

std::string StoreNotice::SaveProblemText(const StoreStatus& status) {
    if (status.saveProblem.empty()) return {};
    return Format("Progress cannot be saved right now: {0}. Keep playing; it is saved as soon as it can be.",
                  status.saveProblem);
}

// An empty `setAside` means the old file was not moved, so no new name is given; the sentence
// about recovered records is added in both cases.
std::string StoreNotice::UnusableStoreText(const StoreStatus& status) {
    if (status.unusableReason.empty()) return {};
    std::string recovered = status.salvagedRecords > 0
                                ? Format(" {0} saved records were recovered from it.", status.salvagedRecords)
                                : std::string(" Nothing could be recovered from it.");
    if (status.setAside.empty()) return "Your saved game could not be read and is left as it is." + recovered;
    return Format(
        "Your saved game could not be read, so a new one was started. The old file is kept as {0}.{1}",
        status.setAside.string(), recovered);
}

StoreNotice* StoreNotice::Build(Scene& scene) {
    Object* canvasObject = scene.CreateObject("NoticeCanvas");
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    group->SetAlpha(0);

    Object* banner = canvasObject->CreateChild("StoreNotice");
    RectTransform& rect = banner->Rect();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    // The anchors span the full width, so -80 leaves 40 units free on each side; vertically they
    // meet at the top, so 260 is the height itself.
    rect.SetSizeDelta({-80, 260});
    rect.SetAnchoredPosition({0, -40});
    auto* panel = banner->AddComponent<RoundedImage>(40.0f);
    panel->SetColor({0.12f, 0.13f, 0.2f, 0.94f});
    panel->SetRaycastTarget(false);

    Object* label = banner->CreateChild("Text");
    label->Rect().SetAnchors({0, 0}, {1, 1});
    label->Rect().SetSizeDelta({-80, -40});
    auto* text = label->AddComponent<Text>();
    text->SetFont("Roboto-Regular");
    text->SetFontSize(40);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(true);
    text->SetRaycastTarget(false);

    return canvasObject->AddComponent<StoreNotice>(Refs{group, text});
}

void StoreNotice::Start() {
    Update(0);
}

void StoreNotice::Tell(const std::string& text) {
    // insert reports false for a text told before, so each exact wording is queued once. A save
    // problem with another reason is another text and is told too.
    if (text.empty() || !_told.insert(text).second) return;
    _queue.push_back(text);
}

void StoreNotice::Update(float) {
    const StoreStatus& status = GetEngine().Store().Status();
    // `_seenRevision` starts at 0, so a status still at revision 0 has nothing to tell.
    if (status.revision != _seenRevision) {
        _seenRevision = status.revision;
        Tell(UnusableStoreText(status));
        Tell(SaveProblemText(status));
    }
    // Notices keep their pace while the game is paused or slowed.
    _shownFor += GetEngine().GetTime().UnscaledDeltaTime();
    // Clearing before the queue is checked lets the next text start in the same frame, with its
    // clock back at zero.
    if (!_showing.empty() && _shownFor >= kShowSeconds) _showing.clear();
    if (_showing.empty() && !_queue.empty()) {
        _showing = _queue.front();
        _queue.erase(_queue.begin());
        _shownFor = 0;
        _refs.text->SetText(_showing);
    }
    float alpha = 0;
    // The shorter of time shown and time left drives the fade: 0.15 s gives 0.5, 3 s is clamped to
    // 1, and 6.85 s gives 0.5 again.
    if (!_showing.empty())
        alpha = std::clamp(std::min(_shownFor, kShowSeconds - _shownFor) / kFadeSeconds, 0.0f, 1.0f);
    _refs.group->SetAlpha(alpha);
}

}  // namespace gf
