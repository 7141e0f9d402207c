#!/usr/bin/env python3
"""Writes the hostile spreadsheets of the seed corpus (tests/fuzz/corpus/spreadsheet): elements
nested far deeper than any spreadsheet program writes them, and parts flooded with empty
elements, each in an archive of a few kilobytes.

    tests/fuzz/make_hostile_spreadsheets.py [folder]
"""
import os
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
HEADER = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def write(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            z.writestr(name, text)


def workbook(sheet_data, shared_items):
    return [
        ("[Content_Types].xml",
         HEADER + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
        ("xl/workbook.xml",
         HEADER + f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
         '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'),
        ("xl/_rels/workbook.xml.rels",
         HEADER + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
         f'relationships"><Relationship Id="rId1" Type="{REL}/worksheet" '
         'Target="worksheets/sheet1.xml"/></Relationships>'),
        ("xl/sharedStrings.xml", HEADER + f'<sst xmlns="{MAIN}">' + shared_items + "</sst>"),
        ("xl/worksheets/sheet1.xml",
         HEADER + f'<worksheet xmlns="{MAIN}"><sheetData>' + sheet_data + "</sheetData></worksheet>"),
    ]


def ods(table):
    return [
        ("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
        ("content.xml",
         '<?xml version="1.0" encoding="UTF-8"?><office:document-content '
         'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
         'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
         'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>'
         '<office:spreadsheet><table:table table:name="Table1">' + table +
         "</table:table></office:spreadsheet></office:body></office:document-content>"),
    ]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus", "spreadsheet")
    rows = '<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2"><v>4</v></c></row>'
    number = '<table:table-row><table:table-cell office:value-type="float" office:value="4"/>' \
             "</table:table-row>"
    # A header string 50,000 elements deep.
    write(os.path.join(folder, "hostile-deep-string.xlsx"),
          workbook(rows, "<si><t>" + "<a>" * 50000 + "x" + "</a>" * 50000 + "</t></si>"))
    # A number inside 80,000 nested groups of rows.
    group = "table:table-row-group"
    write(os.path.join(folder, "hostile-deep-groups.ods"),
          ods(f"<{group}>" * 80000 + number + f"</{group}>" * 80000))
    # A megabyte of empty elements after the one row, and of shared strings without text.
    write(os.path.join(folder, "hostile-flood.ods"), ods(number + "<a/>" * 262144))
    write(os.path.join(folder, "hostile-flood-strings.xlsx"),
          workbook(rows, "<si><t>x</t></si>" + "<si/>" * 209715))


if __name__ == "__main__":
    main()
