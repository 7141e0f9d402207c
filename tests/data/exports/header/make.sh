#!/bin/sh
# Makes the table files of the header tests with the programs users have: R writes a wide table
# of years, openpyxl and LibreOffice write report sheets with a merged title, notes and a blank
# row above the names, Gnumeric converts them. Needs Rscript, /usr/bin/python3 with openpyxl,
# soffice and ssconvert; the tests only read the files committed beside this script.
set -e
cd "$(dirname "$0")"
export HOME="${HOME:-/tmp}"
lohome=$(mktemp -d)
trap 'rm -rf "$lohome"' EXIT

# A World-Bank-like download: region and one column per year; 2021 misses two values.
Rscript -e '
set.seed(30)
d <- data.frame(region = sprintf("R%02d", 1:20),
                y2019 = round(rnorm(20, 28, 6), 2),
                y2020 = round(rnorm(20, 30, 6), 2),
                y2021 = round(rnorm(20, 31, 6), 2))
d$y2021[c(3, 11)] <- NA
names(d) <- c("region", "2019", "2020", "2021")
write.csv(d, "years-r.csv", row.names = FALSE, na = "")
'

# The same table as a report sheet: a merged title, a note, a blank row, then the names.
/usr/bin/python3 - <<'PY'
import csv
import openpyxl

rows = list(csv.reader(open("years-r.csv")))
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Report"
ws["A1"] = "Population growth by region"
ws.merge_cells("A1:D1")
ws["A2"] = "Source: statistics office, 2023"
for r, row in enumerate(rows, start=4):
    for c, text in enumerate(row, start=1):
        if text == "":
            continue
        if r == 4 and c > 1:
            ws.cell(r, c, int(text))  # the years as numbers, as a typed header holds them
        elif c > 1:
            ws.cell(r, c, float(text))
        else:
            ws.cell(r, c, text)
wb.save("report-openpyxl.xlsx")

# A sample of one column under a title and a note: the names are the last row of text.
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"] = "Lamp lifetimes"
ws["A2"] = "hours"
for i, v in enumerate([812.5, 790.25, 845.0, 802.75, 830.5], start=3):
    ws.cell(i, 1, v)
wb.save("titled-column-openpyxl.xlsx")
PY

# LibreOffice writes the openpyxl report again as its own xlsx and ods, and the R table as ods.
HOME="$lohome" soffice --headless --convert-to ods report-openpyxl.xlsx >/dev/null 2>&1
mv report-openpyxl.ods report-libreoffice.ods
cp report-openpyxl.xlsx report-tmp.xlsx
HOME="$lohome" soffice --headless --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir lo \
  report-tmp.xlsx >/dev/null 2>&1
mv lo/report-tmp.xlsx report-libreoffice.xlsx
rmdir lo
rm report-tmp.xlsx
HOME="$lohome" soffice --headless --convert-to csv report-libreoffice.ods >/dev/null 2>&1
HOME="$lohome" soffice --headless --convert-to ods years-r.csv >/dev/null 2>&1
mv years-r.ods years-libreoffice.ods

# Gnumeric converts the R table to xlsx and the report to csv.
ssconvert years-r.csv years-gnumeric.xlsx >/dev/null 2>&1
ssconvert report-openpyxl.xlsx report-gnumeric.csv >/dev/null 2>&1
