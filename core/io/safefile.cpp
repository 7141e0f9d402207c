#include "core/io/safefile.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/base/errors.h"

namespace statorium {

namespace {

namespace fs = std::filesystem;

// Linux's limit on the links followed in one path.
constexpr int kMaxLinks = 40;

// The file that `fileName` names: a symbolic link is followed to the end of its chain, which need
// not exist (a relative link is read from the link's folder).
std::string followLinks(const std::string& fileName) {
  fs::path path = fileName;
  for (int links = 0;; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path.string();
    if (links == kMaxLinks) throw cannotCreateFile(fileName, std::strerror(ELOOP));
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) throw cannotCreateFile(fileName, ec.message());
    path = target.is_relative() ? path.parent_path() / target : target;
  }
}

// Why the temporary file could not be made: a folder the user may not write is named as the
// cause, since the file itself may well be writable and "Permission denied" would not say so.
std::string creationFailure(const std::string& target, int err) {
  if (err == EACCES || err == EPERM) {
    fs::path folder = fs::path(target).parent_path();
    std::error_code ec;
    if (folder.empty()) folder = fs::current_path(ec);
    if (!folder.empty() && ::access(folder.c_str(), W_OK) != 0)
      return "Its folder \"" + folder.string() + "\" is read-only.";
  }
  return std::strerror(err);
}

}  // namespace

SafeFileWriter::FileSizeSignalBlock::FileSizeSignalBlock() {
  sigset_t signal;
  sigemptyset(&signal);
  sigaddset(&signal, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &signal, &m_saved);
  m_wasBlocked = sigismember(&m_saved, SIGXFSZ) == 1;
  sigset_t pending;
  m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

SafeFileWriter::FileSizeSignalBlock::~FileSizeSignalBlock() {
  // A signal the caller had blocked stays the caller's, pending or not.
  if (m_wasBlocked) return;
  sigset_t signal;
  sigemptyset(&signal);
  sigaddset(&signal, SIGXFSZ);
  sigset_t pending;
  if (!m_wasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
    // Raised by a write of this writer, which failed with EFBIG and was reported: unblocked, the
    // signal would end the program after all.
    const timespec now = {0, 0};
    while (sigtimedwait(&signal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
}

SafeFileWriter::SafeFileWriter(const std::string& fileName) : m_target(followLinks(fileName)) {
  // Saving through a symbolic link replaces (or creates) the file it names, not the link.
  struct stat st;
  mode_t mode = 0666;
  if (::stat(m_target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw cannotCreateFile(fileName, std::strerror(EISDIR));
    // Replacing by rename would bypass a read-only target; refuse as writing it in place would.
    if (::access(m_target.c_str(), W_OK) != 0)
      throw cannotCreateFile(fileName, std::strerror(errno));
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string pattern = m_target + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw cannotCreateFile(fileName, creationFailure(m_target, errno));
  m_temp = name.data();
  ::fchmod(fd, mode);
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    const int err = errno;
    ::close(fd);
    ::unlink(m_temp.c_str());
    throw cannotCreateFile(fileName, std::strerror(err));
  }
  static_cast<void>(std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16));
}

SafeFileWriter::~SafeFileWriter() {
  if (m_file) {
    // The file is removed: what is still buffered need not be written (nor fail again).
    __fpurge(m_file);
    std::fclose(m_file);
  }
  if (!m_committed && !m_temp.empty()) ::unlink(m_temp.c_str());
}

void SafeFileWriter::write(const void* data, size_t size) {
  if (size == 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, m_file) != size)
    throw writeError(errno ? errno : EIO, m_target);
}

void SafeFileWriter::commit() {
  errno = 0;
  if (std::fflush(m_file) != 0) throw writeError(errno ? errno : EIO, m_target);
  if (::fsync(::fileno(m_file)) != 0 && errno != EINVAL) throw writeError(errno, m_target);
  const int closed = std::fclose(m_file);
  m_file = nullptr;
  if (closed != 0) throw writeError(errno ? errno : EIO, m_target);
  if (::rename(m_temp.c_str(), m_target.c_str()) != 0) throw writeError(errno, m_target);
  m_committed = true;
}

}  // namespace statorium
