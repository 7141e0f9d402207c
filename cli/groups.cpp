/*
 * Supports the grouped forms of the check commands. takeGroupOptions removes the grouping options
 * from the argument list and leaves the rest, in order, for the command's own parsing. readGroups
 * reads the table and resolves the grouping column and the measured properties. It splits the rows
 * into groups and prints the notes and then the "Groups:" line. groupSeries then checks property 0
 * of each group and collects it as one series per group.
 */
#include "cli/groups.h"

#include "cli/cliapp.h"
#include "cli/output.h"
#include "core/session/checkseries.h"

namespace statorium::cli {

namespace {

// Each entry splitNameList returns must be non-empty. Otherwise the error quotes both the option
// and its whole text.
std::vector<std::string> nameList(const std::string& option, const std::string& text) {
  std::vector<std::string> names = splitNameList(text);
  for (const std::string& name : names)
    if (name.empty()) throw UsageError{"an empty name in " + option + " '" + text + "'"};
  return names;
}

}  // namespace

GroupOptions takeGroupOptions(std::vector<std::string>& args, bool withProperties) {
  GroupOptions o;
  bool groupsGiven = false;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // When withProperties is false, "--properties" is not recognised and stays in the rest for the
    // caller to reject.
    const bool known = a == "--by" || a == "--groups" || (withProperties && a == "--properties");
    if (!known) {
      rest.push_back(a);
      continue;
    }
    if (i + 1 == args.size()) throw UsageError{"missing value of " + a};
    // The value is consumed even if it starts with "--", so it is never examined as an option
    // itself.
    const std::string& value = args[++i];
    if (a == "--by") {
      if (value.empty()) throw UsageError{"missing grouping column"};
      // A repeated --by keeps only the last value.
      o.by = value;
    } else if (a == "--groups") {
      o.groups = nameList(a, value);
      groupsGiven = true;
    } else {
      o.properties = nameList(a, value);
      o.propertiesGiven = true;
    }
  }
  // These checks run after the loop, so "--groups" may come before or after "--by".
  if (o.by.empty() && groupsGiven) throw UsageError{"--groups needs --by COLUMN"};
  if (o.by.empty() && o.propertiesGiven) throw UsageError{"--properties needs --by COLUMN"};
  args = std::move(rest);
  return o;
}

PropertySource measuredSource(const std::string& file, int number, const std::string& name) {
  // The number counts from 1 and the index from 0: "--property 3" gives index 2.
  return {file, number - 1, name};
}

TGrouping readGroups(const std::string& file, const GroupOptions& options,
                     const std::vector<PropertySource>& measured, size_t atLeast,
                     std::ostream& out) {
  const TGroupTable table = readGroupTable(file);
  const int column = groupColumnOf(table, options.by);
  std::vector<int> properties;
  for (const PropertySource& source : measured)
    properties.push_back(measuredPropertyOf(table, source));
  // With no measured sources, every numeric property is measured except those in the grouping
  // column. For example, properties in columns 0, 1 and 2 with grouping column 1 give properties 0
  // and 2.
  if (measured.empty())
    for (int p = 0; p < table.numeric.propCount(); ++p)
      if (table.columnOfProperty[static_cast<size_t>(p)] != column) properties.push_back(p);
  TGroupChoice choice;
  choice.names = options.groups;
  choice.atLeast = atLeast;
  const TGrouping grouping = splitByGroups(table, column, properties, choice);
  // The notes come before the "Groups:" line, which is the last thing printed here.
  printNotes(grouping.notes);
  out << groupsLine(grouping) << "\n";
  return grouping;
}

std::vector<TValues> groupSeries(const TGrouping& grouping) {
  std::vector<TValues> series;
  for (const TGroup& g : grouping.groups) {
    // Each series is checked before it is added, so the first group that fails stops the
    // collection.
    requireComparableSeries(g.object.Prop(0), g.name);
    series.push_back(g.object.Prop(0));
  }
  return series;
}

}  // namespace statorium::cli
