#!/usr/bin/env python3
"""Reads an XML property list and writes it as JSON; ends with an error when
the file is not a well-formed XML property list.

    plist_to_json.py <file>
"""
import json
import plistlib
import sys

with open(sys.argv[1], "rb") as file:
    json.dump(plistlib.load(file, fmt=plistlib.FMT_XML), sys.stdout)
