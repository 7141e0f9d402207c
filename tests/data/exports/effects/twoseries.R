options(digits = 17)
set.seed(20261213)
J <- function(df) exp(lgamma(df/2) - lgamma((df-1)/2)) / sqrt(df/2)
two <- function(name, x, y, paired) {
  x0 <- x; y0 <- y
  if (paired) {
    n <- min(length(x), length(y)); x <- x[1:n]; y <- y[1:n]
    ci <- t.test(x, y, paired = TRUE)$conf.int; dd <- mean(x - y)
    d <- mean(x - y) / sd(x - y); df <- n - 1; v <- 1/n + d^2/(2*n)
  } else {
    tt <- t.test(x, y); ci <- tt$conf.int; dd <- mean(x) - mean(y)
    n1 <- length(x); n2 <- length(y); df <- n1 + n2 - 2
    sp <- sqrt(((n1-1)*var(x) + (n2-1)*var(y)) / df); d <- (mean(x)-mean(y))/sp
    v <- 1/n1 + 1/n2 + d^2/(2*(n1+n2))
  }
  g <- J(df) * d; h <- qnorm(0.975) * J(df) * sqrt(v)
  vt <- var.test(x0, y0)
  cat(sprintf("  {\"%s\", %s,\n   {%s},\n   {%s},\n   {%.17gL, %.17gL, %.17gL}, {%.17gL, %.17gL, %.17gL}, {%.17gL, %.17gL, %.17gL}, %s},\n",
      name, if (paired) "true" else "false",
      paste(sprintf("%.17g", x0), collapse = ", "), paste(sprintf("%.17g", y0), collapse = ", "),
      dd, ci[1], ci[2], g, g - h, g + h, vt$estimate, vt$conf.int[1], vt$conf.int[2], if (grepl("offset", name)) "1e-7L" else "1e-12L"))
}
x <- round(rnorm(7, 10, 2), 1); y <- round(rnorm(12, 11, 3), 1)
two("ties, unequal sizes", x, y, FALSE)
two("offset 1e6", 1e6 + c(0.0012, 0.0031, 0.0007, 0.0025), 1e6 + c(0.0019, 0.0040, 0.0033, 0.0051, 0.0028), FALSE)
two("two and three values", c(3.1, 4.7), c(2.2, 2.9, 5.0), FALSE)
n <- read.csv("../../../../data/examples/body-north.csv"); s <- read.csv("../../../../data/examples/body-south.csv")
two("body heights", n$height, s$height, FALSE)
two("paired, three pairs", c(12.1, 14.3, 11.8), c(11.0, 13.9, 12.2), TRUE)
a <- round(rnorm(8, 50, 5)); two("paired, ties", a, a + round(rnorm(8, 1, 2)), TRUE)
two("paired, offset, longer second", 1e6 + c(0.5, 0.7, 0.2, 0.9, 0.4), 1e6 + c(0.3, 0.8, 0.1, 0.4, 0.2, 0.6, 0.9), TRUE)
