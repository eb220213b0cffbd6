#!/usr/bin/env python3
"""Checks that the folders keep their layers: every library folder stands
under the root of its layer (foundation/, ui/, subsystems/), every #include
of a project header names a folder the including folder may use (no upward
includes, no circles), the Firebird C header stays inside the database
layer, and the window-free libraries include no Qt Widgets header.

Usage: check_layers.py SOURCE_DIR [QT_WIDGETS_INCLUDE_DIR]
Exits 1 and lists every offending line when a rule is broken."""
import os
import re
import sys

# Each folder and the folders it may include (besides itself), bottom up.
LAYERS = {
    "db": [],
    "security": ["db"],
    "schema": ["db", "security"],
    "util": ["db"],
    "settings": [],
    "data": ["db", "util"],
    "mail": ["db", "settings", "util"],
    "core": ["db", "security", "schema", "util", "settings", "data", "mail"],
    "report": ["db", "util", "data"],
    "widgets": ["db", "util", "settings", "data", "report"],
    "kit": ["db", "util", "settings", "data", "core", "report", "widgets"],
    "shell": ["db", "security", "schema", "util", "settings", "data", "mail", "core",
              "widgets", "kit"],
    "clients/logic": ["db", "util", "settings", "data", "core"],
    "clients": ["db", "util", "settings", "data", "core", "widgets", "kit", "shell",
                "clients/logic"],
    "goods/logic": ["db", "util", "settings", "data", "core"],
    "goods": ["db", "util", "settings", "data", "core", "widgets", "kit", "shell", "goods/logic"],
    "service/logic": ["db", "schema", "util", "settings", "data", "mail", "core", "report"],
    "service": ["db", "util", "settings", "data", "mail", "core", "report", "widgets", "kit",
                "shell", "clients", "clients/logic", "goods", "goods/logic", "service/logic",
                "admin/logic"],
    "admin/logic": ["db", "security", "schema", "util", "settings", "data", "core"],
    "admin": ["db", "security", "schema", "util", "settings", "data", "core", "widgets", "kit", "shell",
              "clients", "clients/logic", "admin/logic", "upcoming/logic"],
    "reports/logic": ["db", "util", "settings", "data", "core", "report", "service/logic",
                      "sales/logic"],
    "reports": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
                "service", "service/logic", "reports/logic", "sales/logic"],
    "calendar": [],
    "planning/logic": ["db", "util", "settings", "data", "mail", "core", "report", "calendar",
                       "service/logic"],
    "planning": ["db", "util", "settings", "data", "mail", "core", "report", "widgets", "kit",
                 "shell", "calendar", "service/logic", "planning/logic"],
    "documents/logic": ["db", "util", "settings", "data", "core", "report", "reports/logic",
                        "service/logic"],
    "documents": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
                  "reports", "reports/logic", "service/logic", "documents/logic"],
    "sales/logic": ["db", "util", "settings", "data", "mail", "core", "service/logic"],
    "sales": ["db", "util", "settings", "data", "mail", "core", "widgets", "kit", "shell",
              "service/logic", "sales/logic"],
    "serials/logic": ["db", "util", "settings", "data", "core", "report", "goods/logic"],
    "serials": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
                "goods", "goods/logic", "serials/logic", "upcoming/logic"],
    "upcoming/logic": ["db", "schema", "util", "settings", "data", "mail", "core"],
    "upcoming": ["db", "util", "settings", "data", "mail", "core", "report", "widgets", "kit",
                 "shell", "upcoming/logic"],
    "offers/logic": ["db", "util", "data", "core", "report", "goods/logic"],
    "offers": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
               "admin/logic", "offers/logic"],
    "tools": ["db", "security", "schema", "util", "calendar", "planning/logic"],
    "app": ["db", "util", "core", "shell", "clients", "goods", "service", "admin", "reports",
            "planning", "documents", "serials", "sales", "offers", "datamanagement", "projects",
            "search", "upcoming", "overview"],
    "datamanagement/logic": ["db", "util", "settings", "data", "core"],
    "datamanagement": ["db", "util", "settings", "data", "core", "widgets", "kit", "shell",
                       "datamanagement/logic"],
    "projects/logic": ["db", "util", "settings", "data", "core", "report", "service/logic"],
    "projects": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
                 "documents", "projects/logic"],
    "search/logic": ["db", "util"],
    "overview/logic": ["db", "util", "settings", "data", "core", "report", "reports/logic",
                       "service/logic", "sales/logic"],
    "overview": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
                 "overview/logic"],
    "search": ["db", "util", "settings", "data", "core", "report", "widgets", "kit", "shell",
               "search/logic", "overview/logic"],
}
# The three layer roots and the library folders each holds; app/ and tools/
# stand at the top of the tree. An include names a folder from its root
# ("db/Database.h", "service/logic/Filters.h").
ROOTS = {
    "foundation": ["db", "security", "schema", "util", "settings", "data", "mail", "core",
                   "report", "calendar"],
    "ui": ["widgets", "kit", "shell"],
    "subsystems": ["clients", "goods", "service", "sales", "admin", "reports", "planning",
                   "documents", "serials", "offers", "datamanagement", "projects", "search",
                   "upcoming", "overview"],
    "": ["tools", "app"],
}
# A folder of one layer uses no folder of a layer above it.
ROOT_ORDER = ["foundation", "ui", "subsystems", ""]

WINDOW_FREE = ["db", "security", "schema", "util", "settings", "data", "mail", "core",
               "report", "calendar", "clients/logic", "goods/logic", "service/logic", "admin/logic",
               "reports/logic", "planning/logic", "documents/logic", "sales/logic",
               "serials/logic", "offers/logic", "datamanagement/logic", "projects/logic",
               "search/logic", "upcoming/logic", "overview/logic"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def root_of(folder):
    top = folder.split("/")[0]
    for root, tops in ROOTS.items():
        if top in tops:
            return root
    return None


def folder_of(path):
    """The layer folder of a source path (the longest LAYERS key it is in)."""
    best = None
    for folder in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def widgets_headers(qt_widgets_dir):
    if not qt_widgets_dir or not os.path.isdir(qt_widgets_dir):
        return set()
    return {name for name in os.listdir(qt_widgets_dir) if name.startswith("Q") and "." not in name}


def main():
    root = sys.argv[1]
    widget_names = widgets_headers(sys.argv[2] if len(sys.argv) > 2 else None)
    problems = []
    for layer_root, tops in ROOTS.items():
        for entry in sorted(os.listdir(os.path.join(root, layer_root) if layer_root else root)):
            full = os.path.join(root, layer_root, entry)
            if layer_root and os.path.isdir(full) and entry not in tops:
                problems.append(f"{layer_root}/{entry}: a folder the layer table does not name")
    for folder in LAYERS:
        folder_root = root_of(folder)
        if folder_root is None:
            problems.append(f"{folder}: in no layer root")
            continue
        for used in LAYERS[folder]:
            if ROOT_ORDER.index(root_of(used)) > ROOT_ORDER.index(folder_root):
                problems.append(f"{folder} may not use {used}: {used} is in a layer above")
        base = os.path.join(root, folder_root, folder)
        if not os.path.isdir(base):
            problems.append(f"{os.path.join(folder_root, folder)}: missing")
            continue
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), os.path.join(root, folder_root))
                owner = folder_of(path)
                if owner != folder:
                    continue  # a sub-folder with its own row
                allowed = set(LAYERS[owner]) | {owner}
                with open(os.path.join(root, folder_root, path), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, target = m.groups()
                        where = f"{os.path.join(folder_root, path)}:{number}: {line.strip()}"
                        if kind == '"':
                            used = folder_of(os.path.dirname(target)) if "/" in target else owner
                            if used is not None and used not in allowed:
                                problems.append(f"{where}  ({owner} may not use {used})")
                        elif target == "ibase.h" and owner != "db":
                            problems.append(f"{where}  (the Firebird header stays in db)")
                        elif owner in WINDOW_FREE:
                            header = target.split("/")[-1]
                            if target.startswith("QtWidgets") or header in widget_names:
                                problems.append(f"{where}  ({owner} is window-free)")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
