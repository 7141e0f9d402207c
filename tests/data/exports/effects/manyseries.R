options(digits=17)
set.seed(7)
m <- function(name, groups) {
  y <- unlist(groups); g <- factor(rep(seq_along(groups), lengths(groups)))
  s <- summary(aov(y ~ g))[[1]]; ssb <- s[1, "Sum Sq"]; ssw <- s[2, "Sum Sq"]; msw <- s[2, "Mean Sq"]
  k <- length(groups)
  cat(sprintf("  {\"%s\",\n   {%s},\n   %.17gL, %.17gL, %s},\n", name,
      paste(sapply(groups, function(v) paste0("{", paste(sprintf("%.17g", v), collapse=", "), "}")), collapse=",\n    "),
      ssb/(ssb+ssw), (ssb - (k-1)*msw)/(ssb+ssw+msw), if (grepl("offset", name)) "1e-7L" else "1e-12L"))
}
rd <- function(f) scan(f, quiet=TRUE, skip=1)
m("filling lines", list(rd("../../../../data/examples/line-a.txt"), rd("../../../../data/examples/line-b.txt"), rd("../../../../data/examples/line-c.txt")))
m("ties, unequal sizes", list(round(rnorm(4, 5)), round(rnorm(9, 5.5)), round(rnorm(6, 6))))
m("offset 1e6, two values each", list(1e6 + c(0.01, 0.03), 1e6 + c(0.02, 0.05), 1e6 + c(0.04, 0.02)))
m("negative omega", list(c(1.2, 3.4, 2.2), c(2.5, 1.9, 3.0, 1.1), c(2.4, 2.0)))
