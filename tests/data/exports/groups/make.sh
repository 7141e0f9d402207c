#!/bin/sh
# Makes the grouped tables of the grouping tests from the example data's filling lines, with the
# programs users have: R haven (SPSS and Stata files with value labels naming the lines) and
# openpyxl and LibreOffice (workbooks with the town as text). Not run by the build or the tests;
# run by hand where those programs are installed: sh make.sh
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$here/../../../../data/examples" && pwd)
export EXAMPLES="$examples" HERE="$here"

# The three lines' weights interleaved row by row (a, b, c, a, b, c, ...), so that the groups'
# order of first appearance is not that of the codes; a row without its line and one without
# its weight are left out by the grouping. `line` is a code with value labels, `shift` text.
Rscript - <<'R'
library(haven)
ex <- Sys.getenv("EXAMPLES")
read <- function(f) as.numeric(readLines(file.path(ex, f))[-1])
a <- read("line-a.txt"); b <- read("line-b.txt"); c <- read("line-c.txt")
n <- max(length(a), length(b), length(c))
line <- c(); grams <- c()
for (i in seq_len(n)) {
  if (i <= length(b)) { line <- c(line, 2); grams <- c(grams, b[i]) }
  if (i <= length(a)) { line <- c(line, 1); grams <- c(grams, a[i]) }
  if (i <= length(c)) { line <- c(line, 3); grams <- c(grams, c[i]) }
}
line <- c(line, NA, 1); grams <- c(grams, 500, NA)
shift <- ifelse(seq_along(line) %% 2 == 0, "late", "early")
shift[3] <- ""
d <- data.frame(line = labelled(line, c("line A" = 1, "line B" = 2, "line C" = 3)),
                grams = grams, shift = shift)
out <- Sys.getenv("HERE")
write_sav(d, file.path(out, "lines-haven.sav"))
write_dta(d, file.path(out, "lines-haven.dta"))
R

# The towns of the body measurements in a workbook: the town as text in every row, so that the
# texts below the sheet's head must be read too.
/usr/bin/python3 - <<'PY'
import csv, os, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "body"
with open(os.path.join(os.environ["EXAMPLES"], "body-towns.csv")) as f:
    for i, row in enumerate(csv.reader(f)):
        ws.append(row if i == 0 else [row[0]] + [float(v) for v in row[1:]])
wb.save(os.path.join(os.environ["HERE"], "towns-openpyxl.xlsx"))
PY

# The same table saved by LibreOffice, whose workbooks keep texts as shared strings and whose
# spreadsheets repeat equal cells: the texts below the head come from another part.
cp "$examples/body-towns.csv" "$HOME/towns-libreoffice.csv"
(cd "$HOME" && soffice --headless --convert-to xlsx towns-libreoffice.csv >/dev/null &&
  soffice --headless --convert-to ods towns-libreoffice.csv >/dev/null)
cp "$HOME/towns-libreoffice.xlsx" "$HOME/towns-libreoffice.ods" "$here/"
