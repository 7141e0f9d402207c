# Samples of many ties for the comparison (not timed): SIZE values of the normal law N(100, 15)
# written by write.table with one decimal, as measurements read to a tenth come: some 1200 to
# 1600 distinct values repeated over the whole file. The same SEED gives the same file.
#   Rscript make-ties.R SIZE SEED PATH
args <- commandArgs(trailingOnly = TRUE)
set.seed(as.integer(args[2]))
write.table(round(rnorm(as.integer(args[1]), 100, 15), 1), args[3], row.names = FALSE,
            col.names = FALSE)
