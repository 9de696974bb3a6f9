#!/usr/bin/env python3
"""Prints the mapped toplevels in sway's window tree (`swaymsg -r -t get_tree`
on standard input), one a line: pid, app_id and title, separated by tabs.
scripts/check-packages reads the installed program's toplevel with it."""
import json
import sys


def views(node):
    # A view is in the tree from its first commit, mapped once it has a size.
    if "app_id" in node and node.get("geometry", {}).get("width", 0) > 0:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


# Tab-separated, an empty field as "-": the shell's read folds runs of tabs,
# and an empty app_id would pass the title off as the app_id.
for view in views(json.load(sys.stdin)):
    print(view["pid"], view["app_id"] or "-", view["name"] or "-", sep="\t")
