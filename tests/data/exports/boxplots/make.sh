#!/bin/sh
# Makes the fixtures of the box plot and Q-Q plot tests (tests/core/test_boxstats.cpp):
# cases.txt, the series, and expected.txt, R's quantile(type = 7), boxplot.stats, mean and
# qqnorm of each. Needs Rscript; run from anywhere.
set -e
cd "$(dirname "$0")"
Rscript cases.R
Rscript expected.R
