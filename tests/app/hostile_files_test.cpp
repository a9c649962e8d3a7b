// The real program on a data folder where other programs, sync tools and mistakes put odd things:
// FIFOs, symlinks out of the folder, huge files, a full or read-only disk, a second program.
#include <algorithm>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/key_value_store.h"
#include "support/engine_fixture.h"
#include "support/file_text.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs. A write that comes up short goes unreported, and the full-disk test relies on
// that when its filler asks for more than is left.
void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Uses lstat, so a symlink would report its own mode and not its target's. The mask drops the file
// type bits: 0100644 becomes 0644, which a test can compare directly.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A started program; killed with SIGKILL if still running when the object goes.
class Program {
public:
    // Forks and, in the child, replaces the process with the game. The umask is set only in the
    // child, so the test's own files keep theirs. If exec fails, the child leaves through _exit
    // with 127, without running the exit handlers or flushing the stdio buffers it inherited from
    // the test.
    Program(const std::vector<std::string>& args, const fs::path& output, mode_t umaskForChild = 022) {
        _pid = ::fork();
        if (_pid == 0) {
            ::umask(umaskForChild);
            // O_APPEND makes the runs of one test add up in the same output file. A later look at
            // it therefore also sees the text of earlier runs.
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<std::string> all{(test::BinaryDir() / "glyphfield").string()};
            all.insert(all.end(), args.begin(), args.end());
            // execv wants mutable pointers ended by a null one. They point into the strings of
            // `all`, so `all` must not change once they are taken.
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    // A stored status means Wait has already reaped the child, and its pid may belong to another
    // process by now, so nothing is signalled then. Otherwise the blocking waitpid after SIGKILL
    // leaves no zombie behind.
    ~Program() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    // Call it only while Wait has not yet returned a status; after that the pid is no longer this
    // child's.
    void Signal(int signal) const { ::kill(_pid, signal); }
    // The exit status once the program ended within `limit`; nullopt while it still runs then.
    std::optional<int> Wait(std::chrono::duration<double> limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        // A child can be reaped only once, so a call after the end skips the loop and returns the
        // stored status.
        while (!_status) {
            int status = 0;
            // WNOHANG returns 0 at once while the child runs, which lets the loop watch the time
            // limit too.
            const pid_t done = ::waitpid(_pid, &status, WNOHANG);
            if (done == _pid) {
                // A death by signal is mapped above 128 as shells do: SIGTERM (15) gives 143,
                // while a plain exit with 3 stays 3. A crash thus cannot look like status 0.
                _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        return _status;
    }

private:
    pid_t _pid = -1;
    // Empty until the child has been reaped; Wait and the destructor both decide by it.
    std::optional<int> _status;
};

// A folder mounted as a filesystem of its own, for a full or read-only disk. Needs root.
class Mount {
public:
    // Mounts a tmpfs whose options, such as "size=64k", set how much it holds. Without the rights
    // to mount, Ok() stays false and the tests skip themselves. Whatever was in the folder before
    // is hidden while the mount lasts.
    Mount(const fs::path& at, const std::string& options) : _at(at) {
        fs::create_directories(at);
        _ok = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // MNT_DETACH takes the mount out of the tree even if something still has a file open there. A
    // Mount local to a test body goes before the fixture's `dir`, so the temporary folder is no
    // longer a mount point when it is cleaned up.
    ~Mount() {
        if (_ok) ::umount2(_at.c_str(), MNT_DETACH);
    }
    bool Ok() const { return _ok; }
    // Remounting keeps the content, so a test first puts its files in place and then closes the
    // disk to writing.
    bool ReadOnly() { return ::mount(nullptr, _at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path _at;
    bool _ok = false;
};

// Each test prepares `data`, runs the real program on it as a child process, and then judges the
// exit status, the console output and the files left behind.
class HostileFilesTest : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    test::TempDir dir;
    fs::path data = dir.Path() / "data";
    fs::path output = dir.Path() / "output.txt";
    fs::path outside = dir.Path() / "outside";  // stands for the player's files elsewhere

    HostileFilesTest() { fs::create_directories(data); }

    // Runs the program to its end; fails the test when it is still running after `limit`.
    std::optional<int> RunFor(const std::vector<std::string>& args, std::chrono::duration<double> limit = 120s,
                              mode_t umaskForChild = 022) {
        std::vector<std::string> all{"--headless", "--data-dir", data.string()};
        all.insert(all.end(), args.begin(), args.end());
        Program program(all, output, umaskForChild);
        auto status = program.Wait(limit);
        // A non-fatal check, since ASSERT cannot be used in a function that returns a value. The
        // caller gets nullopt, which also fails a comparison with 0, and the destructor of
        // `program` kills the child.
        EXPECT_TRUE(status) << "still running after " << limit.count() << " s: " << FileText(output);
        return status;
    }
    // The game's own log in the data folder, read afresh on every call; `output` holds what the
    // program printed.
    std::string Log() const { return FileText(data / "glyphfield.log"); }
    // The inbox is polled in real time, however fast the frames run: plays until the log holds every
    // needle, then `linger` longer (later polls must not repeat what was logged), then stops the game.
    std::optional<int> RunUntilLogged(const std::vector<std::string>& args, const std::vector<std::string>& needles,
                                      std::chrono::duration<double> linger = 0s) {
        std::vector<std::string> all{"--headless", "--data-dir", data.string()};
        all.insert(all.end(), args.begin(), args.end());
        Program program(all, output);
        const auto until = std::chrono::steady_clock::now() + 60s;
        // Rereads the whole log each time, so the needles may turn up in any order.
        auto logged = [&] {
            const std::string log = Log();
            return std::all_of(needles.begin(), needles.end(),
                               [&](const std::string& n) { return log.find(n) != std::string::npos; });
        };
        while (!logged() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
        // Asked again because the loop also ends when the 60 s are over.
        EXPECT_TRUE(logged()) << "not logged within 60 s: " << FileText(output);
        std::this_thread::sleep_for(linger);
        program.Signal(SIGTERM);
        auto status = program.Wait(20s);
        EXPECT_TRUE(status) << "still running after SIGTERM: " << FileText(output);
        return status;
    }
};

// Opening a FIFO to read normally blocks until a writer comes, and here none does. A program that
// opened one that way would hang, and the limit in RunFor turns that into a failure.
TEST_F(HostileFilesTest, FifosAreSkippedAndTheGameStartsAndEnds) {
    for (const char* name : {"remote_config.json", "ads.json", "update.json", "notification_permission.json",
                             "messaging_token", "analytics.jsonl", "telemetry.jsonl", "glyphfield.log"})
        ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0) << name;
    EXPECT_EQ(RunFor({"--frames", "240", "--notification-permission", "denied"}), 0);
    const std::string out = FileText(output);
    EXPECT_NE(out.find("remote_config.json: is a FIFO"), std::string::npos) << out;
    EXPECT_NE(out.find("glyphfield.log: it is a FIFO"), std::string::npos) << out;
    EXPECT_NE(out.find("messaging_token cannot be read (it is a FIFO"), std::string::npos) << out;
    // The FIFOs stay as they were: nothing replaced what the player put there but the answer file.
    EXPECT_TRUE(fs::is_fifo(data / "analytics.jsonl"));
    EXPECT_TRUE(fs::is_fifo(data / "glyphfield.log"));
}

TEST_F(HostileFilesTest, AStopSignalEndsTheGameAtAnyPoint) {
    // A FIFO once kept the game from ever reaching the frame loop, deaf to the signal.
    ASSERT_EQ(::mkfifo((data / "remote_config.json").c_str(), 0644), 0);
    // With no delay the signal may arrive before the child has become the game or set up its
    // handling, and then simply kills it. Wait reports that as 143, so the test asks only that the
    // program ended, not with which status.
    for (auto after : {0ms, 150ms, 1500ms}) {
        Program program({"--headless", "--autoplay", "--data-dir", data.string()}, output);
        std::this_thread::sleep_for(after);
        program.Signal(SIGTERM);
        EXPECT_TRUE(program.Wait(20s)) << "SIGTERM after " << after.count() << " ms: " << FileText(output);
    }
}

TEST_F(HostileFilesTest, NothingIsWrittenThroughASymlinkOutOfTheFolder) {
    fs::create_directories(outside);
    Put(outside / "secret", "secret\n");
    for (const char* name : {"analytics.jsonl", "telemetry.jsonl", "glyphfield.log", "messaging_token",
                             "notification_permission.json.tmp"})
        fs::create_symlink(outside / "secret", data / name);
    // The target does not exist, so a plain creating open through the link would make it appear in
    // `outside`.
    fs::create_symlink(outside / "dangling", data / "analytics.1.jsonl");
    fs::create_symlink(outside, data / "crashes");
    fs::create_directories(outside / "done");
    fs::create_directories(data / "inbox");
    // If the handled message were moved through this link, it would land in `outside/done`, which
    // must still be empty at the end.
    fs::create_symlink(outside / "done", data / "inbox" / "done");
    Put(data / "inbox" / "m.json", R"({"from":"sender","notification":{"title":"t","body":"b"}})");
    Put(outside / "own.json", "the player's own file");

    EXPECT_EQ(RunFor({"--frames", "400", "--notification-permission", "denied"}), 0);
    EXPECT_EQ(FileText(outside / "secret"), "secret\n");
    EXPECT_FALSE(fs::exists(outside / "dangling"));
    EXPECT_TRUE(fs::is_empty(outside / "done"));
    EXPECT_EQ(FileText(outside / "own.json"), "the player's own file");
    const std::string out = FileText(output);
    EXPECT_NE(out.find("crashes is a symlink"), std::string::npos) << out;
    EXPECT_NE(out.find("glyphfield.log: it is a symlink"), std::string::npos) << out;
    // The answer and the token are the game's own files: they replace the links.
    EXPECT_FALSE(fs::is_symlink(data / "notification_permission.json"));
    EXPECT_NE(FileText(data / "notification_permission.json").find("denied"), std::string::npos);
}

TEST_F(HostileFilesTest, AnInboxThatIsASymlinkIsNotRead) {
    fs::create_directories(outside);
    Put(outside / "letter.json", R"({"from":"sender"})");
    fs::create_symlink(outside, data / "inbox");
    EXPECT_EQ(RunFor({"--frames", "300"}), 0);
    EXPECT_TRUE(fs::exists(outside / "letter.json"));
    EXPECT_FALSE(fs::exists(outside / "done"));
    EXPECT_FALSE(fs::exists(outside / "rejected"));
    EXPECT_NE(FileText(output).find("is not a folder of its own (a symlink)"), std::string::npos);
}

TEST_F(HostileFilesTest, OversizedFilesAreLoggedAndIgnored) {
    // The wrapping adds 6 characters in front and 2 behind: 300 * 1024 + 8 = 307208 bytes, the
    // size the log lines below must name.
    const std::string big = "{\"k\":\"" + std::string(300 * 1024, 'v') + "\"}";
    for (const char* name : {"remote_config.json", "ads.json", "update.json", "notification_permission.json"})
        Put(data / name, big);
    EXPECT_EQ(RunFor({"--frames", "200"}), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("remote_config.json: is 307208 bytes, more than the 262144 bytes it may have"),
              std::string::npos);
    EXPECT_NE(log.find("notification_permission.json cannot be read (it is 307208 bytes"), std::string::npos);
    // No line carries the value whole.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 5000u);
}

TEST_F(HostileFilesTest, OutsideTextCannotForgeALogLine) {
    fs::create_directories(data / "inbox");
    Put(data / "inbox" / "evil\n2027-01-01T00:00:00.000Z [ERROR] forged by a name.json", "not json");
    // In a raw string \n stays two characters, a JSON escape that becomes a real line break only
    // when the message is parsed. The file name above holds a real one from the start.
    Put(data / "inbox" / "m.json", R"({"from":"x\n2027-01-01T00:00:00.000Z [ERROR] forged by a sender"})");
    EXPECT_EQ(RunUntilLogged({"--fixed-dt", "0.02"}, {"evil\\n2027", "Received a new message from"}), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("evil\\n2027"), std::string::npos) << log;
    std::istringstream lines(log);
    // rfind with position 0 matches only at the start of the line, so the forged text may appear
    // inside a line but not begin one.
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.rfind("2027-01-01T00:00:00.000Z", 0), 0u) << "a forged line: " << line;
}

TEST_F(HostileFilesTest, AReadOnlyInboxDeliversAMessageOnce) {
    Mount inbox(data / "inbox", "size=64k");
    if (!inbox.Ok()) GTEST_SKIP() << "needs a tmpfs mount (root)";
    Put(data / "inbox" / "m.json", R"({"from":"sender","notification":{"title":"t","body":"b"}})");
    ASSERT_TRUE(inbox.ReadOnly());
    // The 1.5 s of lingering give later polls the chance to meet the same message again, which the
    // count below would show.
    EXPECT_EQ(RunUntilLogged({"--fixed-dt", "0.02"}, {"cannot move inbox/m.json"}, 1500ms), 0);
    const std::string log = Log();
    std::size_t moves = 0;
    for (std::size_t at = 0; (at = log.find("cannot move inbox/m.json", at)) != std::string::npos; ++at) ++moves;
    EXPECT_EQ(moves, 1u) << log;
    EXPECT_EQ(log.find("it is removed"), std::string::npos);
}

TEST_F(HostileFilesTest, AFullDiskKeepsTheStoredAnswerAndTheProgress) {
    Mount disk(data, "size=256k");
    if (!disk.Ok()) GTEST_SKIP() << "needs a tmpfs mount (root)";
    // Stored before the filler, while there is still room for it.
    Put(data / "notification_permission.json", "{\"status\":\"denied\"}\n");
    // Filled to the last byte by something else.
    Put(data / "filler", std::string(256 * 1024, 'f'));
    // The status is left open, as only the stored answer matters here; RunFor still fails the test
    // if the program hangs.
    RunFor({"--frames", "60", "--notification-permission", "allowed"});
    EXPECT_EQ(FileText(data / "notification_permission.json"), "{\"status\":\"denied\"}\n");
    fs::remove(data / "filler");

    // Played on a small disk, half taken by an old log, the game's own log and analytics leave room
    // for the progress.
    Put(data / "glyphfield.log", std::string(120 * 1024, 'l') + "\n");
    EXPECT_EQ(RunFor({"--autoplay", "--levels", "12", "--seed", "3"}, 600s), 0) << FileText(output);
    KeyValueStore store(data / "store.db");
    const std::string profile = store.GetString("Pelmora.Glyphfield.PlayerProfileModel", "");
    EXPECT_NE(profile.find("\"levelIndex\":12"), std::string::npos) << profile;
    // Whatever did not fit left no torn line behind a later one.
    std::istringstream analytics(FileText(data / "analytics.jsonl"));
    // A line cut off when space ran out, with a later one appended to it, would show as a line not
    // running from { to }.
    for (std::string line; std::getline(analytics, line);)
        EXPECT_TRUE(!line.empty() && line.front() == '{' && line.back() == '}') << line;
}

TEST_F(HostileFilesTest, AReadOnlyFolderDoesNotInstallTheSameUpdateAgain) {
    Mount disk(data, "size=1m");
    if (!disk.Ok()) GTEST_SKIP() << "needs a tmpfs mount (root)";
    Put(data / "update.json",
        R"({"availability":"available","immediateAllowed":true,"flexibleAllowed":false,"priority":5,"stalenessDays":30,"downloadSeconds":0})");
    ASSERT_TRUE(disk.ReadOnly());
    // The second start would find the same offer in update.json again. Output accumulates, so its
    // check covers both runs.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(RunFor({"--autoplay", "--levels", "1", "--seed", "2"}, 300s), 0) << FileText(output);
        EXPECT_EQ(FileText(output).find("the update is installed; the game restarts"), std::string::npos);
    }
    EXPECT_NE(FileText(output).find("none is offered"), std::string::npos);
}

TEST_F(HostileFilesTest, FilesAndFoldersStayNarrowUnderAnOpenUmask) {
    // Removed so that the program has to create the folder itself, with a mode of its own
    // choosing.
    fs::remove(data);
    // Umask 0 takes no bits away, so the modes below are the program's doing. Under 022 a file
    // created with 0666 would end up as 0644 and hide the difference.
    EXPECT_EQ(RunFor({"--frames", "120"}, 120s, 0), 0);
    EXPECT_EQ(ModeOf(data), 0755u);
    EXPECT_EQ(ModeOf(data / "glyphfield.log"), 0644u);
    EXPECT_EQ(ModeOf(data / "crashes"), 0755u);
    EXPECT_EQ(ModeOf(data / "messaging_token"), 0600u);
    if (fs::exists(data / "telemetry.jsonl")) {
        EXPECT_EQ(ModeOf(data / "telemetry.jsonl"), 0644u);
    }

    // A token left readable by others is narrowed and kept.
    const std::string token = FileText(data / "messaging_token");
    fs::permissions(data / "messaging_token", fs::perms(0644));
    EXPECT_EQ(RunFor({"--frames", "30"}), 0);
    EXPECT_EQ(ModeOf(data / "messaging_token"), 0600u);
    EXPECT_EQ(FileText(data / "messaging_token"), token);
}

TEST_F(HostileFilesTest, OnePlayerPerDataFolder) {
    Program first({"--headless", "--autoplay", "--data-dir", data.string()}, dir.Path() / "first.txt");
    // The first holds the folder once its log says it started.
    for (int i = 0; i < 500 && Log().find("Glyphfield starting") == std::string::npos; ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(Log().find("Glyphfield starting"), std::string::npos);
    EXPECT_EQ(RunFor({"--frames", "30"}), 3);
    EXPECT_NE(FileText(output).find("Glyphfield is already open on the data folder"), std::string::npos);
    EXPECT_NE(Log().find("this one does not start play"), std::string::npos);
    // Autoplay meets the same and says so.
    EXPECT_EQ(RunFor({"--autoplay", "--levels", "1"}), 3);

    // A killed holder does not keep the folder.
    first.Signal(SIGKILL);
    // Reaps the killed process, so it is certainly gone before the next run tries to take the
    // folder.
    first.Wait(10s);
    EXPECT_EQ(RunFor({"--frames", "30"}), 0) << FileText(output);
}

}  // namespace
}  // namespace gf
