/*
 * Turns a stored record, the waiting bundle's id and its expiry, into a dialog that counts down,
 * pays and shows the gift. While the dialog is shown, Update reloads that record and derives from
 * it the text, the back button and the animator's "Collectable" flag. A tap runs OnGiftClicked,
 * which settles the payment in the store, and then OpenGift, which only presents it. Show and Hide
 * chain one-shot animator listeners, so the caller's callbacks wait for the animations when both
 * animators are bound. _giftEnabled is the latch between these paths: it drops at the tap and
 * rises again once the dialog has hidden or the gift proved unpayable.
 */
#include "progression/free_gift_dialog.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "config/remote_config.h"
#include "content/booster_table.h"
#include "content/configuration_data.h"
#include "content/free_gift_player_profile.h"
#include "content/inventory_player_profile.h"
#include "engine/animator/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "progression/free_gift.h"
#include "ui/animator_extensions.h"
#include "ui/animator_listener_controller.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"

namespace gf {

namespace {

AnimatorListener Listener(std::function<void()> action) {
    return std::make_shared<const std::function<void()>>(std::move(action));
}

// OnGiftClicked and OpenGift compare with the same literal, and the coin child of the contents
// object is named by it, so the id has to change in all these places together.
constexpr std::string_view kCoinsId = "coins";
constexpr std::string_view kCoinsTrigger = "Gift Coins";

}  // namespace

// OnGiftClicked tests the result for empty before it pays, so an id that is neither coins nor in
// the booster table never reaches the inventory.
std::string FreeGiftDialog::TriggerFor(std::string_view itemId) {
    if (itemId == kCoinsId) return std::string(kCoinsTrigger);
    const BoosterRow* booster = BoosterOfItem(itemId);
    return booster ? std::string(booster->giftTrigger) : std::string();
}

// The gift's animator controller declares one trigger and one state for each string returned here.
// TriggerFor reads the same table field, which keeps its answers among the declared triggers.
std::vector<std::string> FreeGiftDialog::OpeningTriggers() {
    std::vector<std::string> triggers{std::string(kCoinsTrigger)};
    for (const BoosterRow& booster : kBoosterTable) triggers.emplace_back(booster.giftTrigger);
    return triggers;
}

// Whole days are cut by the modulo: 93784 seconds is one day, 2 hours, 3 minutes and 4 seconds,
// 93784 / 3600 gives 26, 26 % 24 gives 2, and the text reads "2h 3m 4s".
std::string FreeGiftDialog::CountdownText(long long remainingSeconds) {
    // In C++ a remainder takes the sign of the dividend, so an expired wait would otherwise print
    // negative parts.
    if (remainingSeconds < 0) remainingSeconds = 0;
    long long hours = (remainingSeconds / 3600) % 24;
    long long minutes = (remainingSeconds / 60) % 60;
    long long seconds = remainingSeconds % 60;
    return Format("{0}h {1}m {2}s", hours, minutes, seconds);
}

// Can be called repeatedly: a record that already has a bundle id is left alone, so opening the
// dialog does not restart a running wait. A record still without an id gets a fresh draw and a
// fresh wait at the next call.
void FreeGiftDialog::InitializeRecord() {
    FreeGiftPlayerProfile record(GetEngine().Store());
    record.Load();
    if (record._id && !record._id->empty()) return;
    record.Reset(FreeGiftPlayerProfile::HoursToSpan(RemoteConfig::Instance().FreeGiftHours()),
                 FreeGift::GetRandomBundleId(GetEngine().GetRandom()));
    record.Save();
}

// The animator parameter is itself the state, written by Update. Without a dialog animator the
// answer is false, and the gift button then stays closed to taps.
bool FreeGiftDialog::IsCollectable() const {
    return _refs.dialogAnimator && _refs.dialogAnimator->GetBool("Collectable");
}

void FreeGiftDialog::Show(std::function<void()> shown, std::function<void()> hidden) {
    InitializeRecord();
    if (_refs.button) _refs.button->SetActive(false);
    // OK is the dialog's one primary button: it takes the colour of the collection being played.
    if (Image* ok = _refs.button ? _refs.button->GetComponent<Image>() : nullptr; ok && _refs.game)
        ok->SetColor(_refs.game->CurrentColor());
    // Rearms the tap, which the previous gift may have left switched off.
    _giftEnabled = true;
    GetObject().SetActive(true);
    if (_refs.canvas) _refs.canvas->SetActive(true);
    if (_refs.gameObjectStack && _refs.canvas) _refs.gameObjectStack->Push(*_refs.canvas, true);
    _shown = true;

    // The listeners run later, when the dialog may already be destroyed, so they go through this
    // reference and check it instead of using a captured this.
    Ref<FreeGiftDialog> self(this);
    if (_refs.blurAnimator && _refs.dialogAnimator) {
        // The blur comes first and the panel follows once the blur has left its hidden state. Each
        // listener is registered before the flag that sets its animation going, so the exit it
        // waits for cannot slip past.
        AnimatorExtensions::GetListener(*_refs.blurAnimator)
            .OneShotExitListener("Base Layer.Blur Hide Animation", Listener([self, shown] {
                                     FreeGiftDialog* dialog = self.Get();
                                     if (!dialog) return;
                                     AnimatorExtensions::GetListener(*dialog->_refs.dialogAnimator)
                                         .OneShotExitListener("Base Layer.Dialog Hide Animation",
                                                              Listener([shown] {
                                                                  if (shown) shown();
                                                              }));
                                     dialog->_refs.dialogAnimator->SetBool("Visible", true);
                                 }));
        _refs.blurAnimator->SetBool("Visible", true);
    } else if (shown) {
        shown();
    }
    _hidden = std::move(hidden);
}

void FreeGiftDialog::Update(float) {
    if (!_shown) return;
    FreeGiftPlayerProfile record(GetEngine().Store());
    record.Load();
    const auto span = record.GetRemainingTime();
    // Whole seconds serve only the text. The branches test the span itself, so a last fraction of
    // a second still counts as waiting.
    const auto remaining = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // Without a gift waiting (no bundle could be drawn) there is nothing to collect, and the back
    // control is the only way out: it stays.
    const bool waiting = record._id && !record._id->empty();
    if (span.count() <= 0 && !waiting) {
        if (_refs.backButton) _refs.backButton->SetActive(true);
        if (_refs.dialogAnimator) _refs.dialogAnimator->SetBool("Collectable", false);
    } else if (span.count() <= 0) {
        // With the next wait running, the back button stays hidden through the opening too,
        // because the branch that brings it back needs _giftEnabled. OK is then the way out.
        if (_refs.backButton) _refs.backButton->SetActive(false);
        if (_refs.text && _giftEnabled) _refs.text->SetText("Tap gift to collect!");
        if (_refs.dialogAnimator) _refs.dialogAnimator->SetBool("Collectable", true);
    } else if (_giftEnabled) {
        // Reached only while no gift is being opened. The payment has already started the next
        // wait, so without that condition the new countdown would overwrite "You won ...".
        if (_refs.backButton) _refs.backButton->SetActive(true);
        if (_refs.text) _refs.text->SetText(CountdownText(remaining));
        if (_refs.dialogAnimator) _refs.dialogAnimator->SetBool("Collectable", false);
    }
    // The gift takes taps only while it is collectable and not opening.
    if (_refs.giftButton) _refs.giftButton->SetInteractable(_giftEnabled && IsCollectable());
}

// The latch drops before any work, so a second tap returns at the first line. Each failure path
// raises it again; after a payment it stays down until the dialog hides or is shown anew.
void FreeGiftDialog::OnGiftClicked() {
    if (!_giftEnabled) return;
    _giftEnabled = false;
    if (_refs.text) _refs.text->SetText("");

    KeyValueStore& store = GetEngine().Store();
    FreeGiftPlayerProfile record(store);
    record.Load();
    if (!record._id || record._id->empty()) {
        LogError("Free gift: no gift is waiting; the tap does nothing");
        _giftEnabled = true;
        return;
    }
    // Copied out because the Reset below replaces the record's id with the next gift's, while the
    // closing text still names this one.
    const std::string id = *record._id;
    LogInfo("COLLECTED " + id);
    auto bundle = FreeGift::GetBundleItems(id);
    if (!bundle || bundle->items.empty()) {
        ReplaceUnpayableGift();
        return;
    }
    // Only the first item of the bundle is paid and shown; its id also picks the opening
    // animation.
    const FreeGiftBundleTable::Item item = bundle->items.front();
    const std::string trigger = TriggerFor(item.id);
    if (trigger.empty()) {
        LogError("Invalid id " + item.id);
        ReplaceUnpayableGift();
        return;
    }
    if (item.id == "coins" && _refs.coinCountText)
        _refs.coinCountText->SetText(std::to_string(item.quantity));

    // The gift is paid in the same write that starts the next wait: a run that ends while the gift
    // is still opening keeps it, and cannot collect it twice.
    {
        // The braces end the transaction before OpenGift starts, so the presentation runs outside
        // it.
        KeyValueStore::Transaction transaction(store);
        if (item.id == "coins") {
            if (_refs.game) _refs.game->CreditCoins(item.quantity);
        } else {
            InventoryPlayerProfile inventory(store);
            inventory.Load();
            // The sum is taken in 64 bits: a stock of 2147483647 plus 2 would overflow 32 bits,
            // whereas here it is clamped back to 2147483647.
            std::int64_t count = static_cast<std::int64_t>(inventory.GetCount(item.id)) + item.quantity;
            inventory.SetCount(item.id,
                               static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, INT32_MAX)));
            inventory.Save();
        }
        record.Reset(FreeGiftPlayerProfile::HoursToSpan(RemoteConfig::Instance().FreeGiftHours()),
                     FreeGift::GetRandomBundleId(GetEngine().GetRandom()));
        record.Save();
    }
    OpenGift(trigger, id, item.id, item.quantity);
}

// Reset sets an expiry along with the id, so the old expiry is saved first and put back
// afterwards; the zero span passed in is discarded. Raising the latch lets the player tap the
// replacement.
void FreeGiftDialog::ReplaceUnpayableGift() {
    FreeGiftPlayerProfile record(GetEngine().Store());
    record.Load();
    auto expiry = record._expiry;
    record.Reset(FreeGiftPlayerProfile::HoursToSpan(0), FreeGift::GetRandomBundleId(GetEngine().GetRandom()));
    record._expiry = expiry;
    record.Save();
    LogError("Free gift: the waiting gift cannot be paid; another one is drawn for the same wait");
    _giftEnabled = true;
}

// Presents a gift that is already paid and writes nothing to the store, so skipping the animation
// costs the player nothing.
void FreeGiftDialog::OpenGift(const std::string& trigger, const std::string& id, const std::string& itemId,
                              int quantity) {
    // Built in two steps: "x" + std::to_string(...) trips a false -Wrestrict in GCC 12's optimiser.
    std::string count = "x";
    count += std::to_string(quantity);
    for (const auto& [booster, text] : _refs.boosterCountTexts)
        if (booster == itemId && text) text->SetText(count);
    // Children are matched by name, so each must be named exactly after its item id.
    if (_refs.giftContents)
        for (const auto& child : _refs.giftContents->Children()) child->SetActive(child->Name() == itemId);
    Ref<FreeGiftDialog> self(this);
    auto opened = [self, id, itemId] {
        FreeGiftDialog* dialog = self.Get();
        if (!dialog) return;
        // Paid at the tap; now the player sees and hears it arrive.
        if (itemId == "coins") {
            if (dialog->_refs.game) dialog->_refs.game->PresentCoins();
        } else if (dialog->_boosterViews) {
            dialog->_boosterViews->RefreshView(itemId);
        }
        if (dialog->_refs.text) dialog->_refs.text->SetText("You won " + id);
        if (dialog->_refs.button) dialog->_refs.button->SetActive(true);
    };
    // Without an animator there is no state to wait for, so the result appears at once.
    if (!_refs.giftAnimator) {
        opened();
        return;
    }
    AnimatorExtensions::GetListener(*_refs.giftAnimator)
        .OneShotEnterListener("Base Layer.Gift Opened Animation", Listener(opened));
    // The controller leaves the closed state only when "Open" is true and a trigger is set; the
    // trigger selects which opening plays.
    _refs.giftAnimator->SetBool("Open", true);
    _refs.giftAnimator->SetTrigger(trigger);
}

void FreeGiftDialog::OnOkButtonClicked() {
    if (_refs.button) _refs.button->SetActive(false);
    Hide();
}

// Runs Show backwards: the panel shrinks first, then the blur goes, then finish clears the state.
// _shown stays true until finish, so Update keeps working during the animations.
void FreeGiftDialog::Hide() {
    if (!_shown) return;
    if (_refs.configurationData) PlaySound(_refs.configurationData->sound.buttonPress);
    Ref<FreeGiftDialog> self(this);
    auto finish = [self] {
        FreeGiftDialog* dialog = self.Get();
        if (!dialog) return;
        LogInfo("Blur Hidden");
        dialog->_shown = false;
        if (auto hidden = std::move(dialog->_hidden)) {
            // A moved-from std::function may still hold something, so it is cleared explicitly and
            // the callback cannot run for a later Hide.
            dialog->_hidden = nullptr;
            hidden();
        }
        if (dialog->_refs.canvas) dialog->_refs.canvas->SetActive(false);
        if (dialog->_refs.gameObjectStack && dialog->_refs.canvas)
            dialog->_refs.gameObjectStack->Pop(*dialog->_refs.canvas);
        dialog->_giftEnabled = true;
    };
    if (!_refs.blurAnimator || !_refs.dialogAnimator) {
        finish();
        return;
    }
    AnimatorExtensions::GetListener(*_refs.dialogAnimator)
        .OneShotExitListener("Base Layer.Dialog Show Animation", Listener([self, finish] {
                                 FreeGiftDialog* dialog = self.Get();
                                 if (!dialog) return;
                                 LogInfo("Dialog hidden");
                                 AnimatorExtensions::GetListener(*dialog->_refs.blurAnimator)
                                     .OneShotExitListener("Base Layer.Blur Show Animation", Listener(finish));
                                 dialog->_refs.blurAnimator->SetBool("Visible", false);
                             }));
    _refs.dialogAnimator->SetBool("Visible", false);
}

void FreeGiftDialog::PlaySound(const std::string& clip) {
    Audio::PlaySound(GetEngine(), clip);
}

}  // namespace gf
