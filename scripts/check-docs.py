#!/usr/bin/env python3
"""Checks the README and the documents of docs/ as a reader would use them.

- Every relative link resolves: the file exists and, where the link names a heading, the heading
  does (as the anchors of rendered Markdown are made: lower case, punctuation dropped, blanks as
  hyphens).
- The README stays a front door: at most 200 lines.
- Every block of commands marked with a line `<!-- checked -->` before it runs as written, in a
  private home of its own (no display; the programs of the build folder first on PATH), and ends
  with exit code 0.

Usage: check-docs.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

source_dir, build_dir = (os.path.abspath(p) for p in sys.argv[1:3])
documents = [os.path.join(source_dir, "README.md")] + sorted(
    os.path.join(source_dir, "docs", name) for name in os.listdir(os.path.join(source_dir, "docs")) if name.endswith(".md")
)
faults = []


def anchors_of(path):
    with open(path, encoding="utf-8") as text:
        headings = re.findall(r"^#+\s+(.*?)\s*$", text.read(), re.M)
    return {re.sub(r"\s", "-", re.sub(r"[^\w\s-]", "", heading.lower())) for heading in headings}


def check_links(path, text):
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        file_part, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
        if not os.path.exists(linked):
            faults.append(f"{os.path.relpath(path, source_dir)}: the link {target} names no file")
        elif anchor and linked.endswith(".md") and anchor not in anchors_of(linked):
            faults.append(f"{os.path.relpath(path, source_dir)}: the link {target} names no heading")


def checked_blocks(text):
    """The command blocks after a `<!-- checked -->` line: indented or fenced."""
    lines = text.splitlines()
    for number, line in enumerate(lines):
        if line.strip() != "<!-- checked -->":
            continue
        rest = lines[number + 1 :]
        while rest and not rest[0].strip():
            rest = rest[1:]
        if rest and rest[0].startswith("```"):
            end = next(i for i in range(1, len(rest)) if rest[i].startswith("```"))
            yield number + 1, "\n".join(rest[1:end])
        else:
            block = []
            for candidate in rest:
                if candidate.startswith("    ") or not candidate.strip():
                    block.append(candidate[4:])
                else:
                    break
            yield number + 1, "\n".join(block).strip()


def run_block(path, line, commands):
    with tempfile.TemporaryDirectory(prefix="docs-check-") as home:
        environment = {
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_STATE_HOME": os.path.join(home, ".local/state"),
            "XDG_RUNTIME_DIR": home,
            "PATH": os.pathsep.join(
                [
                    os.path.join(build_dir, "boardfeed/windows"),
                    os.path.join(build_dir, "boardfeed/sampledata"),
                    os.path.join(build_dir, "rostermanager/windows"),
                    os.environ.get("PATH", "/usr/bin:/bin"),
                ]
            ),
            "LANG": "C.UTF-8",
        }
        done = subprocess.run(
            ["bash", "-euo", "pipefail", "-c", commands],
            cwd=home,
            env=environment,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            timeout=120,
        )
        if done.returncode != 0:
            faults.append(
                f"{os.path.relpath(path, source_dir)}:{line}: the commands ended with {done.returncode}:\n"
                f"{commands}\n{done.stdout}{done.stderr}"
            )
        return done.returncode == 0


ran = 0
for path in documents:
    with open(path, encoding="utf-8") as text:
        content = text.read()
    check_links(path, content)
    for line, commands in checked_blocks(content):
        run_block(path, line, commands)
        ran += 1

with open(documents[0], encoding="utf-8") as readme:
    length = len(readme.read().splitlines())
if length > 200:
    faults.append(f"README.md has {length} lines; a front door has at most 200")
if ran == 0:
    faults.append("no block of the documents is marked <!-- checked -->")

for fault in faults:
    print(fault)
print(f"{len(documents)} documents, {ran} command blocks run, {len(faults)} faults")
sys.exit(1 if faults else 0)
