# The statobject files of the comparison (not timed): PROPERTIES properties of OBSERVATIONS
# observations built from four common factors plus noise of each property's own, so that most
# pairs are correlated, some strongly, and every covariance matrix has full rank. The values are
# those of measurements written with 15 significant digits (the doubles nearest to them), no two
# equal in the file. The same SEED gives the same file. A PATH ending in .csv gets the same table
# as a CSV file instead, as R's write.table writes it (a header row of the names p1, p2, ...,
# then one row per observation, 15 significant digits).
#   Rscript make-data.R PATH PROPERTIES OBSERVATIONS SEED
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "statobject.R"))
source(file.path(here, "digits15.R"))
args <- commandArgs(trailingOnly = TRUE)
p <- as.integer(args[2])
m <- as.integer(args[3])
set.seed(as.integer(args[4]))
loading <- matrix(rnorm(p * 4), p, 4)
factors <- matrix(rnorm(m * 4), m, 4)
x <- factors %*% t(loading) + matrix(rnorm(m * p), m, p) + rep(10 * (seq_len(p) - 1), each = m)
# A value equal to one before it gets a further draw of noise (of the properties' own spread).
x[] <- distinct15(as.vector(x), function(x, i) x[i] + rnorm(length(i)))
if (grepl("[.]csv$", args[1])) {
  colnames(x) <- paste0("p", seq_len(p))
  write.table(x, args[1], sep = ",", quote = FALSE, row.names = FALSE)
} else {
  write_sta(args[1], "bench", x)
}
