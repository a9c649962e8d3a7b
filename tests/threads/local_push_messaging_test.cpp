/*
 * Checks a push service that takes its messages from files: a JSON file dropped into the inbox
 * folder reaches the listener during a frame and ends up in the done folder, or in the rejected
 * one if it is no message. The fixture's folder outlives each service started on it, which lets a
 * second service find the first one's token. Delivery needs frames, so the tests wait through
 * FramesUntil, which steps the engine and the service together until a condition holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "local_services/local_push_messaging_service.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

class LocalPushMessagingTest : public ::testing::Test {
protected:
    LocalPushMessagingTest() : engine(test::MakeTestEngine()) {}
    std::unique_ptr<LocalPushMessagingService> Start() {
        return std::make_unique<LocalPushMessagingService>(
            *engine, LocalPushMessagingService::Settings{dir.Path(), 0.02});
    }
    // Steps frames (the service delivers at the start of each) until `done` holds or time runs out.
    template <class F>
    bool FramesUntil(LocalPushMessagingService& service, F done) {
        // The condition is tested after a frame, so one frame runs even if it already holds. False
        // means five seconds went by without it, and callers assert on that.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            engine->Frame(1.0 / 60);
            service.OnFrame(FramePhase::Input, *engine);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void Drop(const std::string& name, const std::string& text) {
        // Does nothing if the folder is already there, so a file can be dropped whether or not the
        // inbox exists yet.
        fs::create_directories(dir.Path() / "inbox");
        std::ofstream(dir.Path() / "inbox" / name) << text;
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    LogCapture log;
};

TEST_F(LocalPushMessagingTest, TheTokenIsMadeOncePerDataFolderKeptPrivateAndSentToTheFirstListener) {
    std::string first;
    {
        auto service = Start();
        first = service->Token();
        EXPECT_GE(first.size(), 16u);
        std::vector<std::string> tokens;
        auto c = service->TokenReceived.Add([&](const std::string& t) { tokens.push_back(t); });
        ASSERT_TRUE(FramesUntil(*service, [&] { return !tokens.empty(); }));
        EXPECT_EQ(tokens, (std::vector<std::string>{first}));
        service->StopWorkers();
    }
    auto perms = fs::status(dir.Path() / "messaging_token").permissions();
    // Masks out the owner's bits: mode 0600 leaves nothing and passes, while 0640 leaves the
    // group's read bit and fails.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // A new service on the same folder must read the stored token back, not make another.
    auto again = Start();
    EXPECT_EQ(again->Token(), first);
    again->StopWorkers();
}

TEST_F(LocalPushMessagingTest, ADroppedMessageArrivesOnTheMainThreadAndABadFileIsMovedAside) {
    auto service = Start();
    std::vector<PushMessage> received;
    // A sender alone is enough for a message; c.json below has a notification but no sender and is
    // rejected.
    Drop("a.json", R"({"from": "early"})");
    // Messages wait for a listener, as they wait for an app that has not connected yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int i = 0; i < 5; ++i) engine->Frame(1.0 / 60);
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    auto c = service->MessageReceived.Add([&](const PushMessage& m) {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        received.push_back(m);
    });
    Drop("b.json",
         R"({"from": "news", "notification": {"title": "Hi", "body": "New puzzles"}, "data": {"n": 3}})");
    Drop("c.json", R"({"notification": {}})");
    Drop("d.json", "not json at all");
    // Only a.json and b.json count towards the two; the other files never reach the listener.
    ASSERT_TRUE(FramesUntil(*service, [&] { return received.size() == 2; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(received[0].from, "early");
    EXPECT_EQ(received[1].from, "news");
    EXPECT_EQ(received[1].body, "New puzzles");
    // The file holds the number 3, but data values arrive as text.
    EXPECT_EQ(received[1].data.at("n"), "3");
    // Rejected files raise no event, so the second message does not show that d.json has been
    // handled; its move needs a wait of its own.
    ASSERT_TRUE(FramesUntil(*service, [&] { return fs::exists(dir.Path() / "inbox/rejected/d.json"); }));
    service->StopWorkers();
    EXPECT_TRUE(fs::exists(dir.Path() / "inbox/done/a.json"));
    EXPECT_TRUE(fs::exists(dir.Path() / "inbox/done/b.json"));
    EXPECT_TRUE(fs::exists(dir.Path() / "inbox/rejected/c.json"));
    EXPECT_TRUE(log.Contains("inbox/c.json is not a message"));
    EXPECT_TRUE(log.Contains("inbox/d.json is not a message"));
    // Checked again after the workers have stopped, so a late delivery of a rejected file would
    // show here.
    EXPECT_EQ(received.size(), 2u);
}

}  // namespace
}  // namespace gf
