/*
 * Shows a closing card with the player's totals. EndingTotals::Read gathers levels, rank and coins
 * from the store, Refresh writes them into the rows and takes over the last collection's look, and
 * Update brings up the play-on button when the game has a level ready. BuildEndingScreen creates
 * the card and hands its parts over in Refs; it leaves the totals blank and the screen
 * transparent, so Refresh has to run before the screen is shown.
 */
#include "scenes/ending_screen.h"

#include <memory>

#include "content/image_collection_data.h"
#include "content/inventory_player_profile.h"
#include "content/player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "progression/experience.h"
#include "scenes/message_screen.h"
#include "scenes/scene_layout.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Vec2 kCardSize{920, 1690};
constexpr float kRowWidth = 780, kRowHeight = 104, kRowGap = 18;
constexpr float kFirstRowCentre = 700;
constexpr Color kRowFill{0.176f, 0.188f, 0.278f, 0.06f};
// Lets the last collection's background show around the card.
constexpr Color kBackdrop{0.93f, 0.95f, 0.98f, 0.55f};

struct Row {
    Object* object;
    Image* icon;
    Text* value;
};

// Row centres step by 104 + 18 = 122, so index 0 is at 700 and index 3 at 1066. The value starts
// out empty and is filled by Refresh.
Row BuildRow(Object& card, const char* name, const char* caption, const char* icon, int index) {
    Object* row = BuildCard(card, name, {.color = kRowFill, .radius = kPillRadius}).object;
    layout::TopCentred(row->Rect(), {kRowWidth, kRowHeight},
                       kFirstRowCentre + index * (kRowHeight + kRowGap));
    Object* iconObject = row->CreateChild("Icon");
    iconObject->Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    iconObject->Rect().SetSizeDelta({72, 72});
    iconObject->Rect().SetAnchoredPosition({70, 0});
    auto* image = iconObject->AddComponent<Image>();
    image->SetSprite(icon);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    Text* label =
        BuildLabel(*row, "Caption", caption,
                   {.size = kTheme.type.body, .wrap = false, .alignment = HorizontalAlignment::Left});
    layout::Fill(label->Rect(), 130, 0, 300, 0);
    Text* value = BuildLabel(*row, "Value", {},
                             {.font = kTheme.fonts.bold,
                              .size = kTheme.type.counter,
                              .bold = true,
                              .wrap = false,
                              .alignment = HorizontalAlignment::Right});
    layout::Fill(value->Rect(), 330, 0, 44, 0);
    // A long number, such as a large coin total, shrinks to fit the row, down to size 32, instead
    // of wrapping.
    value->SetAutoSize(true);
    value->SetFontSizeRange(32, kTheme.type.counter);
    return {row, image, value};
}

}  // namespace

// gems may be null, which leaves the gem's sprite unset. Rank and XP level are worked out from the
// level index, not read from the store, so the figures on the card agree with each other.
EndingTotals EndingTotals::Read(KeyValueStore& store, const ImageCollectionData* gems) {
    EndingTotals totals;
    PlayerProfile progress(store);
    progress.Load();
    // Zero is a valid count. A negative index leaves the optional totals empty, and Refresh then
    // hides their rows; coins are read either way.
    if (progress.levelIndex >= 0) {
        // The index counts the levels played, also past the end of a catalogue that has shrunk.
        totals.levelsFinished = progress.levelIndex;
        std::int32_t xpLevel = Experience::GetXpLevel(Experience::GetXpPoints(progress.levelIndex));
        totals.xpLevel = xpLevel;
        totals.rankTitle = Experience::GetTitle(xpLevel);
        if (gems) totals.gemSprite = gems->GetSprite(xpLevel);
    } else {
        std::string message = "The ending leaves out the level totals: the stored level index ";
        message.append(std::to_string(progress.levelIndex)).append(" is below zero");
        LogError(message);
    }
    InventoryPlayerProfile inventory(store);
    inventory.Load();
    // A negative stored balance shows as 0.
    totals.coins = std::max(inventory.coins, 0);
    return totals;
}

void EndingScreen::Awake() {
    _exits.Bind(*this, _refs.moreButton, _refs.quitButton);
    if (_refs.playOnButton)
        _playOn = _refs.playOnButton->onClick.Add(*this, [this] {
            if (_refs.game) _refs.game->PlayOn();
        });
}

// Readiness is polled each frame while the button is hidden. Once the button is active the first
// test fails, so the game is no longer asked and the button stays up.
void EndingScreen::Update(float) {
    if (!_refs.playOnButton || !_refs.game) return;
    Object& button = _refs.playOnButton->GetObject();
    if (!button.ActiveSelf() && _refs.game->PlayOnReadiness() == Game::PlayOnState::Ready) button.SetActive(true);
}

void EndingScreen::Refresh() {
    _exits.Rearm();
    const auto* levels = _refs.game ? &_refs.game->GetLevelData() : nullptr;
    auto gems = ImageCollectionData::Load(GetEngine().GetResources());
    _totals = EndingTotals::Read(GetEngine().Store(), gems.get());

    // Rows have fixed positions, so a hidden row leaves its gap and the others do not move up. The
    // rank and XP rows come and go together, since both rest on xpLevel.
    if (_refs.levelsRow) _refs.levelsRow->SetActive(_totals.levelsFinished.has_value());
    if (_refs.rankRow) _refs.rankRow->SetActive(_totals.xpLevel.has_value());
    if (_refs.xpLevelRow) _refs.xpLevelRow->SetActive(_totals.xpLevel.has_value());
    if (_refs.levelsValue && _totals.levelsFinished)
        _refs.levelsValue->SetText(std::to_string(*_totals.levelsFinished));
    if (_refs.rankValue) _refs.rankValue->SetText(_totals.rankTitle);
    if (_refs.xpLevelValue && _totals.xpLevel) _refs.xpLevelValue->SetText(std::to_string(*_totals.xpLevel));
    if (_refs.coinsValue) _refs.coinsValue->SetText(std::to_string(_totals.coins));
    if (_refs.gem) _refs.gem->SetSprite(_totals.gemSprite);

    // The last collection's look: its background behind the card and its colour on the button.
    if (levels && !levels->empty() && _refs.game) {
        // back() needs the non-empty test above. A background that is already set is kept; the
        // button takes the last level's colour either way.
        const LevelData& last = levels->back();
        Image* background = _refs.game->GetRefs().backgroundImage;
        if (background && background->Sprite().empty()) background->SetSprite(last.Background());
        if (_refs.playOnButtonImage) _refs.playOnButtonImage->SetColor(last.Color());
    }
}

EndingScreenParts BuildEndingScreen(Object& parent) {
    MessageScreenParts message = BuildMessageScreen(parent, "AllLevelsDone", kCardSize, kBackdrop);
    Object& card = *message.card;

    Object* trophy = card.CreateChild("Trophy");
    layout::TopCentred(trophy->Rect(), {340, 340}, 210);
    auto* trophyImage = trophy->AddComponent<Image>();
    trophyImage->SetSprite("Sprites/trophy");
    trophyImage->SetPreserveAspect(true);
    trophyImage->SetRaycastTarget(false);

    LabelStyle titleStyle{.font = kTheme.fonts.bold, .size = kTheme.type.screenTitle, .bold = true};
    Text* title = BuildLabel(card, "Title", "Every puzzle solved!", titleStyle);
    layout::TopBand(title->Rect(), 410, 110, 40, 40);
    Text* subtitle = BuildLabel(card, "Subtitle", "You found every word in every collection.");
    layout::TopBand(subtitle->Rect(), 520, 90, 60, 60);

    Row levels = BuildRow(card, "LevelsFinished", "Levels finished", "Sprites/Icons/check", 0);
    levels.icon->SetColor(kTheme.colors.text);
    // gem_0 holds the place until Refresh puts in the sprite for the player's XP level.
    Row rank = BuildRow(card, "Rank", "Rank", "Sprites/Gems/gem_0", 1);
    Row xp = BuildRow(card, "XpLevel", "XP level", "Sprites/Icons/xp_star", 2);
    Row coins = BuildRow(card, "Coins", "Coins", "Sprites/coin", 3);

    // The 3 is the index of the last row, so a fifth row needs it raised. The result is 700 + 366
    // + 52 = 1118, the bottom edge of the rows; the buttons then go at 1308, 1454 and 1590 on a
    // card 1690 high.
    float afterRows = kFirstRowCentre + 3 * (kRowHeight + kRowGap) + kRowHeight / 2;
    Text* next = BuildLabel(card, "Next", "New levels are on their way.");
    layout::TopBand(next->Rect(), afterRows + 40, 80, 60, 60);

    MessageButtonParts playOn =
        BuildMessageButton(card, "PlayOn", "Play on", afterRows + 190, true, kMessageButtonColor);
    MessageButtonParts more =
        BuildMessageButton(card, "CheckForLevels", "Check for new levels", afterRows + 336, false, {});
    MessageButtonParts quit = BuildMessageButton(card, "Quit", "Quit", afterRows + 472, false, {});

    EndingScreen::Refs refs;
    refs.backdrop = message.backdrop;
    refs.levelsValue = levels.value;
    refs.rankValue = rank.value;
    refs.xpLevelValue = xp.value;
    refs.coinsValue = coins.value;
    refs.levelsRow = levels.object;
    refs.rankRow = rank.object;
    refs.xpLevelRow = xp.object;
    refs.gem = rank.icon;
    // Update belongs to the screen object, not the button, so it still runs while the button is
    // inactive and can turn it on.
    playOn.object->SetActive(false);  // until the first generated level is ready
    refs.playOnButton = playOn.button;
    refs.playOnButtonImage = playOn.image;
    refs.moreButton = more.button;
    refs.quitButton = quit.button;

    EndingScreenParts parts;
    parts.object = message.screen;
    parts.group = message.screen->AddComponent<CanvasGroup>();
    // At zero alpha the screen stays invisible even when active, until the group, returned in
    // parts, is raised.
    parts.group->SetAlpha(0);
    parts.screen = message.screen->AddComponent<EndingScreen>(refs);
    return parts;
}

}  // namespace gf
