#pragma once
// Errors of the statistics core. Every failure is an exception carrying the text that the
// program shows in its error box (and that the batch program prints).

#include <stdexcept>
#include <string>

namespace statorium {

/// A failure of a core operation; what() is the user-visible message.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

/// The three floating-point faults that are never masked.
class FloatError : public Error {
 public:
  enum class Kind { DivideByZero, Invalid, Overflow };
  explicit FloatError(Kind kind);
  /// The fault's text followed by ": " and `cause`, what made the operation fail and what to do.
  FloatError(Kind kind, const std::string& cause);
  Kind kind() const { return m_kind; }

 private:
  Kind m_kind;
};

/// `message` followed by ": " and `cause`: an error whose fixed text says what failed, with what
/// made it fail and what to do added after it.
Error explained(const std::string& message, const std::string& cause);

/// "List index out of bounds (%d)".
Error listIndexError(long long index);
/// "Class count error".
Error classCountError();
/// "I/O error %d"; code 103 is "file not open".
Error ioError(int code);
/// "Cannot open file "%s". %s".
Error cannotOpenFile(const std::string& fileName, const std::string& reason);
/// "Cannot create file "%s". %s".
Error cannotCreateFile(const std::string& fileName, const std::string& reason);
/// A statobject file whose counts announce more than it holds.
Error damagedFile(const std::string& fileName, const std::string& reason);
/// The input/output error for a failed write, from the system's error number:
/// "File access denied", "Disk full" or "I/O error %d"; past the file-size limit (code 27) the
/// text goes on to name `fileName` and what to do.
Error writeError(int errnoValue, const std::string& fileName = "");

/// A property asked for by number or name that a file does not have: not a failure of the
/// analysis but of the request, which the batch program answers as a usage error.
class MissingProperty : public Error {
 public:
  using Error::Error;
};
/// "The file "%s" has no property %s" (the number counted from 1, or the name).
MissingProperty missingProperty(const std::string& fileName, const std::string& property);

/// The I/O code of a text file that could not be opened.
constexpr int kFileNotOpen = 103;

}  // namespace statorium
