# Writes R's numbers for the series of cases.txt, one line each, "name<TAB>key<TAB>values":
#   quantile7  quantile(x, c(0.1, 0.25, 0.5, 0.75, 0.9), type = 7)
#   box7       the box of the type 7 quartiles with whiskers at the most extreme values within
#              1.5 box lengths: lower whisker, q1, median, q3, upper whisker
#   out7       the values beyond those whiskers, ascending
#   tukey      boxplot.stats(x)$stats (Tukey's hinges) and, on the line "tukeyout", its $out
#   mean       mean(x)
#   sd         sd(x), written as 0 for a single value (where R has none)
#   qq         qqnorm(x)$x in the order of sort(x): qnorm(ppoints(n))
num <- function(v) paste(sprintf("%.17g", v), collapse = " ")
out <- character()
for (line in readLines("cases.txt")) {
  parts <- strsplit(line, "\t")[[1]]
  name <- parts[1]
  x <- as.numeric(strsplit(parts[2], " ")[[1]])
  q <- quantile(x, c(0.25, 0.5, 0.75), type = 7, names = FALSE)
  reach <- 1.5 * (q[3] - q[1])
  beyond <- x < q[1] - reach | x > q[3] + reach
  whiskers <- range(x[!beyond])
  b <- boxplot.stats(x)
  qq <- qqnorm(x, plot.it = FALSE)
  add <- function(key, v) out <<- c(out, paste0(name, "\t", key, "\t", num(v)))
  add("quantile7", quantile(x, c(0.1, 0.25, 0.5, 0.75, 0.9), type = 7, names = FALSE))
  add("box7", c(whiskers[1], q, whiskers[2]))
  add("out7", sort(x[beyond]))
  add("tukey", b$stats)
  add("tukeyout", sort(b$out))
  add("mean", mean(x))
  add("sd", if (length(x) > 1) sd(x) else 0)
  add("qq", qq$x[order(x)])
}
writeLines(out, "expected.txt")
