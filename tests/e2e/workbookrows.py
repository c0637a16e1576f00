#!/usr/bin/env python3
"""Prints a workbook as openpyxl reads it, as JSON on standard output:

    workbookrows.py FILE.xlsx
    {"sheets": [name, ...], "rows": [[cell, ...], ...]}

The rows are the first sheet's; a cell is its value as a string, or null when
the cell is empty.
"""

import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = [[None if value is None else str(value) for value in row]
        for row in sheet.iter_rows(values_only=True)]
json.dump({"sheets": book.sheetnames, "rows": rows}, sys.stdout, ensure_ascii=False)
