#!/bin/sh
# Prints R's numbers for the rows of tests/core/test_effectsizes.cpp (kTwoCases, kManyCases):
# t.test's and var.test's intervals, Hedges' g by its formula and the shares of aov's sums.
# Needs Rscript; run from this folder.
set -e
cd "$(dirname "$0")"
Rscript twoseries.R
Rscript manyseries.R
