/*
 * Builds the settings button, the dialog it opens and the looping music source, then joins them
 * through handlers and refs. The dialog is assembled from the outside in: frame, blur, card
 * contents, and finally the component that is given the toggles and the blur. That component has
 * to exist before the button handlers, the back action and the music, which all take a pointer to
 * it. The dialog's objects are switched off once they are wired, so the scene starts with it
 * hidden.
 */
#include "scenes/settings_builder.h"

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "ui/back_action.h"
#include "ui/music.h"
#include "ui/rounded_image.h"
#include "ui/settings_dialog.h"
#include "ui/theme.h"
#include "ui/tutorial_blur.h"
#include "ui/two_picture_toggle.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Color kSlate = kTheme.colors.text;
constexpr Vec2 kCardSize{860, 820};

// Both anchors get the same point, so the size delta is the object's real size and the position is
// an offset from that point of the parent. With the anchor {0.5, 1}, a y of -110 means 110 below
// the parent's top.
Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

Image* AddPicture(Object& parent, const char* name, const char* sprite, Vec2 size, Vec2 position,
                  Color color) {
    Object* object = Place(parent, name, size, position);
    auto* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetPreserveAspect(true);
    // Pictures are decoration; as ray targets they could take the press meant for a control under
    // them, such as the switch.
    image->SetRaycastTarget(false);
    return image;
}

// One row of the dialog: an icon, the setting's name and the switch at the right.
widgets::Toggle* AddSettingRow(Object& card, const char* name, const char* icon, const char* label, float y,
                               const ConfigurationData& configurationData) {
    // The y counts from the card's top edge, negative going down. The two rows sit at -300 and
    // -480, so rows 150 high leave a gap of 30 between them.
    Object* row = Place(card, name, {720, 150}, {0, y}, {0.5f, 1});
    CardStyle rowStyle;
    rowStyle.color = kTheme.colors.text.WithAlpha(0.05f);
    rowStyle.radius = kTheme.radii.listCard;
    AddCard(*row, rowStyle);
    AddPicture(*row, "Icon", icon, {84, 84}, {-290, 0}, kSlate);
    Object* labelArea = Place(*row, "Label", {380, 150}, {-40, 0});
    BuildLabel(*labelArea, "Text", label,
               {.font = kTheme.fonts.bold,
                .size = 52,
                .color = kSlate,
                .wrap = false,
                .alignment = HorizontalAlignment::Left});

    Object* switchObject = Place(*row, "Toggle", {200, 110}, {240, 0});
    auto* hitArea = switchObject->AddComponent<Image>();
    // Fully transparent yet a ray target: this image gives the button its 200 by 110 press area,
    // since the Off and On pictures laid over it ignore rays.
    hitArea->SetColor({1, 1, 1, 0});
    hitArea->SetRaycastTarget(true);
    auto* button = switchObject->AddComponent<Button>();
    widgets::Toggle::Refs refs;
    refs.configurationData = &configurationData;
    refs.button = button;
    refs.inactiveImage =
        AddPicture(*switchObject, "Off", "Sprites/UI/toggle_off", {200, 110}, {0, 0}, Color::White());
    refs.activeImage =
        AddPicture(*switchObject, "On", "Sprites/UI/toggle_on", {200, 110}, {0, 0}, Color::White());
    return switchObject->AddComponent<widgets::Toggle>(refs);
}

}  // namespace

SettingsParts BuildSettings(Object& gameCanvas, Object& canvas, GameObjectStackController& stack,
                            const ConfigurationData& configurationData, std::vector<Image*>& buttonImages) {
    SettingsParts parts;
    // Right end of the top bar, level with the coin counter.
    IconButtonParts settingsButton = BuildIconButton(gameCanvas, "SettingsButton", "Sprites/Icons/settings",
                                                     kTheme.sizes.topBarButton, kTheme.colors.primaryButton);
    RectTransform& buttonRect = settingsButton.object->Rect();
    buttonRect.SetAnchors({1, 1}, {1, 1});
    // With the pivot at the middle of the right edge, the position below puts that edge one
    // screen-edge padding in from the right and the button's middle 80 below the top, whatever the
    // button's size.
    buttonRect.SetPivot({1, 0.5f});
    buttonRect.SetAnchoredPosition({-kTheme.paddings.screenEdge, -80});
    parts.settingsButton = settingsButton.button;
    buttonImages.push_back(settingsButton.circle);
    // With the rest of the top bar, under anything the board lays over the play screen (the
    // tutorial's dimming).
    parts.settingsButton->GetObject().SetAsFirstSibling();

    DialogFrameOptions options;
    options.panelSize = kCardSize;
    DialogFrameParts frame = BuildDialogFrame(canvas, "SettingsDialogCanvas", "SettingsDialog", options);
    Object* canvasObject = frame.canvasObject;
    auto* dialogCanvas = frame.canvas;
    // The blur starts fully transparent and goes behind its siblings on the dialog's canvas, so it
    // covers the play screen but not the card.
    TutorialBlur* blur = BuildTutorialBlur(*canvasObject, kTheme.colors.blur.WithAlpha(0));
    blur->GetObject().SetAsFirstSibling();
    blur->GetImage()->SetRaycastTarget(true);  // no press reaches the play screen through it
    Object* card = frame.panelObject;
    card->Rect().SetAnchoredPosition({0, 40});
    Object* title = Place(*card, "Title", {600, 120}, {0, -110}, {0.5f, 1});
    BuildLabel(*title, "Text", "Settings",
               {.font = kTheme.fonts.bold, .size = 80, .color = kSlate, .wrap = false});

    IconButtonParts close = BuildIconButton(*card, "CloseButton", "Sprites/Icons/close", 110,
                                            kTheme.colors.text.WithAlpha(0.08f));
    close.object->Rect().SetAnchors({1, 1}, {1, 1});
    close.object->Rect().SetAnchoredPosition({-70, -70});
    close.icon->SetColor(kSlate);
    if (close.shadow) close.shadow->SetEnabled(false);
    Button* closeButton = close.button;

    widgets::Toggle* sound =
        AddSettingRow(*card, "SoundEffects", "Sprites/Icons/sound", "Sound effects", -300, configurationData);
    widgets::Toggle* music =
        AddSettingRow(*card, "Music", "Sprites/Icons/music", "Music", -480, configurationData);

    Object* footer = Place(*card, "Footer", {720, 80}, {0, 90}, {0.5f, 0});
    BuildLabel(
        *footer, "Text", "Glyphfield",
        {.font = kTheme.fonts.regular, .size = 40, .color = {0.176f, 0.188f, 0.278f, 0.6f}, .wrap = false});

    SettingsDialog::Refs refs;
    refs.canvas = dialogCanvas;
    refs.gameObjectStack = &stack;
    refs.tutorialBlur = blur;
    refs.soundEffectsToggle = sound;
    refs.musicToggle = music;
    refs.configurationData = &configurationData;
    auto* dialog = card->AddComponent<SettingsDialog>(refs);
    parts.dialog = dialog;
    // The dialog is passed as the owner of both press handlers, which ties them to the life of the
    // pointer they capture. No Connection is kept here, hence the Release.
    parts.settingsButton->onClick.Add(*dialog, [dialog] { dialog->Show(); }).Release();
    closeButton->onClick.Add(*dialog, [dialog] { dialog->Hide(); }).Release();
    canvasObject->AddComponent<BackAction>([dialog] { dialog->Hide(); });
    // Both the card and its canvas object go inactive, and only after the last component has been
    // added to them.
    card->SetActive(false);
    canvasObject->SetActive(false);

    // The music plays on an object of the scene's root canvas, so closing a screen never stops it.
    Object* musicObject = canvas.CreateChild("Music");
    auto* source = musicObject->AddComponent<AudioSource>();
    // The clip and the looping are set before the source is handed to Music, so it receives a
    // source that is ready to play.
    source->SetClip(AudioLibrary::Of(canvas.GetEngine()).Load(kMusicClip));
    source->SetLoop(true);
    parts.music = musicObject->AddComponent<Music>(Music::Refs{dialog, source});
    return parts;
}

}  // namespace gf
