# What `statorium-cli nd FILE --components PATH` does, in R, with R's own vectorized means: the
# table read (a statobject file, or a CSV file with read.csv); the averages (colMeans), the pair
# correlations (cor), those that Student's test at 5% finds insignificant set to 0, and the
# dispersions and covariations of them (s_i s_j r_ij, s the deviations); the eigenvalues and eigenvectors
# of the correlation matrix (eigen(cor(x))), each vector turned so that its first largest
# component is positive, and the table of the main components; the transformed data (every
# observation standardized and projected on the eigenvectors, the scores prcomp(x, scale. = TRUE)
# gives up to sign, here without its second decomposition); every grid printed with the CLI's
# texts (headers, four decimals, formatted as whole matrices and written with writeLines); the
# main components (eigenvalue at least 1 - 1e-8) written as a statobject file to PATH.
here <- dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)))
source(file.path(here, "statobject.R"))
args <- commandArgs(trailingOnly = TRUE)
x <- read_table(args[1])
p <- ncol(x)
# Four decimals; a value that rounds to zero is written without a sign, as the CLI writes it.
f4 <- function(v) {
  s <- sprintf("%.4f", v)
  s[s == "-0.0000"] <- "0.0000"
  s
}
# A grid of text cells: its title, its rows (cells joined by tabs), an empty line.
grid <- function(title, cells) {
  writeLines(c(title, do.call(paste, c(lapply(seq_len(ncol(cells)), function(j) cells[, j]),
                                       sep = "\t")), ""))
}
# A square grid under the property headers, its diagonal given.
square <- function(title, m, diagonal) {
  cells <- matrix(f4(m), p)
  diag(cells) <- diagonal
  names <- sprintf("  #%d", seq_len(p))
  grid(title, rbind(c("", names), cbind(names, cells)))
}
grid("Sample averages", rbind(sprintf("  #%d", seq_len(p)), f4(colMeans(x))))
sds <- apply(x, 2, sd)
r <- cor(x)
n <- nrow(x)
r[abs(r) < 1 & abs(r) * sqrt(n - 2) / sqrt(1 - r^2) <= qt(0.975, n - 2)] <- 0
square("Sample dispersions and covariations", outer(sds, sds) * r, f4(sds^2))
square("Sample pair correlations", r, "1")
e <- eigen(r, symmetric = TRUE)
lead <- apply(abs(e$vectors), 2, function(v) which(v >= max(v) * (1 - 1e-9))[1])
vectors <- e$vectors %*% diag(sign(e$vectors[cbind(lead, seq_len(p))]))
main <- sum(e$values >= 1 - 1e-8)
grid("R's own values and vectors",
     rbind(c("", paste0("F", seq_len(p), ifelse(e$values >= 1 - 1e-8, "*", ""))),
           cbind(paste0("X", seq_len(p)), matrix(f4(vectors), p))))
share <- rowSums(vectors[, seq_len(main), drop = FALSE]^2)
grid("MMC table", rbind(c("", "Lambda", "Lk/n", "Disp_k"),
                        cbind(sprintf("  #%d", seq_len(p)),
                              matrix(f4(cbind(e$values, e$values / p, share)), p))))
scores <- scale(x) %*% vectors
grid("Transformed data", rbind(c("X'", sprintf("  k%d", seq_len(p))),
                              cbind(sprintf("  l%d", seq_len(nrow(x))),
                                    matrix(f4(scores), nrow(x)))))
cat(sprintf("There are %d main components\n", main))
write_sta(args[2], "", scores[, seq_len(main), drop = FALSE])
