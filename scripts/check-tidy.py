#!/usr/bin/env python3
"""Runs clang-tidy (with the repo's .clang-tidy files) over the C++ sources of src/ and fails,
naming each finding, when it reports anything.

    scripts/check-tidy.py --build build-ci          the sources changed since the last commit's
                                                    parent: what the last commit and the
                                                    working tree touched
    scripts/check-tidy.py --build build-ci --all    every source of src/

The whole tree takes several minutes on two cores, so the test command checks what changed:
a changed source file itself, a changed header through its own source file (or the first
source that includes it), and everything when a .clang-tidy file changed or there is no
history to compare with (a shallow clone, an unpacked archive). Files run in parallel.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCES = (".cpp", ".cc")
HEADERS = (".h", ".hpp")


def git(*args):
    result = subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)
    return result.stdout.splitlines() if result.returncode == 0 else None


def changed_paths():
    """Paths (relative to the root) changed since the last commit's parent, committed or not;
    None when there is no parent to compare with."""
    if git("rev-parse", "--verify", "--quiet", "HEAD~1^{commit}") is None:
        return None
    changed = git("diff", "--name-only", "HEAD~1", "--")
    untracked = git("ls-files", "--others", "--exclude-standard")
    if changed is None or untracked is None:
        return None
    return sorted(set(changed) | set(untracked))


def database_sources(build):
    """The sources of src/ that the compile database knows and that still exist, relative to
    the root."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    out = set()
    for e in entries:
        path = os.path.normpath(os.path.join(e.get("directory", ""), e["file"]))
        relative = os.path.relpath(path, ROOT)
        # A database written before a source was removed still names it.
        if not os.path.isfile(path):
            continue
        if relative.startswith("src" + os.sep) and relative.endswith(SOURCES):
            out.add(relative)
    return sorted(out)


def source_for_header(header, sources):
    """The source that checks a header: its own, else the first that includes it."""
    stem = os.path.splitext(header)[0]
    for s in sources:
        if os.path.splitext(s)[0] == stem:
            return s
    # Headers are included by their path under src/.
    spelled = re.compile(r'#include\s+"' + re.escape(os.path.relpath(header, "src")) + '"')
    for s in sources:
        with open(os.path.join(ROOT, s), errors="replace") as f:
            if spelled.search(f.read()):
                return s
    return None


def select(paths, sources):
    """The sources to check for a list of changed paths; None means all."""
    if paths is None or any(os.path.basename(p) == ".clang-tidy" for p in paths):
        return None
    chosen = set()
    known = set(sources)
    for p in paths:
        if not p.startswith("src/") or not os.path.isfile(os.path.join(ROOT, p)):
            continue
        if p in known:
            chosen.add(p)
        elif p.endswith(HEADERS):
            s = source_for_header(p, sources)
            if s:
                chosen.add(s)
    return sorted(chosen)


def tidy(clang_tidy, build, source):
    result = subprocess.run([clang_tidy, "-p", build, "--quiet", os.path.join(ROOT, source)],
                            capture_output=True, text=True, cwd=ROOT)
    # clang-tidy counts the warnings it suppressed on stderr; only its findings matter here.
    findings = [line for line in result.stdout.splitlines() if line.strip()]
    return source, result.returncode, findings, result.stderr


def main(argv=None):
    parser = argparse.ArgumentParser(description="clang-tidy over src/.")
    parser.add_argument("--build", required=True,
                        help="the build folder holding compile_commands.json")
    parser.add_argument("--all", action="store_true", help="check every source of src/")
    parser.add_argument("--clang-tidy", default=shutil.which("clang-tidy-14") or
                        shutil.which("clang-tidy"), help="the clang-tidy program")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args(argv)
    if not args.clang_tidy:
        print("clang-tidy is not installed; scripts/install-deps.sh installs it")
        return 1
    build = os.path.abspath(args.build)
    if not os.path.isfile(os.path.join(build, "compile_commands.json")):
        print(f"{build} holds no compile_commands.json; configure it first (cmake --preset ci)")
        return 1
    sources = database_sources(build)
    chosen = None if args.all else select(changed_paths(), sources)
    if chosen is None:
        chosen = sources
        print(f"checking all {len(chosen)} sources of src/")
    elif not chosen:
        print("no source of src/ changed since the last commit's parent")
        return 0
    else:
        print(f"checking the {len(chosen)} sources of src/ changed since the last commit's "
              "parent: " + " ".join(chosen))
    sys.stdout.flush()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, code, findings, errors in pool.map(
                lambda s: tidy(args.clang_tidy, build, s), chosen):
            if code != 0 or findings:
                failed.append(source)
                print("\n".join(findings) or errors.strip())
                sys.stdout.flush()
    if failed:
        print(f"clang-tidy found faults through {len(failed)} of {len(chosen)} sources: "
              + " ".join(failed))
        return 1
    print(f"clang-tidy is clean on {len(chosen)} sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
