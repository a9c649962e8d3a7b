/*
 * Runs a real engine frame by frame over a temporary data directory and checks the text the store
 * notice shows when saving fails or the store file is unusable. Each test sets up the disk or the
 * directory, calls StartEngine, then moves time forward with Step and reads the notice.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/store/key_value_store.h"
#include "engine/systems/engine_systems.h"
#include "support/engine_fixture.h"
#include "support/sqlite_fixture.h"
#include "ui/store_notice.h"

namespace gf {
namespace {

class StoreNoticeTest : public ::testing::Test {
protected:
    // Has to run before a test touches engine or notice, since both are null until then. The one
    // step at the end lets the new notice live through a frame.
    void StartEngine() {
        Engine::Options options;
        options.dataDirectory = data.Path();
        options.assetsDirectory = test::AssetsDir();
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
        notice = StoreNotice::Build(engine->ActiveScene());
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 30.0);
    }

    // Members are destroyed in reverse order, so the engine goes before the directory it was
    // pointed at.
    test::TempDir data;
    test::FailingDisk disk;
    std::unique_ptr<Engine> engine;
    StoreNotice* notice = nullptr;
};

TEST_F(StoreNoticeTest, AFailedSaveIsToldOnceWithItsReasonAndTheNoticeGoes) {
    StartEngine();
    EXPECT_EQ(notice->Showing(), "");
    disk.SetFull(true);
    engine->Store().SetString("k", "1");
    Step(1);
    EXPECT_NE(notice->Showing().find("Progress cannot be saved right now: the disk is full"),
              std::string::npos)
        << notice->Showing();
    Step(30 * 8);
    EXPECT_EQ(notice->Showing(), "");

    // Saving works again for a while, then fails again for the same reason: the player knows already.
    disk.SetFull(false);
    Step(30 * 4);
    disk.SetFull(true);
    engine->Store().SetString("k", "2");
    Step(2);
    EXPECT_EQ(notice->Showing(), "");
}

TEST_F(StoreNoticeTest, AnUnusableStoreIsToldWithWhereTheOldFileIsKept) {
    // The bad file has to exist before StartEngine, which creates the engine on this directory.
    std::ofstream(data.Path() / "store.db") << "not a database";
    StartEngine();
    const std::string aside = engine->Store().Status().setAside.string();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(notice->Showing().find("The old file is kept as " + aside), std::string::npos)
        << notice->Showing();
}

}  // namespace
}  // namespace gf
