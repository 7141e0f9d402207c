# R's textbook tests on the samples the calibration program dumped (scripts/calibrate): one
# line per case and size, "test|data|n|rate" with the share R rejects at 0.05.
#
#   Rscript scripts/calibrate-r.R DIR
args <- commandArgs(trailingOnly = TRUE)
dir <- args[1]
pvalue <- function(test, v) {
  x <- v[[1]]
  switch(test,
    # Kolmogorov's test with the parameters estimated from the same sample, as the program does.
    ks.norm = suppressWarnings(ks.test(x, "pnorm", mean(x), sd(x))$p.value),
    ks.exp = suppressWarnings(ks.test(x, "pexp", 1 / mean(x))$p.value),
    # The normal approximation without continuity correction, as the U-criterion.
    wilcox = suppressWarnings(wilcox.test(x, v[[2]], exact = FALSE, correct = FALSE)$p.value),
    var = var.test(x, v[[2]])$p.value,
    welch = t.test(x, v[[2]])$p.value,
    paired = t.test(x, v[[2]], paired = TRUE)$p.value,
    bartlett = bartlett.test(v)$p.value,
    anova = oneway.test(values ~ ind, stack(setNames(v, c("a", "b", "c"))),
                        var.equal = TRUE)$p.value,
    kruskal = kruskal.test(v)$p.value,
    cor = cor.test(x, v[[2]])$p.value)
}
for (file in list.files(dir, pattern = "^[0-9]+_[0-9]+[.]txt$", full.names = TRUE)) {
  lines <- readLines(file)
  test <- lines[1]
  samples <- lines[-(1:4)]
  rejected <- 0
  for (s in samples) {
    v <- lapply(strsplit(strsplit(s, ";", fixed = TRUE)[[1]], ",", fixed = TRUE), as.numeric)
    p <- pvalue(test, v)
    if (is.na(p) || p < 0.05) rejected <- rejected + 1
  }
  cat(sprintf("%s|%s|%s|%.1f %%\n", lines[2], lines[3], lines[4],
              100 * rejected / length(samples)))
}
