#!/bin/sh
# Makes the delimited text exports the CSV reading tests read, with the programs users have:
# LibreOffice (headless), Gnumeric's ssconvert, R and PSPP. Not run by the tests or CI: run it
# by hand after changing it and commit the files it writes.
#   tests/data/exports/csv/make.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work/home"
mkdir -p "$HOME"

# One workbook, four sheets of the same measurements with number formats of different locales.
# [$-409] English, [$-407] German, [$-40C] French: LibreOffice and Gnumeric write the numbers
# "as shown", grouping and decimal sign of the format's locale.
/usr/bin/python3 - <<'PY'
import openpyxl
regions = ["North", "South", "East", "West", "Centre", "Coast"]
income = [12400, 950, 1234567, 8001, 310, 45000]
share = [0.126, 0.5, 0.031, 0.25, 0.875, 0.1]
amount = [1234.56, 98.5, 1000000.25, 7.75, 54321.0, 0.5]
notes = ["plain", "two\nlines", "say \"hi\"\nthen, go", "", "three\nshort\nlines", "end"]
weight = [70.5, 81.25, 66.0, 90.75, 58.5, 77.0]
height = [170.5, 181.0, 165.25, 190.0, 160.5, 175.75]
wb = openpyxl.Workbook()
def sheet(title, lcid):
    ws = wb.create_sheet(title)
    ws.append(["region", "income", "share", "amount"])
    for r, i, s, a in zip(regions, income, share, amount):
        ws.append([r, i, s, a])
    for row in ws.iter_rows(min_row=2):
        row[1].number_format = lcid + "#,##0"
        row[2].number_format = lcid + "0.000"
        row[3].number_format = lcid + "#,##0.00"
    return ws
sheet("en", "[$-409]")
sheet("de", "[$-407]")
sheet("fr", "[$-40C]")
ws = wb.create_sheet("notes")
ws.append(["weight", "note", "height"])
for w, n, h in zip(weight, notes, height):
    ws.append([w, n, h])
ws = wb.create_sheet("mixed")
ws.append(["Größe", "Gewicht", "Bemerkung"])
for g, w, b in zip([1.0, 2.5, 3.0, 4.5], [8.21, 9.5, 10.0, 12.75],
                   ["gut", "16.0", "Straße", "ähnlich"]):
    ws.append([g, w, b])
for row in ws.iter_rows(min_row=2):
    row[0].number_format = "[$-409]0.0"
    row[1].number_format = "[$-407]0.00"
del wb["Sheet"]
wb.save("sheets.xlsx")
for name in wb.sheetnames:
    one = openpyxl.load_workbook("sheets.xlsx")
    for other in one.sheetnames:
        if other != name:
            del one[other]
    one.save(name + ".xlsx")
PY

# LibreOffice: filter options are separator, quote, character set (76 UTF-8, 1 Windows-1252),
# first line, cell formats, language, quote all text, detect numbers, save as shown.
lo() {  # lo SOURCE OUTPUT OPTIONS
  soffice --headless --convert-to "csv:Text - txt - csv (StarCalc):$3" --outdir lo "$1" >/dev/null 2>&1
  mv "lo/${1%.xlsx}.csv" "$here/$2"
}
mkdir -p lo
lo en.xlsx lo-grouping-en.csv 44,34,76,1,,1033,false,true,true
lo de.xlsx lo-grouping-de.csv 59,34,76,1,,1031,false,true,true
lo fr.xlsx lo-grouping-fr.csv 59,34,76,1,,1036,false,true,true
lo notes.xlsx lo-linebreaks.csv 44,34,76,1,,1033,false,true,true
lo mixed.xlsx lo-mixed-cp1252.csv 59,34,1,1,,1031,false,true,true
lo notes.xlsx lo-notes.tsv 9,34,76,1,,1033,false,true,true

# Gnumeric writes the values as its formats show them too.
# It formats every number the English way, whatever locale the format names.
gn() {  # gn SOURCE OUTPUT OPTIONS
  ssconvert -T Gnumeric_stf:stf_assistant -O "$3" "$1" "$here/$2" >/dev/null 2>&1
}
gn en.xlsx gnumeric-grouping-en.csv "separator=, format=preserve quoting-mode=auto"
gn notes.xlsx gnumeric-linebreaks.csv "separator=, format=preserve quoting-mode=auto"
gn mixed.xlsx gnumeric-mixed-cp1252.csv "separator=; format=preserve charset=windows-1252"
gn notes.xlsx gnumeric-notes.tsv "separator='$(printf '\t')' format=preserve quoting-mode=auto"

# R: write.csv and write.csv2 of formatted columns, a Windows-1252 file, a tab-separated one.
Rscript - "$here" <<'R'
here <- commandArgs(TRUE)[1]
regions <- c("North", "South", "East", "West", "Centre", "Coast")
income <- c(12400, 950, 1234567, 8001, 310, 45000)
share <- c(0.126, 0.5, 0.031, 0.25, 0.875, 0.1)
amount <- c(1234.56, 98.5, 1000000.25, 7.75, 54321.0, 0.5)
en <- data.frame(region = regions, income = format(income, big.mark = ",", trim = TRUE),
                 share = sprintf("%.3f", share),
                 amount = format(amount, big.mark = ",", nsmall = 2, trim = TRUE))
write.csv(en, file.path(here, "r-grouping-en.csv"), row.names = FALSE)
de <- data.frame(region = regions,
                 income = format(income, big.mark = ".", decimal.mark = ",", trim = TRUE),
                 share = format(share, decimal.mark = ",", nsmall = 3, trim = TRUE),
                 amount = format(amount, big.mark = ".", decimal.mark = ",", nsmall = 2,
                                 trim = TRUE))
write.csv2(de, file.path(here, "r-grouping-de.csv"), row.names = FALSE)
fr <- data.frame(region = regions,
                 income = format(income, big.mark = "\u00a0", trim = TRUE),
                 share = format(share, decimal.mark = ",", nsmall = 3, trim = TRUE),
                 amount = format(amount, big.mark = "\u00a0", decimal.mark = ",", nsmall = 2,
                                 trim = TRUE))
write.csv2(fr, file.path(here, "r-grouping-fr.csv"), row.names = FALSE, fileEncoding = "UTF-8")
notes <- data.frame(weight = c(70.5, 81.25, 66.0, 90.75, 58.5, 77.0),
                    note = c("plain", "two\nlines", "say \"hi\"\nthen, go", "",
                             "three\nshort\nlines", "end"),
                    height = c(170.5, 181.0, 165.25, 190.0, 160.5, 175.75))
write.csv(notes, file.path(here, "r-linebreaks.csv"), row.names = FALSE)
write.table(notes[, c(1, 3)], file.path(here, "r-notes.tsv"), sep = "\t", row.names = FALSE,
            quote = FALSE)
mixed <- data.frame(g = c(1.0, 2.5, 3.0, 4.5), w = c(8.21, 9.5, 10.0, 12.75),
                    b = c("gut", "16.0", "Straße", "ähnlich"))
names(mixed) <- c("Größe", "Gewicht", "Bemerkung")
mixed[[1]] <- sprintf("%.1f", mixed[[1]])
mixed[[2]] <- format(mixed[[2]], decimal.mark = ",", nsmall = 2, trim = TRUE)
write.table(mixed, file.path(here, "r-mixed-cp1252.csv"), sep = ";", row.names = FALSE,
            quote = FALSE, fileEncoding = "CP1252")
R

# PSPP: SAVE TRANSLATE writes .tab with the names in the first line.
cat > tab.sps <<'SPS'
DATA LIST LIST /weight height (F8.2) group (A8).
BEGIN DATA
70.5 170.5 "a b"
81.25 181.0 "c, d"
66.0 165.25 e
90.75 190.0 "f; g"
END DATA.
SAVE TRANSLATE /OUTFILE='pspp-body.tab' /TYPE=TAB /FIELDNAMES /REPLACE.
SPS
pspp tab.sps >/dev/null
mv pspp-body.tab "$here/"
