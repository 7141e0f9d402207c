#pragma once
// Composing a statobject from series files: the texts that describe a candidate property, and
// the composition itself, shared by the composition window and the batch program.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/statsobject.h"
#include "core/model/values.h"

namespace statorium {

/// The texts of one row of the property lists: the full path, the number of distinct values,
/// the smallest value, the average and the largest value (4 decimals each) and the file name
/// without its folder.
struct PropertyRow {
  std::string path;
  std::string count;
  std::string min;
  std::string avg;
  std::string max;
  std::string fileName;
};

/// The row of a sample read from `path`; nothing for an empty sample.
std::optional<PropertyRow> propertyRow(const std::string& path, const TValues& values);

/// Where one property of a composed object comes from.
struct PropertySource {
  PropertySource() = default;
  PropertySource(std::string file, int property = 0, std::string propertyName = {})
      : fileName(std::move(file)), number(property), name(std::move(propertyName)) {}
  std::string fileName;
  /// The property of a statobject file (from 0), for readers that take it by number.
  int number = 0;
  /// The property's name in the file's header; when not empty it is taken instead of `number`.
  /// A name of digits (as typed where a number is expected) with `number` its value less one is
  /// either: the property so named, else property `number`.
  std::string name;
};

/// Reads the sample of one source.
using SourceReader = std::function<TValues(const PropertySource&)>;

/// A new statobject named `name` (UTF-8) whose properties are the samples `read` gives for the
/// sources, in their order and with the values in file order. A source that gives no value adds
/// no property. Errors of `read` propagate.
TStatsObject composeObject(const std::string& name, const std::vector<PropertySource>& sources,
                           const SourceReader& read);

/// Reads property `source.number` (or the one `source.name` names) of a file as the sample
/// opening does, without asking: a statobject file gives that property, any other file is one
/// property. A property the file does not have fails with "The file "FILE" has no property N"
/// (N counted from 1, or the name), digits that mean two properties as propertyOf does; reading errors propagate, a file without values fails as
/// openValues does. What the reading noticed goes to `notes` when given.
TValues openProperty(const PropertySource& source, ReadNotes* notes = nullptr);

/// The files of one composition, each statobject or table read once however many of its
/// properties are taken (a table of 50 columns is read once, not 50 times).
class TSourceFiles {
 public:
  /// openProperty through the files read so far. The reader's own notes of a file are given
  /// with its first property only. Fails as openProperty does; a file that fails is not kept.
  TValues open(const PropertySource& source, ReadNotes* notes = nullptr);

 private:
  std::map<std::string, std::unique_ptr<TStatsObject>> m_objects;
};

/// The position (from 0) of the property of `obj` named `name` in its file's header; -1 when
/// none is.
int propertyNamed(const TStatsObject& obj, const std::string& name);

/// The position (from 0) of the property of `obj` that `source` means (by name, or by number);
/// -1 when there is none. Digits that name one property and number another fail with
/// MissingProperty ("In "FILE", "2" is property number 2 and the name of property number 3."),
/// since either choice could be the wrong one.
int propertyOf(const TStatsObject& obj, const PropertySource& source);

}  // namespace statorium
