// Saving through a temporary file: symbolic links written through (dangling ones create the file
// they name), a save beyond the file size limit that fails as an error instead of ending the
// program, and a folder that cannot be written named as the reason of a refusal. The limit and
// the permissions are tried in a child process, which may lower its limit and give up the
// superuser's rights without touching the test program.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/io/safefile.h"
#include "core/model/statsobject.h"
#include "core/model/values.h"
#include "tests/core/errortext.h"
#include "tests/core/filelimits.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

namespace fs = std::filesystem;
using test::errorText;
using test::folderEntries;
using test::TempDir;
using Names = std::vector<std::string>;

void save(const std::string& path, const std::string& text) {
  SafeFileWriter out(path);
  out.write(text);
  out.commit();
}

struct ChildResult {
  bool exited = false;  // false: ended by a signal
  int signal = 0;
  std::string text;  // what the child's body returned
};

// Runs `body` in a child process and returns how the child ended and the text it returned.
ChildResult inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& e) {
      text = std::string("unexpected exception: ") + e.what();
    }
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  ChildResult result;
  char buffer[512];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    result.text.append(buffer, got);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exited = WIFEXITED(status);
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

// A link is written through to the end of its chain, whether or not that file exists; the links
// stay links and no temporary file is left.
TEST(SafeFile, SymbolicLinksAreWrittenThrough) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string saveTo;
    std::string written;  // the file that receives the text
    Names entries;
    Names subEntries;
  };
  const Case cases[] = {
      {"live link",
       {{"link.txt", "real.txt"}},
       "link.txt",
       "real.txt",
       {"link.txt", "real.txt", "sub"},
       {}},
      {"dangling link",
       {{"link.txt", "new.txt"}},
       "link.txt",
       "new.txt",
       {"link.txt", "new.txt", "real.txt", "sub"},
       {}},
      {"dangling link into a sub-folder",
       {{"link.txt", "sub/new.txt"}},
       "link.txt",
       "sub/new.txt",
       {"link.txt", "real.txt", "sub"},
       {"new.txt"}},
      {"chain of links, the last dangling",
       {{"a.txt", "b.txt"}, {"b.txt", "sub/c.txt"}, {"sub/c.txt", "../new.txt"}},
       "a.txt",
       "new.txt",
       {"a.txt", "b.txt", "new.txt", "real.txt", "sub"},
       {"c.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    dir.write("real.txt", "old\n");
    fs::create_directory(dir.file("sub"));
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir.file(link));
    save(dir.file(c.saveTo), "new text\n");
    EXPECT_EQ(TempDir::read(dir.file(c.written)), "new text\n");
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link.first)));
    EXPECT_EQ(folderEntries(dir.path()), c.entries);
    EXPECT_EQ(folderEntries(dir.file("sub")), c.subEntries);
  }

  // An absolute link is written through as well.
  const TempDir dir;
  const std::string real = dir.file("absolute.txt");
  fs::create_symlink(real, dir.file("link.txt"));
  save(dir.file("link.txt"), "x");
  EXPECT_EQ(TempDir::read(real), "x");
}

TEST(SafeFile, LinksThatLeadNowhereAreRefused) {
  const TempDir dir;
  fs::create_symlink("b", dir.file("a"));
  fs::create_symlink("a", dir.file("b"));
  fs::create_symlink("missing/new.txt", dir.file("c"));
  EXPECT_EQ(errorText([&] { save(dir.file("a"), "x"); }),
            "Cannot create file \"" + dir.file("a") + "\". Too many levels of symbolic links");
  EXPECT_EQ(errorText([&] { save(dir.file("c"), "x"); }),
            "Cannot create file \"" + dir.file("c") + "\". No such file or directory");
  EXPECT_EQ(folderEntries(dir.path()), (Names{"a", "b", "c"}));
}

// With the file size limit's signal at its default (ending the process), a save beyond the limit
// fails with EFBIG as an error, leaves the file it would replace and no temporary file, and
// leaves the signal unblocked and not pending.
TEST(SafeFile, ASaveBeyondTheFileSizeLimitFailsAsAnError) {
  const TValues sample(std::vector<long double>(20000, 2.5L));  // 26 bytes a line
  TStatsObject obj;
  obj.addValues(sample);
  struct Case {
    const char* name;
    std::function<void(const std::string&)> save;
  };
  const Case cases[] = {
      {"writer", [](const std::string& path) { save(path, std::string(200000, 'x')); }},
      {"sample file", [&](const std::string& path) { sample.SaveToFile(path); }},
      {"statobject file", [&](const std::string& path) { obj.writeObject(path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const std::string path = dir.write("data", "old\n");
    const ChildResult child = inChild([&] {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit limit;
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 4096;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string text = errorText([&] { c.save(path); });
      sigset_t blocked, pending;
      ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
      ::sigpending(&pending);
      if (sigismember(&blocked, SIGXFSZ)) text += " (the signal stays blocked)";
      if (sigismember(&pending, SIGXFSZ)) text += " (the signal is pending)";
      return text;
    });
    EXPECT_TRUE(child.exited) << "ended by signal " << child.signal;
    // EFBIG, with the file and what to do
    EXPECT_EQ(child.text,
              "I/O error 27: \"" + path +
                  "\" would pass the largest file size this session may write (ulimit -f); save "
                  "less data, or raise the limit and save again.");
    EXPECT_EQ(TempDir::read(path), "old\n");
    EXPECT_EQ(folderEntries(dir.path()), Names{"data"});
  }
}

// The file may be written but its folder may not: the save, which writes a new file beside it,
// is refused with a message that names the folder. The superuser is not bound by permissions, so
// then the child gives up its rights and writes as the user "nobody".
TEST(SafeFile, AFolderThatCannotBeWrittenIsNamed) {
  const TempDir dir;
  const std::string folder = dir.file("folder");
  fs::create_directory(folder);
  const std::string existing = folder + "/data.txt";
  dir.write("folder/data.txt", "old\n");
  const bool superuser = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (superuser) {
    // The folder stays the superuser's; the file becomes nobody's, which may write it.
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(::chown(existing.c_str(), kNobody, kNobody), 0);
  } else {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  for (const std::string& path : {existing, folder + "/new.txt"}) {
    SCOPED_TRACE(path);
    const ChildResult child = inChild([&]() -> std::string {
      if (superuser &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        return "cannot give up the superuser's rights";
      if (::access(existing.c_str(), W_OK) != 0) return "the file is not writable";
      return errorText([&] { save(path, "new\n"); });
    });
    if (child.text == "cannot give up the superuser's rights") GTEST_SKIP() << child.text;
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.text,
              "Cannot create file \"" + path + "\". Its folder \"" + folder + "\" is read-only.");
  }
  EXPECT_EQ(TempDir::read(existing), "old\n");
  EXPECT_EQ(folderEntries(folder), Names{"data.txt"});
  fs::permissions(folder, fs::perms::owner_all);  // so that the folder can be removed
}

}  // namespace
}  // namespace statorium
