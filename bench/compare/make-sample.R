# The sample files of realistic data of the comparison (not timed): for each PATH MEAN pair, SIZE
# values of the normal law N(MEAN, SIGMA) written by write.table, one a line with 15 significant
# digits, as measurements come from other programs. No value occurs twice, neither in one file
# nor across the files of one call. The same SEED gives the same files.
#   Rscript make-sample.R SIZE SIGMA SEED PATH MEAN [PATH MEAN ...]
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "digits15.R"))
args <- commandArgs(trailingOnly = TRUE)
n <- as.integer(args[1])
sigma <- as.numeric(args[2])
set.seed(as.integer(args[3]))
files <- matrix(args[-(1:3)], nrow = 2)
paths <- files[1, ]
means <- rep(as.numeric(files[2, ]), each = n)
x <- distinct15(rnorm(length(means), means, sigma),
                function(x, i) rnorm(length(i), means[i], sigma))
for (k in seq_along(paths)) {
  write.table(x[(k - 1) * n + seq_len(n)], paths[k], row.names = FALSE, col.names = FALSE)
}
