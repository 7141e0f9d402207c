#pragma once
// The law of Kolmogorov's distance of a sample from a law fitted to that very sample, for the
// exponential, uniform and Weibull laws: the fit follows the sample, so the distance is far
// smaller than Kolmogorov's law (that of a law given in advance) expects.

#include <cstddef>
#include <cstdint>

namespace statorium {

/// The laws whose fitted distance is tabled.
enum class FittedLaw { Exponential = 0, Uniform = 1, Weibull = 2 };

/// The sample sizes of the tables; between them the quantiles run linearly in 1 / sqrt(N),
/// beyond the last they stay those of the last: sqrt(N) D has then all but reached its limit
/// (Stephens' modified distances, which make the quantiles the same for every N, change it by
/// less than 0.5% from 1000 values on).
inline constexpr int kFittedSizes[] = {4,   5,   6,   7,   8,   9,   10,  12,  14,  16,
                                       18,  20,  25,  30,  35,  40,  50,  60,  70,  85,
                                       100, 120, 150, 200, 250, 300, 400, 500, 700, 1000};
inline constexpr size_t kFittedSizeCount = sizeof(kFittedSizes) / sizeof(kFittedSizes[0]);

/// The upper-tail probabilities whose quantiles the tables hold, falling.
inline constexpr long double kFittedLevels[] = {
    0.999L, 0.995L, 0.99L, 0.98L,  0.95L, 0.9L,    0.85L,  0.8L,    0.75L, 0.7L,  0.6L,
    0.5L,   0.4L,   0.3L,  0.25L,  0.2L,  0.15L,   0.1L,   0.08L,   0.06L, 0.05L, 0.04L,
    0.03L,  0.025L, 0.02L, 0.015L, 0.01L, 0.0075L, 0.005L, 0.0025L, 0.001L};
inline constexpr size_t kFittedLevelCount = sizeof(kFittedLevels) / sizeof(kFittedLevels[0]);

/// The fewest values the tables cover.
inline constexpr int32_t kFittedLeast = 4;

namespace fittedtables {
/// kQuantiles[law][size][level]: the value sqrt(N) D exceeds with probability kFittedLevels[level]
/// at N = kFittedSizes[size] (core/model/fittedlawtables.cpp, written by bench/kolmogorovtables.cpp).
extern const long double kQuantiles[3][kFittedSizeCount][kFittedLevelCount];
}  // namespace fittedtables

/// The probability that sqrt(N) D, D the largest |F - Fn| of N observations from the law `law`
/// fitted to them (lambda = 1 / mean; a, b by the moments; alpha, beta by the probability
/// plot), reaches `lambda`: the simulated quantiles of the tables, interpolated between sizes,
/// and between the levels linearly in the normal score of the probability (beyond the outer
/// levels the nearest piece goes on). Kept within [0, 1]. N below kFittedLeast or a lambda that
/// is not finite fails with a FloatError (an invalid operation).
long double FittedDistanceProbability(FittedLaw law, long double lambda, int32_t N);

}  // namespace statorium
