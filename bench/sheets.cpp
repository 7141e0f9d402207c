// Reading a workbook against reading the same numbers as CSV: the time of each at growing row
// counts up to a spreadsheet's 1,048,576 rows, and the peak memory of statorium-cli describing
// the largest of each, beside the size of the values themselves.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchdata.h"
#include "core/io/packagefiles.h"

namespace statorium::bench {
namespace {

constexpr int kColumns = 5;

// The numbers of a table of `rows` rows of five columns, as measurements come from another
// program: normal values with 15 significant digits.
std::vector<std::string> cellTexts(int64_t rows) {
  std::mt19937_64 gen(23);
  std::normal_distribution<double> d(100.0, 15.0);
  std::vector<std::string> texts(static_cast<size_t>(rows * kColumns));
  char buffer[32];
  for (std::string& t : texts) {
    std::snprintf(buffer, sizeof buffer, "%.15g", d(gen));
    t = buffer;
  }
  return texts;
}

std::string columnLetter(int j) {
  return std::string(1, static_cast<char>('A' + j));
}

// The workbook as a spreadsheet program writes one: every cell with its reference, the header
// in inline strings.
void writeWorkbook(const std::string& path, int64_t rows, const std::vector<std::string>& texts) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"" + main +
                      "\"><sheetData><row r=\"1\">";
  for (int j = 0; j < kColumns; ++j)
    sheet += "<c r=\"" + columnLetter(j) + "1\" t=\"inlineStr\"><is><t>" + columnLetter(j) +
             "</t></is></c>";
  sheet += "</row>";
  for (int64_t i = 0; i < rows; ++i) {
    const std::string r = std::to_string(i + 2);
    sheet += "<row r=\"" + r + "\">";
    for (int j = 0; j < kColumns; ++j)
      sheet += "<c r=\"" + columnLetter(j) + r + "\"><v>" +
               texts[static_cast<size_t>(i * kColumns + j)] + "</v></c>";
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                              "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", std::move(sheet)},
  };
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0)
      throw std::runtime_error("cannot add " + name);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
}

void writeCsv(const std::string& path, int64_t rows, const std::vector<std::string>& texts) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + path);
  std::fputs("A,B,C,D,E\n", f);
  for (int64_t i = 0; i < rows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      std::fputs(texts[static_cast<size_t>(i * kColumns + j)].c_str(), f);
      std::fputc(j + 1 < kColumns ? ',' : '\n', f);
    }
  std::fclose(f);
}

// The table of `rows` rows as a workbook or as CSV, made on first use.
const std::string& tableFile(int64_t rows, bool workbook) {
  static std::map<std::pair<int64_t, bool>, std::unique_ptr<TempFile>> files;
  auto& file = files[{rows, workbook}];
  if (!file) {
    file = std::make_unique<TempFile>("sheet" + std::to_string(rows), workbook ? ".xlsx" : ".csv");
    const std::vector<std::string> texts = cellTexts(rows);
    if (workbook)
      writeWorkbook(file->path(), rows, texts);
    else
      writeCsv(file->path(), rows, texts);
  }
  return file->path();
}

void tableRows(benchmark::internal::Benchmark* b) {
  for (int64_t rows : {65536, 262144, 1048576}) b->Arg(rows);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);
}

// Reading the whole table into its columns, as every window and command does first. Wall time:
// the CSV reader parses on both cores.
void readTable(benchmark::State& state, bool workbook) {
  const int64_t rows = state.range(0);
  const std::string& path = tableFile(rows, workbook);
  for (auto _ : state) {
    TDataTable table = readTableFile(path);
    benchmark::DoNotOptimize(table.columns.data());
  }
  setSize(state, rows);
}

void SheetRead(benchmark::State& state) {
  readTable(state, true);
}
BENCHMARK(SheetRead)->Name("ReadTable/xlsx")->Apply(tableRows);

void CsvRead(benchmark::State& state) {
  readTable(state, false);
}
BENCHMARK(CsvRead)->Name("ReadTable/csv")->Apply(tableRows);

// The peak resident memory of `statorium-cli describe` on the table (a process of its own, so
// that nothing of this program counts), in MiB, with the values' own size (five columns of
// 16-byte numbers) beside it and their ratio.
void describePeak(benchmark::State& state, bool workbook) {
  const int64_t rows = state.range(0);
  const std::string& path = tableFile(rows, workbook);
  double peak = 0;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      execl(STATORIUM_CLI_PATH, STATORIUM_CLI_PATH, "describe", path.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("statorium-cli describe failed");
      return;
    }
    peak = static_cast<double>(usage.ru_maxrss) / 1024;
  }
  const double values = static_cast<double>(rows) * kColumns * sizeof(long double) / (1 << 20);
  state.counters["peak_MiB"] = peak;
  state.counters["values_MiB"] = values;
  state.counters["peak_per_values"] = peak / values;
}

void SheetPeak(benchmark::State& state) {
  describePeak(state, true);
}
BENCHMARK(SheetPeak)
    ->Name("DescribePeak/xlsx")
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void CsvPeak(benchmark::State& state) {
  describePeak(state, false);
}
BENCHMARK(CsvPeak)
    ->Name("DescribePeak/csv")
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace statorium::bench
