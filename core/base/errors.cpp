/*
 * Builds the core's error values. They cover the texts of the floating-point faults, list and file
 * errors, and a mapping from system error numbers to the messages for a failed write. Each
 * function returns the error object and leaves throwing it to the caller.
 */
#include "core/base/errors.h"

#include <cerrno>

namespace statorium {

namespace {
const char* floatText(FloatError::Kind kind) {
  switch (kind) {
    case FloatError::Kind::DivideByZero:
      return "Floating point division by zero";
    case FloatError::Kind::Invalid:
      return "Invalid floating point operation";
    case FloatError::Kind::Overflow:
      return "Floating point overflow";
  }
  // A Kind value outside the three enumerators falls back to the text for an invalid operation.
  return "Invalid floating point operation";
}
}  // namespace

FloatError::FloatError(Kind kind) : Error(floatText(kind)), m_kind(kind) {}

// For example, FloatError(Overflow, "x") carries "Floating point overflow: x".
FloatError::FloatError(Kind kind, const std::string& cause)
    : Error(explained(floatText(kind), cause)), m_kind(kind) {}

Error explained(const std::string& message, const std::string& cause) {
  std::string text = message;
  text += ": ";
  text += cause;
  return Error(text);
}

// For example, listIndexError(-1) gives "List index out of bounds (-1)".
Error listIndexError(long long index) {
  std::string text = "List index out of bounds (";
  text += std::to_string(index);
  text += ')';
  return Error(text);
}

Error classCountError() {
  return Error("Class count error");
}

Error ioError(int code) {
  return Error("I/O error " + std::to_string(code));
}

Error cannotOpenFile(const std::string& fileName, const std::string& reason) {
  return Error("Cannot open file \"" + fileName + "\". " + reason);
}

Error cannotCreateFile(const std::string& fileName, const std::string& reason) {
  return Error("Cannot create file \"" + fileName + "\". " + reason);
}

// Unlike cannotOpenFile, this message says "Cannot read file", for a file that opened but could
// not be read.
Error damagedFile(const std::string& fileName, const std::string& reason) {
  return Error("Cannot read file \"" + fileName + "\". " + reason);
}

MissingProperty missingProperty(const std::string& fileName, const std::string& property) {
  return MissingProperty("The file \"" + fileName + "\" has no property " + property);
}

Error writeError(int errnoValue, const std::string& fileName) {
  // Several error numbers share one message: EACCES, EPERM and EROFS give "File access denied",
  // and ENOSPC and EDQUOT give "Disk full".
  switch (errnoValue) {
    case EACCES:
    case EPERM:
    case EROFS:
      return Error("File access denied");
    case ENOSPC:
    case EDQUOT:
      return Error("Disk full");
    case EFBIG:
      // The result is "I/O error N: " followed by the quoted file name, or "the file" when no name
      // is given, and then the advice.
      return explained(ioError(errnoValue).what(),
                       (fileName.empty() ? std::string("the file") : "\"" + fileName + "\"") +
                           " would pass the largest file size this session may write (ulimit "
                           "-f); save less data, or raise the limit and save again.");
    default:
      // Any other number gives the plain "I/O error N".
      return ioError(errnoValue);
  }
}

}  // namespace statorium
