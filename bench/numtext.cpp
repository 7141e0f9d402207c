// The exact number texts of the large outputs (core/base/exactformat) against the standard library's
// std::to_chars made to give the same bytes, and against the printf way they replace: 10^6
// realistic values (15 significant digits, all distinct) as the 23-character field of a sample
// file, and as standardized scores with four decimals, as the grids of the transformed data
// print them. Before timing, each way's texts are checked to be those of exactformat.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/benchdata.h"
#include "core/base/exactformat.h"
#include "core/base/numtext.h"

namespace statorium::bench {
namespace {

constexpr int64_t kValues = 1000000;

enum class Way { ExactFormat, ToChars, Printf };

// Values of N(100, 15) as a file of another program holds them: 15 significant digits, read
// back as the nearest double, all distinct.
const std::vector<long double>& realisticValues() {
  static const std::vector<long double> values = [] {
    std::mt19937_64 rng(2026);
    std::normal_distribution<double> normal(100.0, 15.0);
    std::vector<long double> v(static_cast<size_t>(kValues));
    char text[32];
    for (long double& x : v) {
      std::snprintf(text, sizeof text, "%.14e", normal(rng));
      x = std::strtod(text, nullptr);
    }
    return v;
  }();
  return values;
}

// formatFileField(v) by std::to_chars: its "d.dddddddddddddde+XX" rearranged into the field's
// sign, 'E' and exponent of four digits.
void toCharsFileField(long double v, char* out) {
  if (!std::isfinite(v)) {
    const std::string s = formatFileField(v);
    std::memcpy(out, s.data(), kFileFieldLength);
    return;
  }
  char text[64];
  const char* end =
      std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific, 14).ptr;
  out[0] = std::signbit(v) && v != 0 ? '-' : ' ';
  std::memcpy(out + 1, text, 16);
  out[17] = 'E';
  out[18] = text[17];
  const size_t exponentDigits = static_cast<size_t>(end - (text + 18));
  std::memset(out + 19, '0', 4);
  std::memcpy(out + kFileFieldLength - exponentDigits, text + 18, exponentDigits);
}

// formatFixed(v, decimals) by std::to_chars where writeFixed makes it itself (below 0.999 *
// 10^(10 - decimals)): no sign on a text of zeros, the locale's decimal separator.
char* toCharsFixed(char* out, double v, int decimals) {
  if (!std::isfinite(v) || !(std::fabs(v) < 0.999 * std::pow(10.0, 10 - decimals))) {
    const std::string s = formatFixed(v, decimals);
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
  }
  char* const begin = out + 1;
  char* end = std::to_chars(begin, out + kFixedLength, std::fabs(v), std::chars_format::fixed,
                            decimals)
                  .ptr;
  char* point = nullptr;
  bool zero = true;
  for (char* p = begin; p < end; ++p) {
    if (*p == '.') point = p;
    else if (*p != '0') zero = false;
  }
  if (point != nullptr) *point = decimalSeparator();
  if (std::signbit(v) && !zero) {
    *out = '-';
    return end;
  }
  std::memmove(out, begin, static_cast<size_t>(end - begin));
  return end - 1;
}

void fileField(Way way, long double v, char* out) {
  switch (way) {
    case Way::ExactFormat:
      writeFileField(v, out);
      break;
    case Way::ToChars:
      toCharsFileField(v, out);
      break;
    case Way::Printf:
      std::memcpy(out, formatFileField(v).data(), kFileFieldLength);
      break;
  }
}

char* fixed(Way way, double v, char* out) {
  switch (way) {
    case Way::ExactFormat:
      return writeFixed(out, v, 4);
    case Way::ToChars:
      return toCharsFixed(out, v, 4);
    case Way::Printf: {
      const std::string s = formatFixed(v, 4);
      std::memcpy(out, s.data(), s.size());
      return out + s.size();
    }
  }
  return out;
}

// The texts of `way` one after another, as a file or a grid collects them.
std::string fileFields(Way way, const std::vector<long double>& values) {
  std::string text(values.size() * kFileFieldLength, ' ');
  char* out = text.data();
  for (long double v : values) {
    fileField(way, v, out);
    out += kFileFieldLength;
  }
  return text;
}

std::string fixedTexts(Way way, const std::vector<double>& values) {
  std::string text(values.size() * (kFixedLength + 1), ' ');
  char* out = text.data();
  for (double v : values) {
    out = fixed(way, v, out);
    *out++ = '\t';
  }
  text.resize(static_cast<size_t>(out - text.data()));
  return text;
}

void FileFields(benchmark::State& state, Way way) {
  const std::vector<long double>& values = realisticValues();
  if (fileFields(way, values) != fileFields(Way::ExactFormat, values)) {
    state.SkipWithError("the texts differ from exactformat's");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(fileFields(way, values));
  setSize(state, kValues);
}

void FixedTexts(benchmark::State& state, Way way) {
  std::vector<double> scores;
  scores.reserve(realisticValues().size());
  for (long double v : realisticValues()) scores.push_back(static_cast<double>((v - 100) / 15));
  if (fixedTexts(way, scores) != fixedTexts(Way::ExactFormat, scores)) {
    state.SkipWithError("the texts differ from exactformat's");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(fixedTexts(way, scores));
  setSize(state, kValues);
}

// One size only: the texts take the same time each, at every size.
void oneMillion(benchmark::internal::Benchmark* b) {
  b->ArgName("values")->Arg(kValues)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(FileFields, exactformat, Way::ExactFormat)
    ->Name("NumberTexts/FileField/exactformat")
    ->Apply(oneMillion);
BENCHMARK_CAPTURE(FileFields, to_chars, Way::ToChars)
    ->Name("NumberTexts/FileField/to_chars")
    ->Apply(oneMillion);
BENCHMARK_CAPTURE(FileFields, printf, Way::Printf)
    ->Name("NumberTexts/FileField/printf")
    ->Apply(oneMillion);
BENCHMARK_CAPTURE(FixedTexts, exactformat, Way::ExactFormat)
    ->Name("NumberTexts/Fixed4/exactformat")
    ->Apply(oneMillion);
BENCHMARK_CAPTURE(FixedTexts, to_chars, Way::ToChars)
    ->Name("NumberTexts/Fixed4/to_chars")
    ->Apply(oneMillion);
BENCHMARK_CAPTURE(FixedTexts, printf, Way::Printf)
    ->Name("NumberTexts/Fixed4/printf")
    ->Apply(oneMillion);

}  // namespace
}  // namespace statorium::bench
