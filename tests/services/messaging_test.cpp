/*
 * Drives the messaging controller and the notification permission dialog through an engine stepped
 * frame by frame, and checks callbacks, log lines and stored state at chosen moments. The test
 * plays both outside parties: it raises the push service's events and answers the local service's
 * permission prompt. The dialog's fixture extends the messaging one and starts with the remote
 * values ready, while the messaging fixture holds them back. The schedule test at the end needs no
 * engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "config/remote_config.h"
#include "content/configuration_data.h"
#include "content/settings_player_profile.h"
#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/game.h"
#include "local_services/local_notification_permission_service.h"
#include "platform/push_messaging_service.h"
#include "services/messaging_controller.h"
#include "services/notifications_dialog.h"
#include "services/notifications_dialog_builder.h"
#include "support/engine_fixture.h"
#include "ui/game_object_stack_controller.h"

namespace gf {
namespace {

using Status = NotificationPermissionStatus;

// Push messaging as the backend hands it over; the test raises its events.
class FakePushMessagingService final : public IPushMessagingService {};

class MessagingTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Made before the controller and left not ready, so a test can watch the wait; the dialog
        // fixture marks it ready itself.
        remote = std::make_shared<RemoteConfig>();
        push = &static_cast<FakePushMessagingService&>(
            engine->AddSystemAs<IPushMessagingService>(std::make_unique<FakePushMessagingService>()));
        permission = &static_cast<LocalNotificationPermissionService&>(
            engine->AddSystemAs<INotificationPermissionService>(
                std::make_unique<LocalNotificationPermissionService>(
                    *engine, dir.Path() / "notification_permission.json")));
        messaging = engine->PersistentScene().CreateObject("Messaging")->AddComponent<MessagingController>();
        Step();
    }

    // Derived members go before the base's engine, so the folder is removed and the log capture
    // ends while the engine still exists.
    test::TempDir dir;
    LogCapture log;
    std::shared_ptr<RemoteConfig> remote;
    FakePushMessagingService* push = nullptr;
    LocalNotificationPermissionService* permission = nullptr;
    MessagingController* messaging = nullptr;
};

TEST_F(MessagingTest, ConnectsOnceTheRemoteValuesAreReadyAndKeepsTheTokenOutOfTheLog) {
    Step(5);
    EXPECT_FALSE(messaging->IsConnected());
    // No listener yet: a token raised now would reach nobody, as the controller subscribes only
    // after the values are ready.
    EXPECT_TRUE(push->TokenReceived.Empty());
    remote->SetReady();
    Step(2);
    ASSERT_TRUE(messaging->IsConnected());
    push->TokenReceived.Raise("secret-token-1234");
    push->MessageReceived.Raise(PushMessage{"news-sender", "Hello", "Body", {}});
    EXPECT_FALSE(log.Contains("secret-token-1234"));
    EXPECT_TRUE(log.Contains("registration token"));
    EXPECT_TRUE(log.Contains("Received a new message from: news-sender"));
}

TEST_F(MessagingTest, ThePromptIsWantedOnlyWhileTheSystemWouldStillAsk) {
    // One denial still leaves room for another prompt, so Denied counts as wanted, unlike
    // DeniedDontAskAgain.
    const std::pair<Status, bool> cases[] = {
        {Status::NotRequested, true},        {Status::Denied, true},
        {Status::RequestPending, true},      {Status::Allowed, false},
        {Status::DeniedDontAskAgain, false}, {Status::NotificationsBlockedForApp, false},
    };
    for (auto [status, wanted] : cases) {
        permission->SetStatus(status);
        EXPECT_EQ(messaging->ShouldPromptForPermission(), wanted) << ToString(status);
    }
}

// A phone's rules, kept in the data folder: the second denial is for good, and a later run (a new
// service on the same file) honours it without a prompt.
TEST_F(MessagingTest, ASecondDenialIsForGoodAndIsHonouredInTheNextRun) {
    int completed = 0;
    messaging->RequestPermission([&] { ++completed; });
    Step(3);
    ASSERT_NE(permission->Prompt(), nullptr);
    EXPECT_EQ(completed, 0) << "waits for the answer";
    permission->Answer(false);
    Step(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(permission->PermissionStatus(), Status::Denied);
    EXPECT_TRUE(messaging->ShouldPromptForPermission());

    messaging->RequestPermission([&] { ++completed; });
    Step();
    permission->Answer(false);
    Step(2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(permission->PermissionStatus(), Status::DeniedDontAskAgain);

    // Built while the first service is still alive, so the final denial must already be in the
    // file and cannot depend on a write at shutdown.
    LocalNotificationPermissionService nextRun(*engine, dir.Path() / "notification_permission.json");
    EXPECT_EQ(nextRun.PermissionStatus(), Status::DeniedDontAskAgain);
    auto request = nextRun.RequestPermission();
    EXPECT_EQ(request->status, Status::DeniedDontAskAgain) << "answered at once";
    EXPECT_EQ(nextRun.Prompt(), nullptr);
}

TEST_F(MessagingTest, AStoredStatusThatCannotBeReadCountsAsNotRequested) {
    for (const char* text : {"{\"status\": \"maybe\"}", "[1, 2]", "{\"status\": \"pending\"}"}) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the service reads it, and each round replaces the last one's text.
        std::ofstream(dir.Path() / "stored.json") << text;
        LocalNotificationPermissionService service(*engine, dir.Path() / "stored.json");
        EXPECT_EQ(service.PermissionStatus(), Status::NotRequested) << text;
    }
    EXPECT_TRUE(log.Contains("holds no known status"));
}

class NotificationsDialogTest : public MessagingTest {
protected:
    void SetUp() override {
        MessagingTest::SetUp();
        remote->SetReady();
        config = ConfigurationData::Load(engine->GetResources());
        Object* root = scene().CreateObject("Canvas");
        stack = root->CreateChild("Stack")->AddComponent<GameObjectStackController>();
        parts = BuildNotificationsDialog(*root, *stack, *config);
        dialog = parts.dialog;
        Step();
    }
    // Loads a fresh profile from the engine's store, so the answer is what the dialog saved and
    // not what it holds in memory.
    bool SettingsWantRequests() {
        SettingsPlayerProfile settings(engine->Store());
        settings.Load();
        return settings.notificationsRequests;
    }
    Toggle* DontAskAgain() { return dialog->GetRefs().toggle; }
    // Open means scaled up to nearly 1; the margin absorbs rounding at the end of the animation. A
    // missing panel counts as not shown.
    bool PanelShown() {
        Object* card = dialog->GetObject().Find("NotificationsDialog");
        return card && card->Rect().LocalScale().x > 0.999f;
    }

    std::shared_ptr<const ConfigurationData> config;
    GameObjectStackController* stack = nullptr;
    NotificationsDialogParts parts;
    NotificationsDialog* dialog = nullptr;
};

TEST_F(NotificationsDialogTest, OpensBlurThenPanelAndClosesPanelThenBlurBeforeItsHiddenAction) {
    int shown = 0, hidden = 0;
    dialog->Show([&] { ++shown; }, [&] { ++hidden; });
    EXPECT_EQ(stack->Count(), 1u);
    // Six frames at 1/60 s, too few for the blur to finish; the 36 that follow cover the rest of
    // the blur and the panel.
    StepSeconds(0.1);
    EXPECT_EQ(shown, 0) << "the panel waits for the blur";
    StepSeconds(0.6);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(PanelShown());

    dialog->Hide();
    StepSeconds(0.1);
    EXPECT_EQ(hidden, 0);
    StepSeconds(0.6);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(stack->Count(), 0u);
    EXPECT_FALSE(dialog->GetObject().ActiveSelf());
    auto lines = log.Lines();
    auto at = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at("Dialog hidden"), at("Blur Hidden"));
    // A missing line gets the index lines.size(), so this check proves both were logged: the first
    // index is below the second, and the second below the size.
    EXPECT_LT(at("Blur Hidden"), static_cast<long>(lines.size()));
}

TEST_F(NotificationsDialogTest, DecliningStoresTheOppositeOfDontAskAgainAndEachShowStartsWithItOff) {
    struct Case {
        bool toggleOn;
        bool stored;
    };
    // The round with the toggle on comes first, so the second Show would reveal a leftover state,
    // and the stored flag has to change from false to true.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        dialog->Show();
        EXPECT_FALSE(DontAskAgain()->IsOn());
        StepSeconds(0.7);
        DontAskAgain()->SetIsOn(c.toggleOn);
        dialog->OnNoButtonClicked();
        StepSeconds(0.7);
        EXPECT_EQ(SettingsWantRequests(), c.stored) << "toggle " << c.toggleOn;
        EXPECT_EQ(stack->Count(), 0u);
    }
}

TEST_F(NotificationsDialogTest, AcceptingClosesOnlyOnceTheSystemPromptIsAnsweredAndKeepsTheFlag) {
    int hidden = 0;
    dialog->Show(nullptr, [&] { ++hidden; });
    StepSeconds(0.7);
    dialog->OnYesButtonClicked();
    // Longer than the 0.7 s a close needs elsewhere, so a dialog still open here is waiting for
    // the answer and not merely animating.
    StepSeconds(1.0);
    ASSERT_NE(permission->Prompt(), nullptr);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(hidden, 0);
    permission->Answer(true);
    StepSeconds(1.0);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(SettingsWantRequests());
    EXPECT_FALSE(dialog->ShouldPromptForPermission()) << "allowed: never asked again";
}

TEST_F(NotificationsDialogTest, TheBackKeyDeclinesAndASecondCloseDoesNotPopAnotherScreen) {
    Object* below = scene().CreateObject("Below");
    stack->Push(*below, true);
    dialog->Show();
    StepSeconds(0.7);
    EXPECT_TRUE(ApplicationLifecycle::Of(*engine).PressBack());
    // Called with no frame in between, while the back key's close is under way. The stack held two
    // screens; a second pop would leave 0 instead of 1.
    dialog->Hide();
    StepSeconds(0.7);
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_EQ(stack->Top(), below);
    EXPECT_FALSE(ApplicationLifecycle::Of(*engine).PressBack())
        << "a screen without a back action ignores it";
}

TEST(NotificationScheduleTest, FirstAtTheInitialIndexThenEveryFrequencyLevels) {
    auto offered = [](int initial, int frequency, int last) {
        std::vector<int> out;
        for (int c = 0; c <= last; ++c)
            if (Game::NotificationDue(c, initial, frequency)) out.push_back(c);
        return out;
    };
    // After the first offer, the expected values are those where the index plus 1 minus the
    // initial one is a multiple of the frequency: 29 + 1 - 15 = 15, 44 + 1 - 15 = 30. The first
    // gap is therefore one short, 5 to 7 for a frequency of 3.
    EXPECT_EQ(offered(15, 15, 60), (std::vector<int>{15, 29, 44, 59}));
    EXPECT_EQ(offered(5, 3, 14), (std::vector<int>{5, 7, 10, 13}));
}

}  // namespace
}  // namespace gf
