# A sample file written again as a statobject file of one property (not timed), the values of
# the sample being the doubles R reads from it.
#   Rscript sample-to-sta.R SAMPLE PATH
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "statobject.R"))
args <- commandArgs(trailingOnly = TRUE)
write_sta(args[2], "bench", list(scan(args[1], quiet = TRUE)))
