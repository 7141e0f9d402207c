#!/bin/sh
# Makes the workbooks whose sheets the quick reader of sheets must read as the general XML
# parser does, with the programs users have: openpyxl, LibreOffice (soffice) and Gnumeric
# (ssconvert). Each sheet holds what such programs write into one: shared and inline strings with
# markup characters, text beyond ASCII and line breaks, formulas with their cached values,
# booleans, errors, dates, empty styled cells, merged cells, column widths, hidden rows, a frozen
# pane and a comment. Not run by the build or the tests; run by hand where those programs are
# installed: sh make.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
cd "$work"

/usr/bin/python3 - <<'PY'
import datetime, openpyxl
from openpyxl.comments import Comment
from openpyxl.styles import Font, PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "mixed & <odd>"
ws.append(["Größe \"cm\"", "weight & <kg>", "note", "flag", "day"])
rows = [
    (170.5, 61.25, "line one\nline two", True, datetime.date(2023, 3, 15)),
    (182.25, 80, "tab\there 'quoted'", False, datetime.date(2024, 2, 29)),
    (165, None, "日本語 ü €", True, None),
    (158.75, 55.5, "  spaced  ", None, datetime.date(1999, 12, 31)),
    (190, 92.125, "a]]>b", False, datetime.date(2000, 1, 1)),
    (176.5, 70, "<tag attr=\"v\">", True, datetime.date(2010, 6, 1)),
]
for r in rows:
    ws.append(list(r))
ws["F1"] = "sum"
for i in range(2, 8):
    ws["F%d" % i] = "=A%d+B%d" % (i, i)
ws["G2"] = "=1/0"
ws["B9"].fill = PatternFill("solid", fgColor="FFFF00")
ws["A9"].font = Font(bold=True)
ws.merge_cells("A11:C11")
ws["A11"] = "merged title"
ws.column_dimensions["A"].width = 20
ws.row_dimensions[4].hidden = True
ws.freeze_panes = "A2"
ws["C2"].comment = Comment("a remark", "someone")
wb.create_sheet("second").append([1, 2, 3])
wb.save("cells-openpyxl.xlsx")
PY
soffice --headless --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir lo cells-openpyxl.xlsx >/dev/null
cp lo/cells-openpyxl.xlsx "$here/cells-libreoffice.xlsx"
ssconvert cells-openpyxl.xlsx "$here/cells-gnumeric.xlsx" 2>/dev/null
cp cells-openpyxl.xlsx "$here/"
