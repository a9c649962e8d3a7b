/*
 * Tests the update decision, the progress rounding and the settings parser as direct calls, and
 * the controller end to end against a local store service that reads update.json from a temporary
 * folder. The fixture registers that service first; a test then writes the file, starts the
 * controller and advances time with StepSeconds, so the order of these steps decides what it sees.
 * Callbacks gather progress, endings and restarts in the fixture. Tests that start several
 * controllers in a loop destroy each one before the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/scene_dump.h"
#include "config/remote_config.h"
#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/screen.h"
#include "local_services/local_app_update_service.h"
#include "services/in_app_update_controller.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using Decision = InAppUpdateController::Decision;

// Priorities 2 and 3 take the flexible path, which needs at least the configured days: 5 days
// against 5 pass, 4 do not. Priorities 4 and 5 take the immediate path. Neither path falls back to
// the other: priority 5 with 30 days is skipped when immediate is not allowed, though flexible is
// allowed and the days suffice.
TEST(InAppUpdateDecisionTest, PriorityStalenessAndAllowedTypesPickTheUpdate) {
    struct Case {
        int priority;
        std::optional<int> staleness;
        int flexibleDays;
        bool flexible, immediate;
        Decision expected;
    };
    const Case cases[] = {
        {3, 5, 5, true, true, Decision::Flexible},   // stale exactly long enough
        {3, 4, 5, true, true, Decision::Skip},       // one day short: never immediate
        {3, 9, 5, false, true, Decision::Skip},      // flexible not allowed
        {4, 0, 5, true, true, Decision::Immediate},  // high priority, whatever the staleness
        {5, std::nullopt, 5, true, true, Decision::Immediate},
        {5, 30, 5, true, false, Decision::Skip},               // immediate not allowed
        {2, std::nullopt, 0, true, true, Decision::Flexible},  // absent staleness is 0 days
        {2, std::nullopt, 1, true, true, Decision::Skip},
    };
    for (const Case& c : cases) {
        AppUpdateInfo info;
        info.availability = UpdateAvailability::UpdateAvailable;
        info.updatePriority = c.priority;
        info.clientVersionStalenessDays = c.staleness;
        info.flexibleAllowed = c.flexible;
        info.immediateAllowed = c.immediate;
        // An absent staleness is printed as -1 so that a failure message does not show it as a
        // real 0 days.
        EXPECT_EQ(InAppUpdateController::Decide(info, c.flexibleDays), c.expected)
            << "priority " << c.priority << ", staleness " << c.staleness.value_or(-1) << ", days "
            << c.flexibleDays;
    }
}

// 0.125f times 100 is exactly 12.5 and goes to the even 12, where rounding half up would give 13.
// 0.145f lies just under 0.145, but its product rounds to exactly 14.5 in single precision and so
// goes to 14. 0.999f gives 99.9 and therefore 100, so 100 percent can be reported before the
// download is complete.
TEST(InAppUpdateDecisionTest, ProgressIsRoundedHalfToEvenFromTheSinglePrecisionProduct) {
    const std::pair<float, int> cases[] = {{0.125f, 12}, {0.145f, 14},  {0.5f, 50}, {0.135f, 14},
                                           {0.0f, 0},    {0.999f, 100}, {1.0f, 100}};
    for (auto [progress, percent] : cases)
        EXPECT_EQ(InAppUpdateController::ProgressPercent(progress), percent) << progress;
}

// The controller against the local store, driven by update.json in a temporary data folder.
class InAppUpdateTest : public test::EngineTest {
protected:
    void SetUp() override {
        remote = std::make_shared<RemoteConfig>();
        remote->SetReady();
        LocalAppUpdateService::Settings settings{dir.Path() / "update.json", 0.5};
        // The engine takes ownership and knows the service by its interface. The cast back to the
        // local type gives the tests its extra controls, such as pressing the button on the store
        // page.
        store = &static_cast<LocalAppUpdateService&>(engine->AddSystemAs<IAppUpdateService>(
            std::make_unique<LocalAppUpdateService>(*engine, settings)));
        // A restart is only counted, so the test runs on and can tell one install from none or
        // several.
        store->SetRestartAction([this] { ++restarts; });
    }
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before a controller can read it. An earlier file is overwritten.
    void WriteUpdate(const std::string& json) { std::ofstream(dir.Path() / "update.json") << json; }
    // Subscribes before the test steps another frame, so that reports from later frames are
    // caught. Each call replaces the controller pointer and both connections but leaves the
    // recorded values alone; a test that counts endings per round has to clear them itself.
    void StartController() {
        controller =
            engine->PersistentScene().CreateObject("InAppUpdate")->AddComponent<InAppUpdateController>();
        progress = controller->UpdateProgress.Add([this](int p) { reported.push_back(p); });
        ended = controller->UpdateEnded.Add([this](AppUpdateStatus s) { endings.push_back(s); });
    }
    // Compares whole lines, which keeps "[In-App Update] Flexible" apart from "[In-App Update]
    // FlexibleupdateDays = 5"; a search for part of a line would take the second for the first.
    bool Logged(const std::string& line) const {
        for (const auto& l : log.Lines())
            if (l == line) return true;
        return false;
    }

    test::TempDir dir;
    LogCapture log;
    std::shared_ptr<RemoteConfig> remote;
    // Both pointers are borrowed: the engine owns the service and a scene object owns the
    // controller. After that object is destroyed, controller must not be used until
    // StartController sets it again.
    LocalAppUpdateService* store = nullptr;
    InAppUpdateController* controller = nullptr;
    std::vector<int> reported;
    std::vector<AppUpdateStatus> endings;
    Connection progress, ended;
    int restarts = 0;
};

TEST_F(InAppUpdateTest, FlexibleUpdateReportsRisingProgressEndsOnceAndInstallsOnTheButton) {
    // Priority 2 with 6 days, against the limit of 5 that the log lines below confirm, selects the
    // flexible path.
    WriteUpdate(R"({"availability": "available", "stalenessDays": 6, "priority": 2, "downloadSeconds": 1})");
    StartController();
    StepSeconds(0.5);
    ASSERT_TRUE(controller->IsUpdateInProgress());
    StepSeconds(1.0);
    ASSERT_EQ(endings, (std::vector<AppUpdateStatus>{AppUpdateStatus::Downloaded}));
    EXPECT_TRUE(controller->IsUpdateReady());
    EXPECT_FALSE(controller->IsUpdateInProgress());
    ASSERT_GT(reported.size(), 10u);
    // Equal neighbours count as sorted, so a repeated percentage passes and only a falling one
    // fails.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_LE(reported.back(), 100);
    std::size_t seen = reported.size();
    StepSeconds(1.0);
    EXPECT_EQ(reported.size(), seen) << "no progress once the request is done";
    EXPECT_EQ(restarts, 0) << "the install waits for the player";

    controller->SetUserClickedUpdateButton(true);
    StepSeconds(1.0);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "update.installed.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "update.json"))
        << "the installed version is the new one";
    EXPECT_EQ(endings.size(), 1u);
    for (const char* line :
         {"[In-App Update] GetAppUpdateInfo...", "[In-App Update] Update available",
          "Waiting for remote config...", "[In-App Update] FlexibleupdateDays = 5",
          "[In-App Update] Flexible", "[In-App Update] StartUpdate operation finished with status Downloaded",
          "[In-App Update] Complete update error NoError"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(InAppUpdateTest, FailedOrCanceledDownloadEndsOnceAndNeverInstalls) {
    for (const char* status : {"failed", "canceled"}) {
        SCOPED_TRACE(status);
        // The priority is left out and takes its default of 2, so 9 days of staleness start a
        // flexible download that then ends with the given status.
        WriteUpdate(
            std::string(R"({"availability": "available", "stalenessDays": 9, "downloadSeconds": 0.2, )") +
            "\"finalStatus\": \"" + status + "\"}");
        endings.clear();
        StartController();
        StepSeconds(1.0);
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_NE(endings[0], AppUpdateStatus::Downloaded);
        EXPECT_FALSE(controller->IsUpdateReady());
        // The click is sent although nothing is ready, to show that the button alone cannot start
        // an install.
        controller->SetUserClickedUpdateButton(true);
        StepSeconds(1.0);
        EXPECT_EQ(restarts, 0);
        // Left alive, this controller would run beside the one of the next round against the same
        // store.
        controller->GetObject().Destroy();
        Step();
    }
}

TEST_F(InAppUpdateTest, HighPriorityShowsTheStoreScreenThatOnlyUpdatingLeaves) {
    // No staleness is given because priority 5 does not depend on it.
    WriteUpdate(R"({"availability": "available", "priority": 5, "downloadSeconds": 0.5})");
    StartController();
    StepSeconds(0.5);
    ASSERT_TRUE(Logged("[In-App Update] Immediate"));
    ASSERT_NE(store->StoreScreen(), nullptr);
    EXPECT_TRUE(ApplicationLifecycle::Of(*engine).PressBack()) << "the back key does not leave the store";
    StepSeconds(2.0);
    EXPECT_NE(store->StoreScreen(), nullptr) << "waits for the player";
    EXPECT_TRUE(reported.empty());

    store->PressUpdateOnStoreScreen();
    StepSeconds(2.0);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(store->StoreScreen(), nullptr);
    // The leading A belongs to the expected text: Logged compares the whole line, so the test
    // fails if either side changes alone.
    EXPECT_TRUE(Logged("A[In-App Update] Start immediate update error NoError"));
}

// The store's page read back from the scene dump at every window shape, offered and then
// downloading: every part inside the window and clear of every other, the body readable.
TEST_F(InAppUpdateTest, TheStorePageIsWholeAndClearAtEveryWindowShape) {
    using Json = nlohmann::json;
    struct Box {
        std::string name;
        float left, bottom, right, top;
    };
    // Takes the smallest and largest coordinates of the four corners, so the result does not
    // depend on their order, and a rotated part gets the upright box around it.
    auto boxOf = [](const Json& object) {
        const Json& c = object["corners"];
        float xs[4], ys[4];
        for (int i = 0; i < 4; ++i) xs[i] = c[i][0].get<float>(), ys[i] = c[i][1].get<float>();
        return Box{object["name"].get<std::string>(), *std::min_element(xs, xs + 4),
                   *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
    };
    // The nine shapes take 0.1 seconds each, about 0.9 seconds in all, so a 30 second download is
    // still running when the last one is measured.
    WriteUpdate(R"({"availability": "available", "priority": 5, "downloadSeconds": 30})");
    StartController();
    StepSeconds(0.5);
    ASSERT_NE(store->StoreScreen(), nullptr);
    // The offered page has to come first, since the press that starts the download is not undone.
    // It is made once, before the shapes are gone through again.
    for (bool downloading : {false, true}) {
        if (downloading) store->PressUpdateOnStoreScreen();
        for (Vec2 shape : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{720, 1280}, Vec2{1280, 720},
                           Vec2{1920, 1080}, Vec2{800, 600}, Vec2{600, 800}, Vec2{1000, 1000}}) {
            SCOPED_TRACE(std::to_string(int(shape.x)) + "x" + std::to_string(int(shape.y)) +
                         (downloading ? " downloading" : " offered"));
            Screen::Of(*engine).SetSize(shape);
            // Gives the page some frames to lay itself out for the new size before it is dumped.
            StepSeconds(0.1);
            Json dump = Json::parse(app::DumpScene(*engine));
            std::vector<Box> parts;
            // Starts at 0 for each shape, so a page without a visible Body fails the size check at
            // the end instead of passing on the last shape's value.
            float bodyPixels = 0;
            std::function<void(const Json&)> collect = [&](const Json& object) {
                // An inactive object is left out with its whole subtree. This is why seven parts
                // are expected although eight names are listed: Progress and UpdateButton take
                // turns.
                if (!object["activeInHierarchy"].get<bool>()) return;
                static const std::vector<std::string> kParts = {"AppIcon", "AppName",  "Headline",     "Body",
                                                                "Status",  "Progress", "UpdateButton", "QuitButton"};
                std::string name = object["name"].get<std::string>();
                if (std::find(kParts.begin(), kParts.end(), name) != kParts.end()) parts.push_back(boxOf(object));
                // The text is read from the first child of Body, not from Body itself, so this
                // line depends on the order of the page's children.
                if (name == "Body") bodyPixels = object["children"][0]["text"]["pixelFontSize"].get<float>();
                for (const Json& child : object["children"]) collect(child);
            };
            for (const Json& scene : dump["scenes"])
                for (const Json& object : scene["objects"])
                    if (object["name"] == "StoreUpdateScreen") collect(object);
            // Offered: the Update button; downloading: the bar in its place.
            EXPECT_EQ(parts.size(), 7u);
            for (const Box& b : parts) {
                EXPECT_GE(b.left, -0.5f) << b.name;
                EXPECT_GE(b.bottom, -0.5f) << b.name;
                EXPECT_LE(b.right, shape.x + 0.5f) << b.name;
                EXPECT_LE(b.top, shape.y + 0.5f) << b.name;
            }
            for (std::size_t i = 0; i < parts.size(); ++i)
                for (std::size_t j = i + 1; j < parts.size(); ++j) {
                    const Box &a = parts[i], &b = parts[j];
                    // Half a pixel of intrusion is tolerated for rounding: with a.right at 100.4
                    // and b.left at 100, b.left is not below 99.9, so the two count as clear.
                    bool overlap = a.left < b.right - 0.5f && b.left < a.right - 0.5f &&
                                   a.bottom < b.top - 0.5f && b.bottom < a.top - 0.5f;
                    EXPECT_FALSE(overlap) << a.name << " overlaps " << b.name;
                }
            EXPECT_GE(bodyPixels, 20.0f);
        }
    }
}

TEST_F(InAppUpdateTest, NoFileABrokenFileOrAnInfoErrorOffersNothing) {
    struct Case {
        const char* file;  // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, nullptr},
        {"{ not json", "is not a JSON object; no update is offered"},
        {R"({"availability": "available", "infoError": 6})",
         "[In-App Update] Get info error ErrorUpdateNotAllowed"},
        {R"({"availability": "none"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Removing a file that does not exist is no error, so the first round passes here too.
        // Without this, the round that needs no file could find an older one.
        std::filesystem::remove(dir.Path() / "update.json");
        if (c.file) WriteUpdate(c.file);
        // Keeps a message of one round from satisfying the check of the next.
        log.Clear();
        StartController();
        StepSeconds(1.0);
        // In the infoError case the file does say available, so the error has to stop the check
        // before this line is logged.
        EXPECT_FALSE(log.Contains("Update available"));
        EXPECT_TRUE(reported.empty());
        EXPECT_TRUE(endings.empty());
        EXPECT_EQ(store->StoreScreen(), nullptr);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        controller->GetObject().Destroy();
        Step();
    }
}

TEST_F(InAppUpdateTest, WaitsForTheRemoteValuesBeforeDeciding) {
    // Replaces the ready config from SetUp before the controller starts, so that the wait can be
    // observed.
    remote = std::make_shared<RemoteConfig>();  // not ready
    remote->SetFlexibleUpdateDays(10);
    WriteUpdate(R"({"availability": "available", "stalenessDays": 6, "priority": 2})");
    StartController();
    StepSeconds(1.0);
    EXPECT_TRUE(Logged("Waiting for remote config..."));
    // The limit must not be read early: a controller that decided before SetReady would log this
    // line already.
    EXPECT_FALSE(log.Contains("FlexibleupdateDays"));
    remote->SetReady();
    StepSeconds(0.2);
    EXPECT_TRUE(Logged("[In-App Update] FlexibleupdateDays = 10"));
    EXPECT_TRUE(Logged("[In-App Update] Skipping")) << "6 days stale is not 10";
}

// A pause before the start-up check has decided (it waits for the remote values, or for the store's
// answer) leaves the decision to the resume check: the flexible update is still offered, once.
TEST_F(InAppUpdateTest, APauseBeforeTheDecisionLeavesItToTheResumeCheck) {
    // At 1.0 seconds the check is already waiting for the remote values, as the test above shows;
    // 0.1 seconds catches it at an earlier point.
    for (double pauseAt : {0.1, 1.0}) {
        SCOPED_TRACE(pauseAt);
        remote = std::make_shared<RemoteConfig>();  // not ready
        WriteUpdate(R"({"availability": "available", "stalenessDays": 6, "priority": 2, "downloadSeconds": 0.5})");
        endings.clear();
        log.Clear();
        StartController();
        StepSeconds(pauseAt);
        auto& lifecycle = ApplicationLifecycle::Of(*engine);
        lifecycle.SetPaused(true);
        // The values arrive during the pause, so the start-up check would be free to go on here if
        // the pause had not stopped it.
        remote->SetReady();
        StepSeconds(0.5);
        EXPECT_FALSE(log.Contains("[In-App Update] Flexible")) << "nothing is started while paused";
        lifecycle.SetPaused(false);
        StepSeconds(2.0);
        // Comparing the whole list also fails when both the start-up check and the resume check
        // finish an update.
        EXPECT_EQ(endings, (std::vector<AppUpdateStatus>{AppUpdateStatus::Downloaded}));
        EXPECT_TRUE(controller->IsUpdateReady());
        controller->SetUserClickedUpdateButton(true);
        StepSeconds(1.0);
        EXPECT_EQ(restarts, 1);
        restarts = 0;
        // The install leaves this file behind. It is removed, and the restart count reset, so that
        // the second round starts as the first did.
        std::filesystem::remove(dir.Path() / "update.installed.json");
        controller->GetObject().Destroy();
        Step();
    }
}

// Pausing stops the check that follows the download; the resume check picks it up again, so the
// bar still fills, ends once and installs.
TEST_F(InAppUpdateTest, APauseDuringTheDownloadDoesNotStrandTheUpdate) {
    WriteUpdate(R"({"availability": "available", "stalenessDays": 6, "priority": 2, "downloadSeconds": 1})");
    StartController();
    StepSeconds(0.4);
    auto& lifecycle = ApplicationLifecycle::Of(*engine);
    lifecycle.SetPaused(true);
    // Taken right after the pause and used twice: the count must stand still while paused and must
    // have grown after the resume.
    std::size_t seen = reported.size();
    StepSeconds(0.3);
    EXPECT_EQ(reported.size(), seen) << "nothing is reported while paused";
    lifecycle.SetPaused(false);
    StepSeconds(1.5);
    ASSERT_EQ(endings, (std::vector<AppUpdateStatus>{AppUpdateStatus::Downloaded}));
    EXPECT_GT(reported.size(), seen);

    // Paused again while the button waits: the resume check waits for it in turn.
    lifecycle.SetPaused(true);
    // No frame runs between the two calls, so even a pause this short must leave the wait for the
    // button intact.
    lifecycle.SetPaused(false);
    StepSeconds(0.2);
    controller->SetUserClickedUpdateButton(true);
    StepSeconds(1.0);
    EXPECT_EQ(restarts, 1);
    // The resume check meets a finished download here and must not announce its end a second time.
    EXPECT_EQ(endings.size(), 1u);
}

// The values are wrong in different ways: unknown words, numbers out of range, a string for a
// boolean and a fraction for a whole number. One bad member does not reject the file; Parse still
// returns settings.
TEST(LocalUpdateSettingsTest, MembersOfTheWrongKindKeepTheirDefaultsAndAreNamed) {
    LogCapture log;
    auto s = LocalUpdateSettings::Parse(
        R"({"availability": "soon", "stalenessDays": -3, "priority": 9, "flexibleAllowed": "yes",
            "downloadSeconds": -1, "finalStatus": "done", "infoError": 2.5})",
        "update.json");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->availability, UpdateAvailability::UpdateNotAvailable);
    EXPECT_FALSE(s->stalenessDays.has_value());
    EXPECT_EQ(s->priority, 2);
    EXPECT_TRUE(s->flexibleAllowed);
    EXPECT_EQ(s->downloadSeconds, 5);
    EXPECT_EQ(s->finalStatus, AppUpdateStatus::Downloaded);
    EXPECT_EQ(s->infoError, 0);
    // The key is searched with its quotation marks, so the log has to name the member itself and
    // not just use the word in a sentence.
    for (const char* key : {"availability", "stalenessDays", "priority", "flexibleAllowed", "downloadSeconds",
                            "finalStatus", "infoError"})
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
}

}  // namespace
}  // namespace gf
