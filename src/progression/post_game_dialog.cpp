/*
 * Plays out what a finished level earned: the experience bar runs from the old total to the new
 * one, pausing for a reward whenever it fills, and then the dialog closes itself. Show sets the
 * opening picture from the stored profile and starts ShowRoutine, which awaits XpSequence and ends
 * in Hide. XpSequence cuts the award at level boundaries, awaiting XpFill for each piece and
 * LevelUpReward at each boundary. Coins are paid by PayOwedLevelUpRewards, called at the start of
 * the scene, at a level-up and on closing; a stored mark of the last paid level keeps these calls
 * from paying twice. Waits and tween lengths are tuned to each other, so they need to be changed
 * together.
 */
#include "progression/post_game_dialog.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ads/rewarded_ad_controller.h"
#include "board/sparkles.h"
#include "config/remote_config.h"
#include "content/configuration_data.h"
#include "content/image_collection_data.h"
#include "content/inventory_player_profile.h"
#include "content/level_up_reward_player_profile.h"
#include "content/player_profile.h"
#include "engine/audio/audio_library.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/store/key_value_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/coins_text.h"
#include "game/game.h"
#include "progression/experience.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"
#include "ui/tutorial_blur.h"

namespace gf {

namespace {

constexpr float kPanelDuration = 0.25f;
// The sign gives the side: positive is right or up, negative is left or down. The banner uses its
// distance with both signs, entering from the left and leaving to the right.
constexpr float kBannerOffscreen = 1200;
constexpr float kTopPanelOffscreen = 1250;
constexpr float kBarPanelOffscreen = -800;

// The slide along one axis (0 across, 1 up) that puts a panel wholly off the screen: the designed
// distance where that is enough, further in a window wider or taller than the portrait screen the
// distances were chosen for, where a panel parked at the designed place would still show. A panel
// sits in a slot placed from the centre of the dialog's panels, which may be shrunk to fit.
float OffscreenSlide(const RectTransform& panel, float designed, int axis) {
    const Object* slot = panel.GetObject().Parent();
    const Object* panels = slot ? slot->Parent() : nullptr;
    // With no slot or no panels object above it there is nothing to measure, so the designed
    // distance stands.
    if (!panels) return designed;
    const RectTransform& room = panels->Rect();
    // A shrunken parent makes the same screen span more of its local units: a room 1080 wide at
    // scale 0.8 has its edge at 540 / 0.8 = 675. The floor keeps a zero scale from dividing by
    // zero.
    const float scale = std::max(axis == 0 ? room.LocalScale().x : room.LocalScale().y, 1e-3f);
    const float halfRoom = (axis == 0 ? room.Size().x : room.Size().y) / 2 / scale;
    const float halfPanel = (axis == 0 ? panel.Size().x : panel.Size().y) / 2;
    const float slotAt = axis == 0 ? slot->Rect().AnchoredPosition().x : slot->Rect().AnchoredPosition().y;
    // For a slot at 0 and a panel 1000 wide, a room of 1080 needs 540 + 500 = 1040, so a designed
    // 1250 stands; a room of 2000 needs 1500 and overrides it. A slot right of centre needs less
    // to leave on the right and more on the left, hence the opposite signs of slotAt.
    if (designed > 0) return std::max(designed, halfRoom + halfPanel - slotAt);
    return std::min(designed, -(halfRoom + halfPanel + slotAt));
}
// Used when the xp sound cannot be read, so the bar still fills at a readable pace.
constexpr float kFallbackXpSoundSeconds = 2.0f;

// The pixel size of a packaged picture, read from its PNG header; 0 x 0 when it cannot be read.
Vec2 PicturePixelSize(const Resources& resources, const std::string& sprite) {
    auto path = resources.FindPicture(sprite);
    if (!path) return {0, 0};
    std::ifstream in(*path, std::ios::binary);
    // In a PNG the width and height are the two words at bytes 16 and 20, so the first 24 bytes
    // suffice and the picture need not be decoded. A shorter file fails the read and yields 0 x 0.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    auto word = [&](int at) {
        // The words are stored high byte first: 0, 0, 2, 128 gives 2 * 256 + 128 = 640. Widening
        // each byte to unsigned 32 bits first keeps the shift by 24 out of the sign bit of an int.
        return static_cast<float>((std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
                                  (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]});
    };
    return {word(16), word(20)};
}

// Gives 0.25 for 150 between 100 and 300, and 0 for an empty range, where the division would fail.
// A value beyond hi gives more than 1; XpSequence caps that itself.
float Fraction(std::int32_t value, std::int32_t lo, std::int32_t hi) {
    return hi > lo ? static_cast<float>(value - lo) / static_cast<float>(hi - lo) : 0.0f;
}

}  // namespace

PostGameDialog::PostGameDialog(Refs refs) : _refs(std::move(refs)) {}

PostGameDialog::~PostGameDialog() = default;

void PostGameDialog::Start() {
    // Rewards a killed run owed are paid before anything else of the scene can earn coins.
    if (_refs.game) PayOwedLevelUpRewards(*_refs.game, RemoteConfig::Instance().LevelUpRewardCoins());
}

// Pays for the level indices after the stored mark up to the current one, and moves the mark in
// the same transaction as the coins. With the mark at 7, the index at 9, one level-up at 9 and 50
// coins for each, it pays 50 and sets the mark to 9; a repeated call then finds nothing owed. The
// return value is the number of coins paid.
std::int32_t PostGameDialog::PayOwedLevelUpRewards(Game& game, std::int32_t coinsPerLevelUp) {
    KeyValueStore& store = game.GetEngine().Store();
    KeyValueStore::Transaction transaction(store);
    PlayerProfile progress(store);
    progress.Load();
    LevelUpRewardPlayerProfile reward(store);
    reward.Load();
    std::int64_t owed = 0;
    // A profile with no mark yet is owed nothing: the mark is merely set to the present level, so
    // old levels are not paid in arrears.
    if (reward.paidLevelIndex != LevelUpRewardPlayerProfile::kUnknown)
        for (std::int64_t k = std::int64_t{reward.paidLevelIndex} + 1; k <= progress.levelIndex; ++k)
            owed += static_cast<std::int64_t>(Experience::LevelUpsAt(static_cast<std::int32_t>(k))) *
                    coinsPerLevelUp;
    // The sum is built in 64 bits and brought into the 32-bit range here; a negative result, as
    // from a negative configured reward, becomes 0.
    auto coins = static_cast<std::int32_t>(std::clamp<std::int64_t>(owed, 0, INT32_MAX));
    if (coins > 0) {
        LogInfo(Format("Level-up reward: {0} coins, paid up to level index {1}", coins, progress.levelIndex));
        game.GiveCoins(coins);
    }
    // The mark moves even when no coins were due. Comparing for inequality also brings it back
    // down if the stored level index is lower than the mark.
    if (reward.paidLevelIndex != progress.levelIndex) {
        reward.paidLevelIndex = progress.levelIndex;
        reward.Save();
    }
    return coins;
}

void PostGameDialog::Show(std::function<void()> hidden) {
    // The canvas is the object that is shown, stacked and later popped; without one the dialog's
    // own object takes its place. HideRoutine makes the same choice, which keeps push and pop
    // matched.
    Object& screen = _refs.canvas ? *_refs.canvas : GetObject();
    screen.SetActive(true);
    GetObject().SetActive(true);
    // Shown at once, as the dialog's dim always was; the stack may put it away while a dialog
    // over this one shows its own.
    if (_refs.dim) {
        if (Image* image = _refs.dim->GetImage()) image->SetAlpha(TutorialBlur::kShownAlpha);
        _refs.dim->Show({}, 0.0f);
    }
    if (_refs.gameObjectStack) _refs.gameObjectStack->Push(screen, true);
    _running = true;
    _segments.clear();

    // Parked off the screen now, because the banner's own slide starts only after the 0.325
    // seconds of waiting in ShowRoutine and it would stand in view until then.
    if (_refs.levelUpTextRectTransform) {
        Vec3 p = _refs.levelUpTextRectTransform->LocalPosition();
        _refs.levelUpTextRectTransform->SetLocalPosition(
            {OffscreenSlide(*_refs.levelUpTextRectTransform, -kBannerOffscreen, 0), p.y, p.z});
    }
    PlayerProfile profile(GetEngine().Store());
    profile.Load();
    StartShineAnimation();

    // The stored index already includes the finished level, so its points are the end of the fill
    // and the start lies one level's award below. If an award were 100 and the total now 700, the
    // bar would start from 600.
    std::int32_t next = Experience::GetXpPoints(profile.levelIndex);
    std::int32_t current = next - Experience::kXpPerGameLevel;
    std::int32_t level = Experience::GetXpLevel(current);
    std::int32_t lo = Experience::GetTotalXpRequiredForXpLevel(level);
    std::int32_t hi = Experience::GetTotalXpRequiredForXpLevel(level + 1);
    SetBar(Fraction(current, lo, hi));
    UpdateTitle(level);
    UpdateGem(level, false);
    SetXpText(current);
    if (_refs.levelUpText) _refs.levelUpText->SetText(Format("+{0} XP", Experience::kXpPerGameLevel));
    // The stored index already counts the finished level, so it is that level's number.
    if (_refs.levelText) _refs.levelText->SetText(Format("Level {0} complete", profile.levelIndex));
    if (_refs.earnedXpText) _refs.earnedXpText->SetText(Format("+{0} XP", Experience::kXpPerGameLevel));
    if (_refs.earnedCoins) _refs.earnedCoins->SetActive(false);
    // Read before this showing pays anything, as ShowEarnedCoins later reports the difference from
    // it.
    _balanceAtShow = CoinBalance();
    _hidden = std::move(hidden);
    // Started last, once the bar, texts and callback are in place, since the routine works on all
    // of them.
    StartRoutine(ShowRoutine(current, next));
}

void PostGameDialog::StartShineAnimation() {
    _shineAnimation = true;
    if (!_refs.gemOverlayRectTransform) return;
    Sparkles::SetConfiguationData(_refs.configurationData);
    Ref<PostGameDialog> self(this);
    // Each burst starts the next one for as long as the dialog shows.
    auto again = std::make_shared<std::function<void()>>();
    *again = [self, weak = std::weak_ptr<std::function<void()>>(again)] {
        // The dialog may be gone when a burst ends, so it is looked up again. A cleared flag also
        // stops the next burst from starting.
        PostGameDialog* dialog = self.Get();
        auto next = weak.lock();
        if (!dialog || !dialog->_shineAnimation || !next) return;
        // The newest burst's handle replaces the old one, so that HideRoutine stops the burst that
        // is actually running.
        dialog->_shineBurst =
            Sparkles::PlayShineAnimation(*dialog->_refs.gemOverlayRectTransform, 3, 0.7f, *next);
    };
    // The chain holds itself only through the running burst's callback.
    _shineBurst =
        Sparkles::PlayShineAnimation(*_refs.gemOverlayRectTransform, 3, 0.7f, [again] { (*again)(); });
}

// The entry tweens are started without being awaited, so they run side by side. The two waits add
// up to 0.325 seconds, which outlasts the 0.25 second slide before the experience sequence begins.
Routine PostGameDialog::ShowRoutine(std::int32_t current, std::int32_t next) {
    if (RectTransform* background = _refs.gemBackgroundRectTransform) {
        background->SetLocalScale(0.0f);
        Tweens::Scale(*background, 1.0f, kPanelDuration);
    }
    if (RectTransform* top = _refs.topPanelRectTransform) {
        top->SetLocalPosition({OffscreenSlide(*top, -kTopPanelOffscreen, 0), 0, 0});
        Tweens::MoveLocal(*top, {0, 0, 0}, kPanelDuration);
    }
    if (RectTransform* bar = _refs.progressBarRectTransform) {
        bar->SetLocalPosition({0, OffscreenSlide(*bar, kBarPanelOffscreen, 1), 0});
        Tweens::MoveLocal(*bar, {0, 0, 0}, kPanelDuration);
    }
    if (RectTransform* earned = _refs.earnedPanelRectTransform) {
        earned->SetLocalPosition({0, OffscreenSlide(*earned, kBarPanelOffscreen, 1), 0});
        Tweens::MoveLocal(*earned, {0, 0, 0}, kPanelDuration);
    }
    co_await Wait(0.125f);
    co_await Wait(0.2f);
    co_await XpSequence(current, next);
    Hide();
}

void PostGameDialog::SlideBanner() {
    RectTransform* banner = _refs.levelUpTextRectTransform;
    if (!banner) return;
    Vec3 p = banner->LocalPosition();
    // Put back on the left at each call, because its last departure left it parked on the right.
    // Height and depth stay as they were.
    banner->SetLocalPosition({OffscreenSlide(*banner, -kBannerOffscreen, 0), p.y, p.z});
    Tweens::MoveLocalX(*banner, 0, kPanelDuration);
}

// Walks the award in pieces that end at level boundaries. With boundaries at 250 and 500, an award
// of 100 and a start of 200, the first piece is 200 to 250 with a level-up, and the second is 250
// to 300 and ends the loop. A total that lands exactly on a boundary counts as a level-up and
// leaves the bar empty at the new level.
Routine PostGameDialog::XpSequence(std::int32_t current, std::int32_t next) {
    RectTransform* banner = _refs.levelUpTextRectTransform;
    auto punchAndLeave = [this, banner] {
        if (!banner) return;
        // Punch, pause and exit take 0.2 + 0.5 + 0.25 = 0.95 seconds, so the banner has gone by
        // the end of the one-second wait after the first call.
        auto sequence = Tweens::NewSequence(GetEngine());
        sequence->SetTarget(banner->GetObject());
        sequence->Append(Tweens::PunchScale(*banner, {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1));
        sequence->AppendInterval(0.5f);
        sequence->Append(
            Tweens::MoveLocalX(*banner, OffscreenSlide(*banner, kBannerOffscreen, 0), kPanelDuration));
    };
    SlideBanner();
    co_await Wait(0.25f);
    punchAndLeave();
    co_await Wait(1.0f);

    const std::int32_t award = Experience::kXpPerGameLevel;
    std::int32_t offset = 0;
    std::int32_t left = award;
    while (current < next) {
        std::int32_t level = Experience::GetXpLevel(current);
        std::int32_t lo = Experience::GetTotalXpRequiredForXpLevel(level);
        std::int32_t hi = Experience::GetTotalXpRequiredForXpLevel(level + 1);
        // When the new total stays below the boundary this piece takes all that is left of the
        // award; otherwise it stops at the boundary.
        std::int32_t end = next < hi ? current + left : hi;
        std::int32_t points = end - current;
        // Time is shared out by points, so the fill keeps one pace across a level-up: with a 2
        // second sound and 50 of 100 points, this piece lasts 1 second.
        float duration = XpSoundLength(nullptr) * static_cast<float>(points) / static_cast<float>(award);
        LogInfo(Format("TIME: {0}", duration));

        FillSegment segment;
        segment.startValue = Fraction(current, lo, hi);
        // A total past this level's end gives a fraction above 1; the bar stops at full and the
        // rest follows in the next piece.
        segment.endValue = std::min(Fraction(next, lo, hi), 1.0f);
        segment.duration = duration;
        segment.startXp = current;
        segment.endXp = end;
        segment.offset = offset;
        co_await XpFill(segment, award);
        offset += points;

        if (next < hi) {
            current = next;
            continue;
        }
        if (RectTransform* icon = _refs.iconRectTransform)
            Tweens::PunchScale(*icon, {1.2f, 1.2f, 1.2f}, 0.25f, 10, 1);
        // Awaited in full, so the bar and banner do not move on while an offer is open or coins
        // are still flying.
        co_await LevelUpReward();
        co_await Wait(0.5f);

        // The bar leaves the screen for the announcement and returns only after it has been set to
        // 0, so the player does not see it drop from full to empty.
        if (RectTransform* bar = _refs.progressBarRectTransform)
            Tweens::MoveLocalY(*bar, OffscreenSlide(*bar, kBarPanelOffscreen, 1), kPanelDuration);
        if (_refs.levelUpText) _refs.levelUpText->SetText("LEVEL UP!");
        SlideBanner();
        co_await Wait(0.25f);

        punchAndLeave();
        UpdateTitle(level + 1);
        UpdateGem(level + 1, true);
        // Leaves room for the gem change begun above: shake 0.45, fade 0.5, growth 0.5 and punch
        // 0.25 add up to 1.7 seconds.
        co_await Wait(1.75f);

        SetBar(0);
        if (RectTransform* bar = _refs.progressBarRectTransform) Tweens::MoveLocalY(*bar, 0, kPanelDuration);
        co_await Wait(0.25f);
        current += points;
        left -= points;
    }
    co_await Wait(1.0f);
}

// Gives the sound's length in seconds and, if asked, its frame count. With no usable clip the
// length falls back to a fixed value so the fill still takes time, while a frame count of 0 tells
// XpFill to play nothing.
float PostGameDialog::XpSoundLength(std::int32_t* sampleFrames) {
    std::shared_ptr<AudioClip> clip;
    if (_refs.configurationData) clip = AudioLibrary::Of(GetEngine()).Load(_refs.configurationData->sound.xp);
    if (sampleFrames) *sampleFrames = clip ? clip->SampleFrames() : 0;
    return clip && clip->Length() > 0 ? clip->Length() : kFallbackXpSoundSeconds;
}

// Animates one piece of the award. The segment is taken by value, so the coroutine keeps its own
// copy across frames. awardSize is a divisor and must not be 0.
Routine PostGameDialog::XpFill(FillSegment segment, std::int32_t awardSize) {
    std::int32_t frames = 0;
    XpSoundLength(&frames);
    // Each segment plays its own share of the swell, continuing where the previous one stopped,
    // so a fill split by a level-up still sounds like one rise.
    const float share = 1.0f / static_cast<float>(awardSize);
    // For an award of 100 and a clip of 88200 frames, a first piece of 50 points plays 44100
    // frames from frame 0, and the next piece, whose offset is 50, starts at frame 44100.
    segment.soundLength = static_cast<std::int32_t>(
        share * static_cast<float>(segment.endXp - segment.startXp) * static_cast<float>(frames));
    segment.soundOffset =
        static_cast<std::int32_t>(share * static_cast<float>(segment.offset) * static_cast<float>(frames));
    _segments.push_back(segment);
    // A positive frame count also means the configuration data is bound, since the clip is loaded
    // through it; that is why the next line uses the pointer unchecked.
    if (frames > 0) {
        auto clip = AudioLibrary::Of(GetEngine()).Load(_refs.configurationData->sound.xp);
        Audio::PlaySoundRegion(GetEngine(), clip, segment.soundOffset, segment.soundLength);
    }

    SetBar(segment.startValue);
    float remaining = segment.duration;
    // A duration of 0 skips the loop, which also keeps the division by it from happening, and the
    // lines after it set the end values directly.
    while (remaining > 0) {
        float p = std::clamp(1.0f - remaining / segment.duration, 0.0f, 1.0f);
        SetBar(segment.startValue + p * (segment.endValue - segment.startValue));
        // Rounded up so the counter moves with the first bit of progress: from 200 to 250, p =
        // 0.01 gives 200.5 and shows 201.
        SetXpText(static_cast<std::int32_t>(std::ceil(
            p * static_cast<float>(segment.endXp - segment.startXp) + static_cast<float>(segment.startXp))));
        co_await NextFrame();
        // Read after the frame has passed, so it is the new frame's time that is taken off.
        remaining -= GetEngine().GetTime().DeltaTime();
    }
    SetBar(segment.endValue);
    // The last frame with time left stops a little short; the counter ends on the true total.
    SetXpText(segment.endXp);
}

// Handles one filled bar: an optional rewarded-ad offer, then the payment, then the coins flying
// to the counter. The routine returns only when the last coin has arrived, which is what holds
// XpSequence back.
Routine PostGameDialog::LevelUpReward() {
    const std::int32_t coins = RemoteConfig::Instance().LevelUpRewardCoins();
    RewardedAdDialogController* offer = _refs.rewardedAdDialog;
    if (offer && offer->RewardedAd() && offer->RewardedAd()->CanShow()) {
        // Cleared before the offer is shown, so a close reported at once is not overwritten. It is
        // a member because the callback and the wait below both need it.
        _offerClosed = false;
        offer->Initialize(coins, true);
        Ref<PostGameDialog> self(this);
        offer->Show([self] {
            if (PostGameDialog* dialog = self.Get()) dialog->_offerClosed = true;
        });
        co_await Until([this] { return _offerClosed; });
        co_await Wait(1.0f);
    }
    // The coins are paid now; the counter shows them as the flying ones land.
    if (_refs.coinsText) _refs.coinsText->Hold();
    if (_refs.game) PayOwedLevelUpRewards(*_refs.game, coins);
    ShowEarnedCoins();
    // The player watches the coins land and the counter count up, so it stands over the dim until
    // the dialog has gone (the offer, which would sort with it, has closed by now).
    LiftCoinCounter(true);

    _coinsInFlight = 0;
    _coinsArrived = 0;
    float spawnTimer = 0;
    while (true) {
        // Coins in flight and landed count together, so exactly kFlyingCoins are started in all,
        // at most one a frame and spaced by kCoinSpawnDelay.
        if (spawnTimer <= 0 && _coinsInFlight + _coinsArrived < kFlyingCoins) {
            SpawnCoin();
            spawnTimer = kCoinSpawnDelay;
        }
        spawnTimer -= GetEngine().GetTime().DeltaTime();
        if (_coinsArrived >= kFlyingCoins) break;
        co_await NextFrame();
    }
    // Pairs with the Hold above; the counter is let go only after all coins have landed.
    if (_refs.coinsText) _refs.coinsText->Release();
}

std::int32_t PostGameDialog::CoinBalance() {
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return inventory.coins;
}

void PostGameDialog::ShowEarnedCoins() {
    // Taken as a difference of balances rather than from the payment's result, so anything else
    // credited since Show is included. The subtraction is done in 64 bits.
    const std::int64_t earned = static_cast<std::int64_t>(CoinBalance()) - _balanceAtShow;
    if (!_refs.earnedCoins || earned <= 0) return;
    if (_refs.earnedCoinsText) _refs.earnedCoinsText->SetText(Format("+{0}", earned));
    _refs.earnedCoins->SetActive(true);
    Tweens::PunchScale(_refs.earnedCoins->Rect(), {0.25f, 0.25f, 0.25f}, 0.3f, 8, 1);
}

void PostGameDialog::SpawnCoin() {
    if (!_refs.coinTemplate || !_refs.iconRectTransform || !_refs.coinTarget) {
        // With a piece missing no coin can fly, but it still counts as arrived; otherwise
        // LevelUpReward would wait for it without end.
        ++_coinsArrived;
        return;
    }
    Random& random = GetEngine().GetRandom();
    Object* coin = _refs.iconRectTransform->GetObject().CreateChild("FlyingCoin");
    const RectTransform& from = _refs.coinTemplate->Rect();
    coin->Rect().SetSizeDelta(from.SizeDelta());
    coin->Rect().SetLocalScale(from.LocalScale());
    coin->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Scatters the coins around the centre of the icon, their parent, so that they do not start on
    // top of one another.
    coin->Rect().SetLocalPosition(
        {static_cast<float>(random.Range(-150, 149)), static_cast<float>(random.Range(-150, 149)), 0});
    Vec3 euler{static_cast<float>(random.Range(0, 359)), static_cast<float>(random.Range(0, 359)),
               static_cast<float>(random.Range(0, 359))};
    coin->Rect().SetLocalEulerAngles(euler);
    auto* image = coin->AddComponent<Image>();
    image->SetSprite(_refs.coinTemplate->Sprite());
    image->SetColor(_refs.coinTemplate->GetColor());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    if (!_refs.coinFaceSprite.empty()) {
        Object* face = coin->CreateChild("Face");
        face->Rect().Stretch();
        auto* faceImage = face->AddComponent<Image>();
        faceImage->SetSprite(_refs.coinFaceSprite);
        faceImage->SetPreserveAspect(true);
        faceImage->SetRaycastTarget(false);
    }
    ++_coinsInFlight;

    Tweens::Fade(*image, 0, 0.9f);
    // A full turn ends where it began, so rotation by the shortest way would not move at all; the
    // whole way has to be asked for.
    Tweens::RotateLocal(coin->Rect(), euler + Vec3{360, 360, 360}, 1.0f, RotateMode::WholeWay)
        ->SetEase(Ease::Linear);
    Ref<PostGameDialog> self(this);
    Ref<Object> flying(coin);
    // The counter sits elsewhere in the tree, so its place is taken in world space. Landing moves
    // one coin from in flight to arrived and leaves their sum unchanged, so no replacement is
    // started.
    Tweens::MoveWorld(coin->Rect(), _refs.coinTarget->WorldPosition(), 1.0f)->OnComplete([self, flying] {
        if (PostGameDialog* dialog = self.Get()) {
            --dialog->_coinsInFlight;
            ++dialog->_coinsArrived;
            dialog->CoinLanded();
        }
        if (Object* o = flying.Get()) o->Destroy();
    });
}

void PostGameDialog::CoinLanded() {
    // The cast makes this a real fraction; dividing whole numbers would give 0 until the last
    // coin.
    if (_refs.coinsText) _refs.coinsText->ShowShare(static_cast<float>(_coinsArrived) / kFlyingCoins);
}

void PostGameDialog::LiftCoinCounter(bool lift) {
    Canvas* counter = _refs.coinCounterCanvas;
    if (!counter) return;
    const Canvas* own = _refs.canvas ? _refs.canvas->GetComponent<Canvas>() : nullptr;
    counter->SetOverrideSorting(lift);
    // One above the dialog's own order: a dialog at 5 puts the counter at 6, and with no canvas it
    // goes to 1. Lowering it only drops the override.
    if (lift) counter->SetSortingOrder((own ? own->EffectiveSortingOrder() : 0) + 1);
}

void PostGameDialog::Hide() {
    if (_refs.configurationData) PlaySound(_refs.configurationData->sound.buttonPress);
    StartRoutine(HideRoutine());
}

// Sends the panels out, waits exactly as long as their tweens take, and only then tears down. The
// top panel leaves on the right, opposite to where it came in.
Routine PostGameDialog::HideRoutine() {
    if (RectTransform* background = _refs.gemBackgroundRectTransform)
        Tweens::Scale(*background, 0.0f, kPanelDuration);
    if (RectTransform* top = _refs.topPanelRectTransform)
        Tweens::MoveLocal(*top, {OffscreenSlide(*top, kTopPanelOffscreen, 0), 0, 0}, kPanelDuration);
    if (RectTransform* bar = _refs.progressBarRectTransform)
        Tweens::MoveLocal(*bar, {0, OffscreenSlide(*bar, kBarPanelOffscreen, 1), 0}, kPanelDuration);
    if (RectTransform* earned = _refs.earnedPanelRectTransform)
        Tweens::MoveLocal(*earned, {0, OffscreenSlide(*earned, kBarPanelOffscreen, 1), 0}, kPanelDuration);
    co_await Wait(kPanelDuration);
    // Stopped before the burst is killed, so that a completion callback run by the kill does not
    // start another one.
    StopShineAnimation();
    // The burst under way is the rewarded level's: it ends with the dialog (its sparkles are
    // destroyed), not seconds into the next level.
    _shineBurst.Kill(true);
    _shineBurst.Reset();
    // A dialog without a level-up still moves the paid mark on, so it never lags behind.
    if (_refs.game) PayOwedLevelUpRewards(*_refs.game, RemoteConfig::Instance().LevelUpRewardCoins());
    LiftCoinCounter(false);
    _running = false;
    // Moved out and cleared before the call, so one showing's callback cannot run a second time.
    if (auto hidden = std::move(_hidden)) {
        _hidden = nullptr;
        hidden();
    }
    Object& screen = _refs.canvas ? *_refs.canvas : GetObject();
    screen.SetActive(false);
    if (_refs.gameObjectStack) _refs.gameObjectStack->Pop(screen);
}

void PostGameDialog::SetBar(float value) {
    if (_refs.slider) _refs.slider->SetValue(value);
}

void PostGameDialog::SetXpText(std::int32_t xp) {
    if (_refs.valueText) _refs.valueText->SetText(Experience::XpText(xp));
}

void PostGameDialog::UpdateTitle(std::int32_t level) {
    if (_refs.titleText) _refs.titleText->SetText(Experience::GetTitle(level));
}

// Shows the picture at two units per pixel: 128 by 96 pixels becomes 256 by 192. When the size
// cannot be read the rectangle keeps its former size. The gem image must be bound; UpdateGem
// checks that before calling.
void PostGameDialog::ShowGemSprite(const std::string& sprite) {
    Image* gem = _refs.gemImage;
    gem->SetSprite(sprite);
    Vec2 pixels = PicturePixelSize(GetEngine().GetResources(), sprite);
    if (pixels.x > 0 && pixels.y > 0) {
        gem->Rect().SetSizeWithCurrentAnchors(Axis::Horizontal, 2 * pixels.x);
        gem->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, 2 * pixels.y);
    }
}

// Without blending the gem is simply replaced. With it, the old gem shakes, fades under a growing
// flash, and the new one grows in its place, each phase started by the completion of the one
// before.
void PostGameDialog::UpdateGem(std::int32_t level, bool blend) {
    Image* gem = _refs.gemImage;
    if (!gem) return;
    const std::string sprite = _refs.gemImages ? _refs.gemImages->GetSprite(level) : std::string();
    if (!blend) {
        ShowGemSprite(sprite);
        return;
    }
    PlaySound(_refs.configurationData ? _refs.configurationData->sound.gemShake : "");
    // The callbacks outlive this call, so they hold the reference and their own copy of the sprite
    // name.
    Ref<PostGameDialog> self(this);
    Tweens::ShakePosition(gem->Rect(), 0.45f, 45.0f, 10, 90, false, true)->OnComplete([self, sprite] {
        PostGameDialog* dialog = self.Get();
        if (!dialog) return;
        const ConfigurationData* config = dialog->_refs.configurationData;
        Image* gemImage = dialog->_refs.gemImage;
        RectTransform* flash = dialog->_refs.flashRectTransform;
        Image* flashImage = flash ? flash->GetObject().GetComponent<Image>() : nullptr;
        dialog->PlaySound(config ? config->sound.gemFlashAppear : "");
        // The flash was faded to nothing at the end of the previous level-up, so its colour is
        // restored before it grows again.
        if (flashImage) flashImage->SetColor({1, 1, 1, 1});
        if (flash) {
            flash->SetLocalScale(0.0f);
            Ref<Object> flashRef(&flash->GetObject());
            Tweens::Scale(*flash, 1.0f, 0.35f)->OnComplete([flashRef] {
                if (Object* f = flashRef.Get())
                    Tweens::PunchScale(f->Rect(), {0.75f, 0.75f, 0.75f}, 0.25f, 1, 0);
            });
        }
        Tweens::Fade(*gemImage, 0, 0.5f)->OnComplete([self, sprite] {
            PostGameDialog* d = self.Get();
            if (!d) return;
            const ConfigurationData* c = d->_refs.configurationData;
            d->PlaySound(c ? c->sound.gemEFlashDisappear : "");
            RectTransform* f = d->_refs.flashRectTransform;
            if (Image* fi = f ? f->GetObject().GetComponent<Image>() : nullptr) Tweens::Fade(*fi, 0, 0.45f);
            Image* g = d->_refs.gemImage;
            // The swap happens once the old gem is fully transparent. The opaque colour undoes
            // that fade, and the zero scale keeps the new gem unseen until it grows.
            g->SetSprite(sprite);
            g->SetColor({1, 1, 1, 1});
            g->Rect().SetLocalScale(0.0f);
            Ref<Object> gemObject(&g->GetObject());
            Tweens::Scale(g->Rect(), 1.0f, 0.5f)->OnComplete([gemObject] {
                if (Object* o = gemObject.Get())
                    Tweens::PunchScale(o->Rect(), {0.5f, 0.5f, 0.5f}, 0.25f, 10, 1);
            });
            // Fits the rectangle to the new picture, whose pixel size may differ from the old
            // one's.
            d->ShowGemSprite(sprite);
        });
    });
}

void PostGameDialog::PlaySound(const std::string& clip) {
    Audio::PlaySound(GetEngine(), clip);
}

}  // namespace gf
