#!/usr/bin/env python3
"""Fails when a source file includes, directly or through others, a file that includes it back, and
when a unit (a header with its source file beside it, taken as one) includes, directly or through
other units, a unit that includes it back.

Quoted includes are resolved as the build resolves them: beside the including file first, then
from the root of the tree; system includes are left out.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
sources = {}
for folder, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
    for name in files:
        if name.endswith((".h", ".cpp")):
            path = os.path.join(folder, name)
            with open(path, encoding="latin-1") as text:
                sources[path] = include.findall(text.read())


def resolved(path, name):
    for candidate in (os.path.join(os.path.dirname(path), name), os.path.join(root, name)):
        candidate = os.path.normpath(candidate)
        if candidate in sources:
            return candidate
    return None


def cycles_of(graph):
    state, stack, cycles = {}, [], []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(graph[node]):
            if state.get(target) == "open":
                cycles.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def unit(path):
    return os.path.splitext(path)[0]


sys.setrecursionlimit(10000)
files = {path: {t for t in (resolved(path, n) for n in names) if t} for path, names in sources.items()}
units = {}
for path, targets in files.items():
    units.setdefault(unit(path), set()).update(unit(t) for t in targets if unit(t) != unit(path))

found = [("include cycle", cycle, "") for cycle in cycles_of(files)]
found += [("unit include cycle", cycle, ".*") for cycle in cycles_of(units)]
for kind, cycle, suffix in found:
    print(kind + ": " + " -> ".join(os.path.relpath(p, root) + suffix for p in cycle))
sys.exit(1 if found else 0)
