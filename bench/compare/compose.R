# What `statorium-cli compose --name NAME --out PATH FILE[:N]...` does, in R: every sample file
# read (scan), or column N (a number or a header name) of a CSV table, or property N of a
# statobject file, written as the next property of a statobject file at PATH. A table named by
# several arguments is read once.
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "statobject.R"))
args <- commandArgs(trailingOnly = TRUE)
option <- function(name) args[match(name, args) + 1]
files <- args[-c(match(c("--name", "--out"), args), match(c("--name", "--out"), args) + 1)]
tables <- list()
table <- function(path) {
  if (is.null(tables[[path]])) {
    tables[[path]] <<- if (grepl("[.]sta$", path)) {
      read_sta(path)
    } else {
      # With the column classes given read.csv is as fast as scan (about 1.2 s of CPU for
      # 50 x 10^5 values); without them it spends ten times that guessing them.
      as.matrix(read.csv(path, colClasses = "numeric", check.names = FALSE))
    }
  }
  tables[[path]]
}
property <- function(argument) {
  path <- sub(":[^:]*$", "", argument)
  if (path == argument || file.exists(argument)) return(scan(argument, quiet = TRUE))
  n <- sub(".*:", "", argument)
  x <- table(path)
  if (grepl("^[0-9]+$", n)) x[, as.integer(n)] else x[, n]
}
write_sta(option("--out"), option("--name"), lapply(files, property))
