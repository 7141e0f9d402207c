#pragma once
// Writing a file so that an existing file of the same name is replaced only by a complete new
// one: the data goes to a temporary file in the same folder, which then takes the name.

#include <signal.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace statorium {

class SafeFileWriter {
 public:
  /// Creates the temporary file beside `fileName`, or beside the file it names when it is a
  /// symbolic link (followed to its end, which need not exist yet: a dangling link gets its file
  /// created). Fails with "Cannot create file "%s". %s" when the folder does not allow it (with
  /// the reason "Its folder "%s" is read-only." when the folder is not writable, even if the file
  /// itself is) or an existing file of that name is read-only.
  ///
  /// While the writer lives, the file size limit's signal (SIGXFSZ) is blocked in the calling
  /// thread, so that a write beyond the limit fails with "I/O error 27" (EFBIG) instead of
  /// ending the program and leaving the temporary file behind.
  explicit SafeFileWriter(const std::string& fileName);
  /// Removes the temporary file when commit() was not reached.
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  /// Appends bytes; fails with the write error of the system's code ("Disk full", ...).
  void write(const void* data, size_t size);
  void write(const std::string& text) { write(text.data(), text.size()); }
  /// Flushes, closes and moves the temporary file onto the target name.
  void commit();

 private:
  // Blocks SIGXFSZ from construction to destruction; a signal raised meanwhile is discarded
  // (its write has failed with EFBIG and is reported) unless the caller had blocked it already.
  class FileSizeSignalBlock {
   public:
    FileSizeSignalBlock();
    ~FileSizeSignalBlock();
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

   private:
    sigset_t m_saved;
    bool m_wasBlocked = false;
    bool m_wasPending = false;
  };

  FileSizeSignalBlock m_signalBlock;  // first, so that it outlives every write
  std::string m_target;
  std::string m_temp;
  std::FILE* m_file = nullptr;
  bool m_committed = false;
};

}  // namespace statorium
