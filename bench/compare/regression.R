# What `statorium-cli regression FILE K` does, in R, with R's own vectorized means: the table read
# (a statobject file, or a CSV file with read.csv); the multiple correlation of property K with
# all others (from the inverse of cor(x)); the linear regression of property K on all other
# properties without a constant term (lm), its coefficients with 95% edges (confint; a
# coefficient whose t is within the quantile written as 0) and standardized values; the residual
# variance with its 95% interval (chi-square); "Intervals": the fitted value of every observation
# with its 95% confidence interval (predict with interval = "confidence"); the model's F against
# its 5% quantile. Printed with the CLI's texts (four decimals, whole columns formatted at once
# and written with writeLines).
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "statobject.R"))
args <- commandArgs(trailingOnly = TRUE)
x <- read_table(args[1])
k <- as.integer(args[2])
f4 <- function(v) {
  s <- sprintf("%.4f", v)
  s[s == "-0.0000"] <- "0.0000"
  s
}
tabbed <- function(...) paste(..., sep = "\t")
y <- x[, k]
others <- x[, -k]
R <- sqrt(1 - 1 / solve(cor(x))[k, k])
fit <- lm(y ~ others - 1)
s <- summary(fit)
ci <- confint(fit)
a <- coef(fit)
t <- s$coefficients[, 3]
df <- fit$df.residual
shown <- f4(a)
shown[abs(t) <= qt(0.975, df)] <- "0.0000"
standardized <- a * apply(others, 2, sd) / sd(y)
variance <- s$sigma^2
writeLines(c("Regression parameters",
             tabbed(" Ak-", paste(f4(ci[, 1]), collapse = "\t")),
             tabbed(" Ak", paste(shown, collapse = "\t")),
             tabbed(" Ak+", paste(f4(ci[, 2]), collapse = "\t")),
             strrep("\t", length(a)),
             tabbed(" st. Ak", paste(f4(standardized), collapse = "\t")),
             ""))
intervals <- predict(fit, interval = "confidence")
writeLines(c("Intervals", tabbed("", "value-", "value", "value+"),
             tabbed("D*D", f4(df * variance / qchisq(0.975, df)), f4(variance),
                    f4(df * variance / qchisq(0.025, df))),
             "\t\t\t",
             tabbed(paste0("Y", seq_len(nrow(x))), f4(intervals[, 2]), f4(intervals[, 1]),
                    f4(intervals[, 3])),
             ""))
f <- s$fstatistic
q <- qf(0.95, f[2], f[3])
writeLines(c(if (f[1] > q) "Regression is important (f > F):" else "Regression is NOT importan (f <= F):",
             sprintf("f = %.4f", f[1]), sprintf("F(.05, n1, n2) = %.4f", q), "",
             sprintf("R2 = %.4f", R^2)))
