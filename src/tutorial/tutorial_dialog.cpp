#include "tutorial/tutorial_dialog.h"

#include <utility>

#include "content/configuration_data.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"
#include "ui/keep_inside_parent.h"
#include "ui/rounded_image.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr float kShakeDuration = 0.5f;
constexpr Vec3 kShakeStrength{0, 0, 8};
constexpr float kPunchDuration = 0.35f;
constexpr Vec3 kPunch{0.2f, 0.2f, 0.2f};
constexpr int kVibrato = 10;
constexpr float kTextSideInset = 36;
constexpr float kTitleGap = 0.45f;  // in ems of the body text

// Keeps an exception inside, so that FinishHide still clears _runningHidden and pops the stack. If
// it escaped, the flag would stay set and the next Show would wait for a pop that had been
// skipped.
void RunSafely(const std::function<void()>& action, const char* what) {
    if (!action) return;
    try {
        action();
    } catch (...) {
        LogError(std::string("TutorialDialog: ") + what +
                 " failed: " + DescribeException(std::current_exception()));
    }
}

}  // namespace

std::string TutorialDialog::ComposeText(const std::string& titleText, const std::string& text) {
    if (titleText.empty()) return text;
    return "<size=80><b>" + titleText + "</b></size>\n" + text;
}

void TutorialDialog::Show(const std::string& titleText, const std::string& text, Vec2 position, Vec2 size,
                          const std::string& buttonText, std::function<void()> shown,
                          std::function<void()> hidden, bool push) {
    // A Show while the previous close is still animating finishes that close first, so its pop
    // lands on its own push.
    if (!_runningHidden && _hideTween.IsActive()) _hideTween.Kill(true);
    // The loop of an earlier Show must not shake the card while it scales in; the new loop starts
    // when that is done.
    _sequence.Kill();
    _sequence.Reset();

    bool hasButton = !buttonText.empty();
    if (push) {
        // Without a canvas the card's own object is the screen; FinishHide makes the same choice
        // for a delayed push.
        Object& screen = _refs.canvas ? _refs.canvas->GetObject() : GetObject();
        if (_runningHidden) {
            // The closing dialog pops right after its hidden action; push once that pop is done.
            _pendingPush = true;
            _pendingModal = hasButton;
        } else if (_refs.gameObjectStack) {
            _refs.gameObjectStack->Push(screen, hasButton);
        }
        // Also set when the push is only pending: FinishHide copied the old flag before the hidden
        // action, so this value belongs to the new Show. A Show without push leaves the flag
        // alone, and a dialog already on the stack is still popped when it closes.
        _pushed = _refs.gameObjectStack != nullptr;
    }

    GetObject().SetActive(true);
    RectTransform& rect = Rect();
    rect.SetLocalPosition({position.x, position.y, 0});
    rect.SetLocalScale(0.0f);
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, size.y);

    if (_refs.text) {
        _refs.text->SetText(ComposeText(titleText, text));
        // Without a button the text takes the whole card.
        RectTransform& textRect = _refs.text->Rect();
        float bottom = hasButton ? _refs.textBottomWithButton : _refs.textBottomWithoutButton;
        // Only the bottom edge moves, by default to 196 above the card's edge with a button and 40
        // without; the left inset is kept.
        textRect.SetOffsetMin({textRect.OffsetMin().x, bottom});
    }
    if (hasButton && _refs.buttonText) _refs.buttonText->SetText(buttonText);
    if (_refs.button) _refs.button->GetObject().SetActive(hasButton);

    // If the dialog is still open from an earlier Show, that Show's hidden action is replaced here
    // and does not run.
    _hidden = std::move(hidden);
    _isShown = true;

    Ref<TutorialDialog> self(this);
    // Two Shows in quick succession leave two scale-ins with, say, generations 1 and 2. Only the
    // one holding 2 matches _showGeneration when it completes, so a single loop starts.
    int generation = ++_showGeneration;
    Tweens::Scale(rect, 1.0f, kScaleDuration)
        ->OnComplete([self, hasButton, generation, shown = std::move(shown)] {
            // The scale-in of an earlier Show, or of one already closing, must not start a second loop.
            TutorialDialog* dialog = self.Get();
            if (dialog && dialog->_isShown && dialog->_showGeneration == generation)
                dialog->StartAttentionLoop(hasButton);
            // Outside the check above, so it runs when this scale-in completes even if Hide or a
            // newer Show came in between.
            if (shown) shown();
        });
}

// With a button, the button shakes and its label swells; without one, the whole card shakes and
// the body text swells. FinishHide resets these same four transforms, so a new target here needs a
// reset there.
void TutorialDialog::StartAttentionLoop(bool hasButton) {
    _sequence.Kill();
    Object& target = hasButton && _refs.button ? _refs.button->GetObject() : GetObject();
    Text* label = hasButton ? _refs.buttonText : _refs.text;
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Insert(kAttentionDelay, Tweens::ShakeRotation(target.Rect(), kShakeDuration, kShakeStrength,
                                                            kVibrato, 90.0f, true));
    if (label)
        sequence->Insert(kAttentionDelay,
                         Tweens::PunchScale(label->Rect(), kPunch, kPunchDuration, kVibrato, 1.0f));
    // The shake outlasts the punch and sets the period: 5 s of delay plus 0.5 s make 5.5 s. It
    // repeats until the sequence is killed.
    sequence->SetLoops(-1);
    _sequence = sequence;
}

void TutorialDialog::Hide() {
    if (!_isShown) return;
    // Cleared before the scale-out starts, so a second press during it returns early and a
    // scale-in ending meanwhile starts no loop.
    _isShown = false;
    if (_refs.configurationData) {
        const std::string& clip = _refs.configurationData->sound.buttonPress;
        if (_refs.playSound)
            _refs.playSound(clip);
        else
            Audio::PlaySound(GetEngine(), clip);
    }
    Ref<TutorialDialog> self(this);
    // Kept so that Show can find a close in progress and finish it at once.
    _hideTween = Tweens::Scale(Rect(), 0.0f, kScaleDuration);
    _hideTween->OnComplete([self] {
        if (TutorialDialog* dialog = self.Get()) dialog->FinishHide();
    });
}

void TutorialDialog::FinishHide() {
    _hideTween.Reset();
    _sequence.Kill();
    _sequence.Reset();
    if (_refs.button) _refs.button->Rect().SetLocalEulerAngles({0, 0, 0});
    Rect().SetLocalEulerAngles({0, 0, 0});
    if (_refs.text) _refs.text->Rect().SetLocalScale(1.0f);
    if (_refs.buttonText) _refs.buttonText->Rect().SetLocalScale(1.0f);
    GetObject().SetActive(false);

    std::function<void()> hidden = std::move(_hidden);
    _hidden = nullptr;
    bool pushed = _pushed;
    _pushed = false;
    _runningHidden = true;
    RunSafely(hidden, "hidden action");
    _runningHidden = false;

    Object& screen = _refs.canvas ? _refs.canvas->GetObject() : GetObject();
    if (pushed && _refs.gameObjectStack) _refs.gameObjectStack->Pop(screen);
    if (_pendingPush) {
        _pendingPush = false;
        if (_refs.gameObjectStack) _refs.gameObjectStack->Push(screen, _pendingModal);
    }
}

TutorialDialogParts BuildTutorialDialog(Object& parent, GameObjectStackController& stack,
                                        const ConfigurationData& configurationData, Color buttonColor,
                                        std::function<void(const std::string& clip)> playSound) {
    TutorialDialogParts parts;
    // Steps place the card from the middle of the safe area, as the play screen is laid out.
    DialogFrameParts frame = BuildDialogFrame(parent, "TutorialDialogCanvas", "TutorialDialog",
                                              {.catchPresses = true, .safeArea = true});
    parts.canvasObject = frame.canvasObject;
    parts.card = frame.panel.image;
    Object* card = frame.panelObject;
    auto* canvas = frame.canvas;
    // The frame is built inactive; the dialog's own parts are built awake, as the dialog expects.
    frame.canvasObject->SetActive(true);

    LabelStyle textStyle;
    textStyle.size = kTheme.type.dialogBody;
    Text* text = BuildLabel(*card, "Text", {}, textStyle);
    // The title's line runs closer to the card's sides than a dialog's body would, so the longest
    // title ("New booster: Lightning") stays on one line; its line break opens a clear gap above
    // the body.
    text->Rect().SetOffsetMin({kTextSideInset, 196});
    text->Rect().SetOffsetMax({-kTextSideInset, -40});
    text->SetParagraphSpacing(kTitleGap);

    PillButtonParts buttonParts =
        BuildPillButton(*card, "Button", kTheme.sizes.primaryButton, {}, buttonColor);
    RectTransform& buttonRect = buttonParts.object->Rect();
    buttonRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    buttonRect.SetPivot({0.5f, 0});
    buttonRect.SetAnchoredPosition({0, 44});
    Button* button = buttonParts.button;
    Text* label = buttonParts.label;
    parts.buttonImage = buttonParts.image;

    TutorialDialog::Refs refs;
    refs.canvas = canvas;
    refs.gameObjectStack = &stack;
    refs.configurationData = &configurationData;
    refs.button = button;
    refs.text = text;
    refs.buttonText = label;
    refs.playSound = std::move(playSound);
    auto* dialog = card->AddComponent<TutorialDialog>(std::move(refs));
    // Steps place the card for a portrait screen; in a wide one the same place may be off its top.
    card->AddComponent<KeepInsideParent>(kTheme.paddings.screenEdge);
    button->onClick.Add(*dialog, [dialog] { dialog->Hide(); }).Release();
    parts.dialog = dialog;

    card->SetActive(false);
    frame.canvasObject->SetActive(false);
    return parts;
}

}  // namespace gf
