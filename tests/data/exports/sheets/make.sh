#!/bin/sh
# Makes the workbooks and package files of the reading tests with the programs users have:
# openpyxl, LibreOffice (soffice), Gnumeric (ssconvert) and R haven. Not run by the build or
# the tests; run by hand where those programs are installed: sh make.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
cd "$work"

# 1904 date system: dates of 15 March 2023 (noon too), a time of day and a plain number.
/usr/bin/python3 - <<'PY'
import datetime, openpyxl, openpyxl.utils.datetime as d
wb = openpyxl.Workbook()
wb.epoch = d.CALENDAR_MAC_1904
ws = wb.active
ws.title = "dates"
ws.append(["day", "clock", "count"])
ws.append([datetime.datetime(2023, 3, 15), datetime.time(12, 0), 12.5])
ws.append([datetime.datetime(2023, 3, 15, 12, 0), datetime.time(6, 0), 3])
ws.append([datetime.datetime(1904, 1, 2), datetime.time(18, 0), 1462])
wb.save("mac1904-openpyxl.xlsx")

# A hidden first sheet and an active second one, as a summary workbook keeps its raw data.
wb = openpyxl.Workbook()
raw = wb.active
raw.title = "raw"
raw.append(["weight"])
for v in (1, 2, 3, 4, 5):
    raw.append([v])
shown = wb.create_sheet("shown")
shown.append(["height"])
for v in (170.5, 182.25, 165, 158.75, 190, 176.5):
    shown.append([v])
wb.create_sheet("notes").append(["see", "shown"])
raw.sheet_state = "hidden"
wb.active = 1
raw.sheet_view.tabSelected = False
shown.sheet_view.tabSelected = True
wb.save("hidden-openpyxl.xlsx")
PY

# LibreOffice keeps the 1904 date base and the hidden sheet when it saves; converting without a
# window it writes no view, so its files name no active sheet (nor does its .xlsx keep the
# hidden state then: that one is not kept).
mkdir lo
soffice --headless --convert-to ods --outdir lo mac1904-openpyxl.xlsx hidden-openpyxl.xlsx >/dev/null
soffice --headless --convert-to xlsx --outdir lo lo/mac1904-openpyxl.ods lo/hidden-openpyxl.ods >/dev/null
cp lo/mac1904-openpyxl.xlsx "$here/mac1904-libreoffice.xlsx"
cp lo/mac1904-openpyxl.ods "$here/mac1904-libreoffice.ods"
cp lo/hidden-openpyxl.ods "$here/hidden-libreoffice.ods"
cp mac1904-openpyxl.xlsx hidden-openpyxl.xlsx "$here/"
# Gnumeric's writing of the same workbook: its .ods keeps the hidden sheet and the active one,
# its .xlsx only the active one.
ssconvert hidden-openpyxl.xlsx "$here/hidden-gnumeric.xlsx" 2>/dev/null
ssconvert hidden-openpyxl.xlsx "$here/hidden-gnumeric.ods" 2>/dev/null

# Old Excel workbooks (.xls) of a table with a header, a date and a missing cell.
printf 'height,weight,day\n170.5,70,2023-03-15\n182,,2023-03-16\n165.25,58.5,2023-03-17\n158,61,2023-03-18\n190.5,88.25,2023-03-19\n176,72,2023-03-20\n' > people.csv
ssconvert people.csv "$here/people-gnumeric.xls" 2>/dev/null
soffice --headless --convert-to xls --outdir lo people.csv >/dev/null
cp lo/people.xls "$here/people-libreoffice.xls"

# A million rows of rare 0/1 flags, compressed as zsav: a file of some 100 KB that holds
# 17 million values.
Rscript -e '
  suppressMessages(library(haven))
  set.seed(7)
  n <- 1e6
  df <- as.data.frame(lapply(setNames(1:17, paste0("flag", 1:17)),
                             function(i) as.numeric(runif(n) < 0.001)))
  write_sav(df, "flags-haven.zsav", compress = "zsav")
'
cp flags-haven.zsav "$here/"
# PSPP's own writing of the same data.
printf "GET FILE='flags-haven.zsav'.\nSAVE OUTFILE='flags-pspp.zsav' /ZCOMPRESSED.\n" > zsav.sps
pspp zsav.sps
cp flags-pspp.zsav "$here/"
