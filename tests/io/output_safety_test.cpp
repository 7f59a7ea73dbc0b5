// What the careful writer refuses and what a replacement keeps, against another user on the
// same machine: links planted in a shared folder (sticky and world-writable, as /tmp is), a
// batch folder someone else made, and the access control lists and extended attributes of the
// file replaced. The planted links belong to a throwaway user id (given with lchown, no account
// needed), so the cases that need one run as root only; the kernel's link protection is
// switched on for the test and put back afterwards.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "halvorin/runtime/error.h"
#include "io/output_file.h"
#include "support/error_number.h"

namespace halvorin::picturebox {
namespace {

namespace fs = std::filesystem;
using testing::errorNumberOf;

// Someone else: no account has these ids.
constexpr uid_t kStranger = 4321;
constexpr gid_t kStrangersGroup = 4321;

constexpr const char* kProtectedSymlinks = "/proc/sys/fs/protected_symlinks";

std::optional<std::string> readSetting(const char* path) {
  std::ifstream in(path);
  std::string value;
  if (!(in >> value)) return std::nullopt;
  return value;
}

bool writeSetting(const char* path, const std::string& value) {
  std::ofstream out(path);
  out << value << '\n';
  out.close();
  return static_cast<bool>(out);
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A POSIX access control list as the kernel stores it in "system.posix_acl_access": a version,
// then (tag, permissions, id) entries in the order of their tags.
struct AclEntry {
  std::uint16_t tag;
  std::uint16_t permissions;
  std::uint32_t id;
};
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

std::string aclBytes(const std::vector<AclEntry>& entries) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const AclEntry& e : entries) {
    put(e.tag, 2);
    put(e.permissions, 2);
    put(e.id, 4);
  }
  return bytes;
}

// An attribute's value, or nothing when the file does not have it.
std::optional<std::string> attribute(const fs::path& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
  if (n < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(n));
  return value;
}

bool setAttribute(const fs::path& path, const char* name, const std::string& value) {
  return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The kernel's link protection switched on while it lives, and put back as it was. The setting
// is the machine's: only the one test that needs it switches it, since the tests run in
// parallel processes and one test's putting it back would switch it off under another's feet.
class LinkProtectionOn {
 public:
  LinkProtectionOn() : saved_(readSetting(kProtectedSymlinks)) {
    if (saved_ && *saved_ != "1") changed_ = writeSetting(kProtectedSymlinks, "1");
  }
  ~LinkProtectionOn() {
    if (changed_) writeSetting(kProtectedSymlinks, *saved_);
  }
  LinkProtectionOn(const LinkProtectionOn&) = delete;
  LinkProtectionOn& operator=(const LinkProtectionOn&) = delete;

 private:
  std::optional<std::string> saved_;
  bool changed_ = false;
};

class OutputSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/halvorin-safety-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static bool isRoot() { return ::geteuid() == 0; }
  static bool linksProtected() { return readSetting(kProtectedSymlinks) == "1"; }

 public:  // for the set-up of the cases
  fs::path at(const std::string& name) const { return dir_ / name; }
  void put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
    std::ofstream(at(name), std::ios::binary) << text;
    ::chmod(at(name).c_str(), mode);
  }
  // A folder anyone may add to but only an entry's owner may take from, as /tmp.
  void sharedFolder(const std::string& name) const {
    fs::create_directory(at(name));
    ::chmod(at(name).c_str(), 01777);
  }
  void link(const std::string& target, const std::string& name,
            std::optional<uid_t> owner = std::nullopt) const {
    fs::create_symlink(target, at(name));
    if (owner) {
      ASSERT_EQ(::lchown(at(name).c_str(), *owner, *owner), 0) << name;
    }
  }
  // Whether the kernel itself refuses to follow the path, as `echo hi >path` would be refused.
  bool kernelRefuses(const std::string& name) const {
    const int fd = ::open(at(name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd < 0 && errno == EACCES;
  }

  fs::path dir_;
};

enum class Writer { Save, SaveNew, Open };

// Another user's link in a shared folder is not followed, as the kernel would not follow it:
// nothing is written, neither where it leads nor in its place. The links the kernel follows,
// we follow.
TEST_F(OutputSafety, FollowsALinkOnlyWhereTheKernelWould) {
  struct Case {
    const char* what;
    bool needsStranger;  // a link of another user: root only
    std::function<void(OutputSafety&)> setUp;
    const char* path;
    Writer writer;
    int error;          // 0 when written
    const char* lands;  // where the bytes are when written
  };
  const auto stranger = kStranger;
  const Case cases[] = {
      {"another user's link in a shared folder, by saveFile (Image::save)", true,
       [&](OutputSafety& t) { t.link("../home/notes.txt", "shared/evil.png", stranger); },
       "shared/evil.png", Writer::Save, 70, nullptr},
      {"the same, opened as the command line opens -o and --trace", true,
       [&](OutputSafety& t) { t.link("../home/notes.txt", "shared/evil.png", stranger); },
       "shared/evil.png", Writer::Open, 70, nullptr},
      {"the same, as a batch writes a file", true,
       [&](OutputSafety& t) { t.link("../home/notes.txt", "shared/evil.png", stranger); },
       "shared/evil.png", Writer::SaveNew, 70, nullptr},
      {"another user's dangling link creates nothing", true,
       [&](OutputSafety& t) { t.link("../home/made.png", "shared/evil.png", stranger); },
       "shared/evil.png", Writer::Save, 70, nullptr},
      // The kernel guards only the last link it follows, not those of the folders on the way.
      {"another user's link to a folder, inside the path", true,
       [&](OutputSafety& t) { t.link("../home", "shared/evil", stranger); },
       "shared/evil/notes.txt", Writer::Save, 0, "home/notes.txt"},
      {"a link of the caller's that leads on to another user's", true,
       [&](OutputSafety& t) {
         t.link("../home/notes.txt", "shared/evil.png", stranger);
         t.link("evil.png", "shared/mine.png");
       },
       "shared/mine.png", Writer::Open, 70, nullptr},
      {"the caller's own link in a shared folder", false,
       [](OutputSafety& t) { t.link("../home/notes.txt", "shared/mine.png"); }, "shared/mine.png",
       Writer::Save, 0, "home/notes.txt"},
      {"the caller's own dangling link creates its target", false,
       [](OutputSafety& t) { t.link("../home/made.png", "shared/mine.png"); }, "shared/mine.png",
       Writer::Open, 0, "home/made.png"},
      {"a link of the shared folder's owner", true,
       [&](OutputSafety& t) {
         ASSERT_EQ(::chown(t.at("shared").c_str(), stranger, stranger), 0);
         t.link("../home/notes.txt", "shared/theirs.png", stranger);
       },
       "shared/theirs.png", Writer::Save, 0, "home/notes.txt"},
      {"another user's link in a folder that is not shared", true,
       [&](OutputSafety& t) {
         fs::create_directory(t.at("plain"));
         t.link("../home/notes.txt", "plain/theirs.png", stranger);
       },
       "plain/theirs.png", Writer::Save, 0, "home/notes.txt"},
  };
  const LinkProtectionOn protection;
  if (!linksProtected()) {
    GTEST_SKIP() << "the kernel's link protection (" << kProtectedSymlinks
                 << ") is off and cannot be switched on here";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsStranger && !isRoot()) {
      std::cout << "[ SKIPPED  ] " << c.what << ": a link of another user needs root\n";
      continue;
    }
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    fs::create_directory(at("home"));
    put("home/notes.txt", "notes");
    sharedFolder("shared");
    c.setUp(*this);

    EXPECT_EQ(kernelRefuses(c.path), c.error != 0) << "the case is not what the kernel does";
    const std::string path = at(c.path);
    const int error = errorNumberOf([&] {
      switch (c.writer) {
        case Writer::Save:
          saveFile(path, std::string_view("PNG"));
          break;
        case Writer::SaveNew:
          saveNewFile(path, std::string_view("PNG"));
          break;
        case Writer::Open: {
          OutputFile file;
          file.open(path);
          file.write(std::string_view("PNG"));
          file.commit();
          break;
        }
      }
    });
    EXPECT_EQ(error, c.error);
    if (c.lands) {
      EXPECT_EQ(contents(at(c.lands)), "PNG");
    } else {
      EXPECT_EQ(contents(at("home/notes.txt")), "notes");
      EXPECT_FALSE(fs::exists(at("home/made.png")));
      EXPECT_TRUE(fs::is_symlink(at("shared/evil.png")));
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      names.push_back(entry.path().filename());
    }
    for (const std::string& name : names) EXPECT_NE(name.rfind(".hv", 0), 0u) << name;
  }
}

// A batch writes many files into one folder by name: a folder that someone else made, and may
// have filled with links, is refused; one of the caller's own, or a new one, is used.
TEST_F(OutputSafety, ABatchFolderMustBeTheCallersOwn) {
  EXPECT_EQ(errorNumberOf([&] { prepareOutputFolder(at("new/labels")); }), 0);
  EXPECT_TRUE(fs::is_directory(at("new/labels")));
  EXPECT_EQ(errorNumberOf([&] { prepareOutputFolder(at("new/labels")); }), 0);
  put("file", "x");
  EXPECT_EQ(errorNumberOf([&] { prepareOutputFolder(at("file")); }), 76);
  EXPECT_EQ(contents(at("file")), "x");
  if (!isRoot()) GTEST_SKIP() << "a folder of another user needs root";
  fs::create_directory(at("theirs"));
  ASSERT_EQ(::chown(at("theirs").c_str(), kStranger, kStrangersGroup), 0);
  EXPECT_EQ(errorNumberOf([&] { prepareOutputFolder(at("theirs")); }), 70);
  fs::create_directory(at("theirs/inside"));  // made by us, in their folder: ours
  EXPECT_EQ(errorNumberOf([&] { prepareOutputFolder(at("theirs/inside")); }), 0);
}

// A replacement keeps what the old file had of access control lists and extended attributes;
// the group is never given more than it had, and set-user-ID, set-group-ID and file
// capabilities are not kept for new contents.
TEST_F(OutputSafety, AReplacementKeepsWhatTheOldFileHad) {
  // The owning group may read, a named user may write: the mask (what `ls` shows for the group)
  // is rw-, the group's own permission r--.
  const std::string acl = aclBytes({{kUserObj, 6, kNoId},
                                    {kUser, 6, kStranger},
                                    {kGroupObj, 4, kNoId},
                                    {kMask, 6, kNoId},
                                    {kOther, 4, kNoId}});
  put("old.png", "old", 0644);
  if (!setAttribute(at("old.png"), "user.origin", "scanner")) {
    GTEST_SKIP() << "this file system keeps no extended attributes";
  }
  ASSERT_TRUE(setAttribute(at("old.png"), "system.posix_acl_access", acl)) << errno;
  saveFile(at("old.png"), std::string_view("new"));
  EXPECT_EQ(contents(at("old.png")), "new");
  EXPECT_EQ(attribute(at("old.png"), "user.origin"), "scanner");
  EXPECT_EQ(attribute(at("old.png"), "system.posix_acl_access"), acl);
  struct stat status {};
  ASSERT_EQ(::stat(at("old.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0664u);  // the mask, as the old file showed it

  // A folder's default list is for new files: it does not widen a replacement of a file that
  // had none.
  const std::string inherited = aclBytes({{kUserObj, 6, kNoId},
                                          {kUser, 6, kStranger},
                                          {kGroupObj, 4, kNoId},
                                          {kMask, 6, kNoId},
                                          {kOther, 4, kNoId}});
  fs::create_directory(at("shared"));
  ASSERT_TRUE(setAttribute(at("shared"), "system.posix_acl_default", inherited));
  put("plain.png", "old", 0644);  // made before the default list: none of its own
  ASSERT_EQ(::rename(at("plain.png").c_str(), at("shared/plain.png").c_str()), 0);
  saveFile(at("shared/plain.png"), std::string_view("new"));
  EXPECT_EQ(attribute(at("shared/plain.png"), "system.posix_acl_access"), std::nullopt);
  ASSERT_EQ(::stat(at("shared/plain.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);

  // A hard link is broken, as by any program that replaces a file rather than rewriting it: the
  // other name keeps the old contents.
  put("linked.png", "old");
  fs::create_hard_link(at("linked.png"), at("other-name.png"));
  saveFile(at("linked.png"), std::string_view("new"));
  EXPECT_EQ(contents(at("linked.png")), "new");
  EXPECT_EQ(contents(at("other-name.png")), "old");

  if (!isRoot()) GTEST_SKIP() << "file capabilities need root";
  // Version 2 file capabilities: cap_net_raw permitted.
  std::string capability(20, '\0');
  capability[3] = 0x02;
  capability[4] = 1 << 5;
  put("tool", "old", 04755);
  ASSERT_TRUE(setAttribute(at("tool"), "security.capability", capability)) << errno;
  saveFile(at("tool"), std::string_view("new"));
  EXPECT_EQ(attribute(at("tool"), "security.capability"), std::nullopt);
  ASSERT_EQ(::stat(at("tool").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0755u);
}

// Another user who may write a file (by its list, or as one of the others) but not give the
// replacement its group: that group's permissions would go to theirs, so theirs gets no more
// than others had.
TEST_F(OutputSafety, AGroupThatCannotBeKeptGetsNoMoreThanOthers) {
  if (!isRoot()) GTEST_SKIP() << "writing as another user needs root";
  constexpr uid_t kOwner = 4322;
  const std::string acl = aclBytes({{kUserObj, 6, kNoId},
                                    {kUser, 6, kStranger},
                                    {kGroupObj, 6, kNoId},
                                    {kMask, 6, kNoId},
                                    {kOther, 4, kNoId}});
  ::chmod(dir_.c_str(), 0777);
  put("listed.png", "old", 0664);
  put("plain.png", "old", 0676);
  put("write-only.png", "old", 0662);  // theirs to write, not to read
  for (const char* name : {"listed.png", "plain.png", "write-only.png"}) {
    ASSERT_EQ(::chown(at(name).c_str(), kOwner, kOwner), 0);
  }
  if (!setAttribute(at("listed.png"), "system.posix_acl_access", acl)) {
    GTEST_SKIP() << "this file system keeps no access control lists";
  }
  EXPECT_EXIT(
      {
        const bool becameStranger =
            ::setgroups(0, nullptr) == 0 &&
            ::setresgid(kStrangersGroup, kStrangersGroup, kStrangersGroup) == 0 &&
            ::setresuid(kStranger, kStranger, kStranger) == 0;
        if (!becameStranger) std::exit(2);
        saveFile(at("listed.png"), std::string_view("new"));
        saveFile(at("plain.png"), std::string_view("new"));
        saveFile(at("write-only.png"), std::string_view("new"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  struct stat status {};
  ASSERT_EQ(::stat(at("listed.png").c_str(), &status), 0);
  EXPECT_EQ(contents(at("listed.png")), "new");
  EXPECT_EQ(status.st_gid, kStrangersGroup);
  EXPECT_EQ(attribute(at("listed.png"), "system.posix_acl_access"), aclBytes({{kUserObj, 6, kNoId},
                                                                              {kUser, 6, kStranger},
                                                                              {kGroupObj, 4, kNoId},
                                                                              {kMask, 6, kNoId},
                                                                              {kOther, 4, kNoId}}));
  ASSERT_EQ(::stat(at("plain.png").c_str(), &status), 0);
  EXPECT_EQ(contents(at("plain.png")), "new");
  EXPECT_EQ(status.st_gid, kStrangersGroup);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  ASSERT_EQ(::stat(at("write-only.png").c_str(), &status), 0);
  EXPECT_EQ(contents(at("write-only.png")), "new");
  EXPECT_EQ(status.st_mode & 07777, 0622u);
}

}  // namespace
}  // namespace halvorin::picturebox
