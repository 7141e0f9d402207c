#pragma once
// The grouped forms of the check commands: one table whose rows a grouping column splits into
// the groups the file-per-group forms read from files.

#include <ostream>
#include <string>
#include <vector>

#include "core/session/composition.h"
#include "core/session/grouping.h"

namespace statorium::cli {

/// "--by COLUMN", "--groups A,B,..." and, where a command takes them, "--properties a,b,c".
struct GroupOptions {
  std::string by;  // empty: the file-per-group form
  std::vector<std::string> groups;
  std::vector<std::string> properties;
  bool propertiesGiven = false;
};

/// Takes the grouping options out of `args`. "--properties" is a UsageError unless
/// `withProperties`; "--groups" or "--properties" without "--by", an option without its value
/// and an empty name in a list are UsageErrors.
GroupOptions takeGroupOptions(std::vector<std::string>& args, bool withProperties);

/// The measured property that "--property N|NAME" gives (`number` from 1, `name` as typed).
PropertySource measuredSource(const std::string& file, int number, const std::string& name);

/// Reads `file`, splits it by the grouping column into groups of the measured properties
/// (`measured`; every property but the grouping column when empty), prints the reading's notes
/// and then the "Groups: ..." line to `out`. `atLeast` is the fewest groups the command takes.
/// Fails as readGroupTable, groupColumnOf (MissingProperty), measuredPropertyOf and
/// splitByGroups do.
TGrouping readGroups(const std::string& file, const GroupOptions& options,
                     const std::vector<PropertySource>& measured, size_t atLeast,
                     std::ostream& out);

/// The values of property 0 of each group, each checked as a file's series is
/// (requireComparableSeries, naming the group).
std::vector<TValues> groupSeries(const TGrouping& grouping);

}  // namespace statorium::cli
