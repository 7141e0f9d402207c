# Values as measurements come from other programs, for the data scripts beside this one: written
# with 15 significant digits (what write.table and print give) and all distinct.

# x rounded to 15 significant digits with no two equal: the later of equal values is replaced by
# redraw(x, i), the new values for the positions i, and rounded again until none is left.
distinct15 <- function(x, redraw) {
  x <- signif(x, 15)
  while (any(again <- duplicated(x))) {
    i <- which(again)
    x[i] <- signif(redraw(x, i), 15)
  }
  x
}
