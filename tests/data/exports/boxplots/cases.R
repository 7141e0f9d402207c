# Writes cases.txt: the series of the box plot and Q-Q plot tests, one a line, "name<TAB>values".
# The values are drawn here rather than written for the code: ties from rounding, an offset of
# 1e9, a spread of magnitudes, the smallest counts and two thousand values.
set.seed(20261213)
cases <- list(
  "ties" = c(round(rnorm(37, 50, 8)), 95, 96, 5),
  "offset 1e9" = c(1e9 + rnorm(24) / 10, 1e9 + 3),
  "n = 1" = 7.25,
  "n = 2" = c(3.1, 4.7),
  "n = 3" = c(2.2, 2.9, 5),
  "n = 5" = c(12.1, 14.3, 11.8, 40, 13),
  "hinges differ" = c(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 31, 32),
  # Found by drawing small exponential samples: 9 is beyond the whisker of the type 7 box only.
  "rules disagree" = c(1, 9, 3, 1, 3, 2, 8, 3),
  "lognormal" = rlnorm(60),
  "all equal" = rep(4.5, 6),
  "zero box length" = c(rep(5, 10), 4, 6),
  "negative" = -round(rexp(30, 0.1), 1),
  "two thousand" = round(rnorm(2000, 170, 9), 1)
)
lines <- vapply(names(cases), function(name) {
  paste0(name, "\t", paste(sprintf("%.17g", cases[[name]]), collapse = " "))
}, "")
writeLines(lines, "cases.txt")
