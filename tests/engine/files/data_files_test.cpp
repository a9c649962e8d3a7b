/*
 * Runs the file helpers against real files, folders, FIFOs and symlinks in a temporary folder that
 * is new for each test. The writing, moving and folder-making helpers return an empty string on
 * success and a message otherwise; reading returns a status with its text and error, and opening
 * for append returns a descriptor or -1. Most tests set up something awkward under the name a
 * helper is about to use, then check both the answer and that nothing else on disk was touched.
 */
#include "engine/files/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/engine_fixture.h"
#include "support/file_text.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    // lstat reports on a symlink itself rather than on its target. The mask below drops the file
    // type bits and leaves only the permissions, so 0100644 becomes 0644.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets the umask for a scope.
class Umask {
public:
    // umask sets the new mask and returns the previous one, which the destructor puts back. The
    // mask belongs to the whole process, so leaving it changed would affect later tests.
    explicit Umask(mode_t mask) : _old(::umask(mask)) {}
    ~Umask() { ::umask(_old); }

private:
    mode_t _old;
};

class DataFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration. The file itself exists only in tests that write it.
    fs::path outside = dir.Path() / "outside.txt";  // stands for a file of the player's elsewhere
    fs::path Path(const char* name) const { return dir.Path() / name; }
};

TEST_F(DataFilesTest, ReadsRegularFilesOnlyAndWithinTheirCap) {
    Put(Path("small.json"), "{\"a\":1}");
    Put(Path("big.json"), std::string(2000, 'x'));
    ASSERT_EQ(::mkfifo(Path("fifo.json").c_str(), 0644), 0);
    fs::create_directory(Path("folder.json"));
    fs::create_symlink(Path("small.json"), Path("link.json"));
    fs::create_symlink("/dev/zero", Path("device.json"));

    struct Case {
        const char* name;
        FileRead::Status status;
        const char* errorPart;
    } cases[] = {
        {"small.json", FileRead::Status::Ok, ""},
        {"link.json", FileRead::Status::Ok, ""},  // reading through a link is harmless
        {"missing.json", FileRead::Status::Missing, "no such file"},
        {"fifo.json", FileRead::Status::NotRegular, "a FIFO"},  // would block a plain open for ever
        {"folder.json", FileRead::Status::NotRegular, "a folder"},
        {"device.json", FileRead::Status::NotRegular, "a character device"},  // endless
        {"big.json", FileRead::Status::TooLarge, "2000 bytes, more than the 1000"},
    };
    for (const Case& c : cases) {
        FileRead read = ReadRegularFile(Path(c.name), 1000);
        EXPECT_EQ(read.status, c.status) << c.name << ": " << read.error;
        // An empty errorPart is found in any string, so for the Ok rows this line demands nothing.
        EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << c.name << ": " << read.error;
        // A read that fails must hand back no text at all, not even the part that would fit under
        // the cap.
        EXPECT_EQ(read.text, read.Ok() ? "{\"a\":1}" : "") << c.name;
    }
    EXPECT_TRUE(ReadRegularFile(Path("big.json"), 2000).Ok()) << "a file of exactly the cap is read";
}

TEST_F(DataFilesTest, AtomicWriteReplacesWholeAndNeverThroughASymlink) {
    Put(outside, "secret");
    const fs::path file = Path("answer.json");
    Put(file, "old");
    // A link left under the temporary name is removed as a link; the file it points to is untouched.
    fs::create_symlink(outside, Path("answer.json.tmp"));
    EXPECT_EQ(WriteFileAtomically(file, "new"), "");
    EXPECT_EQ(FileText(file), "new");
    // Had the write gone through the link left at the temporary name, this would now read "new".
    EXPECT_EQ(FileText(outside), "secret");
    EXPECT_FALSE(fs::exists(Path("answer.json.tmp")));

    // A symlink named like the file is replaced by the file, not written through.
    const fs::path linked = Path("linked.json");
    fs::create_symlink(outside, linked);
    EXPECT_EQ(WriteFileAtomically(linked, "mine"), "");
    EXPECT_FALSE(fs::is_symlink(linked));
    EXPECT_EQ(FileText(linked), "mine");
    EXPECT_EQ(FileText(outside), "secret");

    // What cannot be replaced keeps its old content, and no temporary is left behind.
    fs::create_directory(Path("taken.json"));
    // A folder holds the name, so the write has to fail and say so.
    EXPECT_NE(WriteFileAtomically(Path("taken.json"), "x"), "");
    EXPECT_TRUE(fs::is_directory(Path("taken.json")));
    EXPECT_FALSE(fs::exists(Path("taken.json.tmp")));
}

TEST_F(DataFilesTest, ModesStayNarrowUnderAnOpenUmask) {
    // With a mask of 0 no permission bits are taken away, so the modes below are exactly the ones
    // the helpers ask for and not ones narrowed by the user's settings.
    Umask open(0);
    EXPECT_EQ(MakeFolders(Path("a/b")), "");
    EXPECT_EQ(ModeOf(Path("a")), 0755u);
    EXPECT_EQ(ModeOf(Path("a/b")), 0755u);
    EXPECT_EQ(WriteFileAtomically(Path("token"), "t", kPrivateFileMode), "");
    EXPECT_EQ(ModeOf(Path("token")), 0600u);
    std::string error;
    // The descriptor belongs to the caller, who has to close it.
    const int fd = OpenForAppend(Path("log"), kFileMode, error);
    ASSERT_GE(fd, 0) << error;
    ::close(fd);
    EXPECT_EQ(ModeOf(Path("log")), 0644u);
    EXPECT_EQ(MakeFolderWithin(dir.Path(), "c/d"), "");
    EXPECT_EQ(ModeOf(Path("c/d")), 0755u);
}

TEST_F(DataFilesTest, AppendRefusesSymlinksFifosAndFolders) {
    Put(outside, "secret");
    fs::create_symlink(outside, Path("link.jsonl"));
    // This link's target does not exist, so a check that follows links would see a missing file
    // and not a link.
    fs::create_symlink(dir.Path() / "nowhere" / "new.jsonl", Path("dangling.jsonl"));
    // Opening a FIFO for writing normally waits for a reader, so it has to be refused without such
    // a wait.
    ASSERT_EQ(::mkfifo(Path("fifo.jsonl").c_str(), 0644), 0);
    fs::create_directory(Path("folder.jsonl"));
    for (const char* name : {"link.jsonl", "dangling.jsonl", "fifo.jsonl", "folder.jsonl"}) {
        std::string error;
        EXPECT_EQ(OpenForAppend(Path(name), kFileMode, error), -1) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << name << ": " << error;
    }
    EXPECT_EQ(FileText(outside), "secret");
    EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
}

TEST_F(DataFilesTest, FoldersWithinTheRootNeverPassThroughASymlink) {
    fs::create_directory(Path("elsewhere"));
    // Here the link is a folder on the way to the last one; further down, real/done is itself the
    // link. Both must be refused.
    fs::create_symlink(Path("elsewhere"), Path("inbox"));
    EXPECT_NE(MakeFolderWithin(dir.Path(), "inbox/done").find("is a symlink"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("elsewhere/done")));
    fs::create_directory(Path("real"));
    fs::create_symlink(Path("elsewhere"), Path("real/done"));
    EXPECT_NE(MakeFolderWithin(dir.Path(), "real/done").find("is a symlink"), std::string::npos);
    Put(Path("plain"), "");
    EXPECT_NE(MakeFolderWithin(dir.Path(), "plain/x").find("not a folder"), std::string::npos);
    EXPECT_NE(MakeFolderWithin(dir.Path(), "../up"), "");
    // The same parent folder takes a new name without trouble, so the refusal of real/done was due
    // to the link.
    EXPECT_EQ(MakeFolderWithin(dir.Path(), "real/new"), "");
    EXPECT_TRUE(fs::is_directory(Path("real/new")));
}

TEST_F(DataFilesTest, MovesRegularFilesWithoutReplacingAnything) {
    Put(Path("a.json"), "a");
    Put(Path("b.json"), "b");
    EXPECT_NE(MoveRegularFile(Path("a.json"), Path("b.json")), "");
    EXPECT_EQ(FileText(Path("b.json")), "b");
    // This also shows that the refused move above left a.json in its place.
    EXPECT_EQ(MoveRegularFile(Path("a.json"), Path("c.json")), "");
    EXPECT_EQ(FileText(Path("c.json")), "a");
    // outside was never written in this test, so the link dangles; it must still be reported as a
    // symlink and not as a missing file.
    fs::create_symlink(outside, Path("link.json"));
    EXPECT_NE(MoveRegularFile(Path("link.json"), Path("d.json")).find("a symlink"), std::string::npos);
}

}  // namespace
}  // namespace gf
