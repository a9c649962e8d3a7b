// Kills the headless autoplay at random moments, many times on one data folder, and checks after
// each kill that the store is a sound database, that every record is a JSON object and that the
// progress never went back. Prints one summary line; exits 1 when any check failed.
//
//   soak --game PATH --assets DIR --data DIR [--kills N] [--seed S] [--repeat R]
//
// The game plays a catalogue made of R rounds of the packaged one (levels linked, not copied), so
// that it does not run out of levels before the last kill.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// CheckStore takes the progress from the record with exactly this key. If it differed from the key
// in the store, no level would be read and the test for lost progress could not fire.
constexpr const char* kProgressKey = "Pelmora.Glyphfield.PlayerProfileModel";

struct Settings {
    fs::path game, assets, data;
    int kills = 200;
    unsigned seed = 1;
    int repeat = 10;
    // Bounds of the random wait before each kill, both inclusive; no command-line option sets
    // them.
    int minMs = 50, maxMs = 1500;
};

// Builds `out` as the packaged assets with a catalogue of `repeat` rounds of the packaged one.
bool BuildLongCatalogue(const fs::path& assets, const fs::path& out, int repeat) {
    std::error_code ec;
    // Links from an earlier run have to go first, because creating a link over an existing name
    // throws. Removal deletes the links themselves, not the files they point to.
    fs::remove_all(out, ec);
    fs::create_directories(out / "LevelCollections");
    // Targets are made absolute because a relative link is resolved from the folder that holds the
    // link, not from the working directory.
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "LevelCollections")
            fs::create_directory_symlink(fs::absolute(entry.path()), out / entry.path().filename());
    const fs::path levels = assets / "LevelCollections";
    std::ifstream in(levels / "level_collections.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // next line turns into a false result.
    json catalogue = json::parse(in, nullptr, false);
    if (catalogue.is_discarded() || !catalogue.contains("levelCollections")) return false;
    json longer = {{"levelCollections", json::array()}};
    for (int round = 1; round <= repeat; ++round) {
        for (const auto& collection : catalogue["levelCollections"]) {
            const std::string theme = collection["theme"].get<std::string>();
            // Level and background files are found by theme name, so each round gets its own theme
            // and its own links: round 2 of "sea" becomes "sear2", and Level_sear2_1.json points
            // to Level_sea_1.json.
            const std::string copy = theme + "r" + std::to_string(round);
            json entry = collection;
            entry["theme"] = copy;
            longer["levelCollections"].push_back(entry);
            const int count = collection["levelCount"].get<int>();
            for (int n = 1; n <= count; ++n)
                fs::create_symlink(
                    fs::absolute(levels / ("Level_" + theme + "_" + std::to_string(n) + ".json")),
                    out / "LevelCollections" / ("Level_" + copy + "_" + std::to_string(n) + ".json"));
            for (const char* ext : {".png", ".jpg"})
                if (fs::exists(levels / ("background_" + theme + ext)))
                    fs::create_symlink(fs::absolute(levels / ("background_" + theme + ext)),
                                       out / "LevelCollections" / ("background_" + copy + ext));
        }
    }
    // The temporary stream closes at the end of the statement, so the catalogue is flushed before
    // the function returns.
    std::ofstream(out / "LevelCollections" / "level_collections.json") << longer.dump(1);
    return true;
}

struct Check {
    bool sound = false;        // opened and passed the integrity check
    int nonJson = 0;           // records that are not JSON objects
    // Empty when there is no store yet or no usable progress record; main then skips the
    // comparison for that kill.
    std::optional<int> level;  // the stored progress
    std::string problem;
};

// Call this only once the game process has ended, so that nothing else is writing while the store
// is examined.
Check CheckStore(const fs::path& file) {
    Check check;
    if (!fs::exists(file)) {
        check.sound = true;  // killed before the store was created
        return check;
    }
    sqlite3* db = nullptr;
    // Opened for writing although only read here: after a kill SQLite may have to roll back or
    // recover a journal left beside the file, and that needs write access.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        // SQLite normally hands out a handle even when opening fails; it supplies the message
        // above and still has to be closed.
        sqlite3_close(db);
        return check;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // A sound database answers with the single row "ok"; otherwise the first row describes a
        // problem and becomes the message.
        check.sound = verdict && std::string(verdict) == "ok";
        if (!check.sound) check.problem = verdict ? verdict : "integrity check gave nothing";
    } else {
        check.problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    // When the statement cannot be prepared, for example because the table does not exist yet, the
    // records are skipped: nonJson stays 0 and level stays empty.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string value(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
            // Bad texts kept aside for a look later are what they were.
            if (key.size() > 8 && key.compare(key.size() - 8, 8, ".corrupt") == 0) continue;
            json record = json::parse(value, nullptr, false);
            // Valid JSON that is not an object, such as null, a number or an array, is counted as
            // well.
            if (record.is_discarded() || !record.is_object()) {
                ++check.nonJson;
                continue;
            }
            if (key == kProgressKey && record.contains("levelIndex") &&
                record["levelIndex"].is_number_integer())
                check.level = record["levelIndex"].get<int>();
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return check;
}

// The parent returns at once with the child's process id, which main needs for waiting and
// killing. Everything after the first return runs in the child alone, so the environment and the
// redirected output change only there.
pid_t StartGame(const Settings& settings, const fs::path& assets, unsigned seed) {
    pid_t child = fork();
    if (child != 0) return child;
    setenv("GLYPHFIELD_ASSETS", assets.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    // These strings have to outlive the execl call, which receives plain pointers into them.
    const std::string seedText = std::to_string(seed);
    const std::string game = settings.game.string(), data = settings.data.string();
    execl(game.c_str(), game.c_str(), "--headless", "--fixed-dt", "0.0166667", "--autoplay", "--seed",
          seedText.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without running exit handlers or flushing
    // buffers copied from the parent, which could otherwise print twice.
    _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    // Options are read as pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--game")
            settings.game = value;
        else if (name == "--assets")
            settings.assets = value;
        else if (name == "--data")
            settings.data = value;
        else if (name == "--kills")
            settings.kills = std::atoi(value.c_str());
        else if (name == "--seed")
            settings.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (name == "--repeat")
            settings.repeat = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "soak: unknown option %s\n", name.c_str());
            return 2;
        }
    }
    // atoi gives 0 for text that is not a number, so a mistyped kill count ends here as well.
    if (settings.game.empty() || settings.assets.empty() || settings.data.empty() || settings.kills < 1) {
        std::fprintf(stderr,
                     "usage: soak --game PATH --assets DIR --data DIR [--kills N] [--seed S] [--repeat R]\n");
        return 2;
    }
    // With --data /tmp/run/data the linked assets go to /tmp/run/soak-assets.
    const fs::path longAssets = settings.data.parent_path() / "soak-assets";
    if (!BuildLongCatalogue(settings.assets, longAssets, settings.repeat)) {
        std::fprintf(stderr, "soak: cannot read the catalogue in %s\n", settings.assets.c_str());
        return 2;
    }
    std::error_code ec;
    // Emptied once, before the first start and not between kills: each later game has to carry on
    // from what the previous kill left behind.
    fs::remove_all(settings.data, ec);
    fs::create_directories(settings.data);

    // A fixed seed repeats the same waits with the same standard library; how far the game gets in
    // that time still varies.
    std::mt19937 random(settings.seed);
    std::uniform_int_distribution<int> wait(settings.minMs, settings.maxMs);
    int corrupt = 0, nonJson = 0, backwards = 0, exitedEarly = 0;
    // first is -1 until a level has been read; last holds the highest level seen so far.
    int first = -1, last = 0;
    for (int kill = 1; kill <= settings.kills; ++kill) {
        // Each start gets its own seed: with --seed 1 the third game runs with 4.
        pid_t child = StartGame(settings, longAssets, settings.seed + static_cast<unsigned>(kill));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        int status = 0;
        // WNOHANG returns the child's id only if it has already ended, and 0 while it runs. An
        // ended child is reaped by this very call, so its id must not be signalled afterwards.
        if (waitpid(child, &status, WNOHANG) == child) {
            ++exitedEarly;
        } else {
            ::kill(child, SIGKILL);
            // Blocks until the killed process is really gone, which releases its file locks before
            // the store is opened and leaves no zombie.
            waitpid(child, &status, 0);
        }
        Check check = CheckStore(settings.data / "store.db");
        if (!check.sound) {
            ++corrupt;
            std::fprintf(stderr, "soak: kill %d: store unsound: %s\n", kill, check.problem.c_str());
        }
        nonJson += check.nonJson;
        if (check.level) {
            if (first < 0) first = *check.level;
            // Compared with the highest level, not the previous one: after 12, 9, 10 both 9 and 10
            // count as backwards, because last stays at 12.
            if (*check.level < last) {
                ++backwards;
                std::fprintf(stderr, "soak: kill %d: progress went back from %d to %d\n", kill, last,
                             *check.level);
            }
            last = std::max(last, *check.level);
        }
    }
    std::printf(
        "soak: kills %d, corrupt %d, non-JSON %d, backwards %d, level index %d -> %d, exited before the kill "
        "%d\n",
        settings.kills, corrupt, nonJson, backwards, std::max(first, 0), last, exitedEarly);
    // Games that ended before their kill are only reported in the summary and do not affect the
    // exit code.
    return corrupt || nonJson || backwards ? 1 : 0;
}
