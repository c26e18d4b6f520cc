#!/usr/bin/env python3
"""Checks the #include "..." lines of src/ against the layers of the code.

The engine layer (platform/) sits below the game (every other folder of src/), which sits below
the executable (app/). Inside each layer the folders keep the order in which src/CMakeLists.txt
declares their libraries, and no library there may use one declared above it. No two
folders may include each other, directly or round a longer loop. Includes are written from
src/ ("platform/core/Log.h"): one written relative to its own folder would slip past the
build's per-folder include paths.

Prints one line a fault, starting with the file and line, and exits 1 when there is any.
"""

import pathlib
import re
import sys

# The order of the folders is the build's: src/CMakeLists.txt declares one library a folder,
# lowest first, and a folder may include the folders declared before it in its layer, never
# those after it. Reading it from there keeps the build and this check to one declaration.
LIBRARY = re.compile(r"busline_library\(\s*([^\s)]+)\s+([^\s)]+)([^)]*)\)")
EXTRA_FOLDER = re.compile(r"PROPERTY\s+busline_folders\s+([\w/]+)\s*\)")

LAYERS = ["the engine layer", "the game", "the executable"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".cpp")


def layer_of(folder):
    if folder.startswith("platform/"):
        return 0
    if folder == "app" or folder.startswith("app/"):
        return 2
    return 1


def declared_libraries(cmake_text):
    """The libraries of src/CMakeLists.txt in the order declared: (target, folder, the targets
    it uses), and the folders claimed without a library (the executable's own) after them."""
    libraries = []
    for match in LIBRARY.finditer(cmake_text):
        target, folder, rest = match.groups()
        uses = []
        words = rest.split()
        if "USES" in words:
            for word in words[words.index("USES") + 1:]:
                if word == "PRIVATE":
                    break
                uses.append(word)
        libraries.append((target, folder, uses))
    return libraries, EXTRA_FOLDER.findall(cmake_text)


def declared_orders(cmake_text):
    """The folder order of each layer, lowest layer first, as src/CMakeLists.txt declares the
    libraries; and a fault for each library that uses one declared above it."""
    libraries, extra = declared_libraries(cmake_text)
    folders = [folder for _, folder, _ in libraries] + extra
    orders = [[f for f in folders if layer_of(f) == layer] for layer in range(len(LAYERS))]
    folder_of = {target: folder for target, folder, _ in libraries}
    position = {folder: i for i, folder in enumerate(folders)}
    faults = []
    for target, folder, uses in libraries:
        for used in uses:
            other = folder_of.get(used)
            if other is None or other == folder:
                continue
            if layer_of(other) > layer_of(folder) or (
                    layer_of(other) == layer_of(folder) and position[other] > position[folder]):
                faults.append(f"src/CMakeLists.txt: {target} ({folder}) uses {used} ({other}), "
                              f"which is declared above it")
    return orders, faults


def read_includes(src):
    """The quoted includes of the source files under src, as (file, line number, name as
    written, folder of the included file), and a fault for each one not written from src/."""
    edges = []
    faults = []
    for path in sorted(p for p in src.rglob("*") if p.suffix in SOURCES and p.is_file()):
        file = path.relative_to(src).as_posix()
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            here = f"src/{file}:{number}"
            if ".." not in name.split("/") and (src / name).is_file():
                folder = pathlib.PurePosixPath(name).parent.as_posix()
                edges.append((file, number, name, folder))
            elif (path.parent / name).is_file():
                faults.append(f'{here}: "{name}" is written from its own folder; '
                              f"write it from src/, as the build sees it")
            # Anything else is not ours (a library's header); the compiler judges it.
    return edges, faults


def order_faults(edges, orders):
    faults = []
    undeclared = set()
    for file, number, name, target in edges:
        source = pathlib.PurePosixPath(file).parent.as_posix()
        if source == target:
            continue
        here = f'src/{file}:{number}: "{name}"'
        below, above = layer_of(source), layer_of(target)
        if below < above:
            faults.append(f"{here}: {LAYERS[below]} ({source}) may not include "
                          f"{LAYERS[above]} ({target})")
        elif below == above:
            order = orders[below]
            missing = [f for f in (source, target) if f not in order]
            undeclared.update(missing)
            if not missing and order.index(source) < order.index(target):
                faults.append(f"{here}: {source} is below {target} and may not include it")
    for folder in sorted(undeclared):
        faults.append(f"src/{folder}: not in the declared order of its layer "
                      f"(src/CMakeLists.txt)")
    return faults


def cycle_faults(edges):
    """One fault line a folder edge of one loop in each group of folders that reach each
    other, naming the first include that makes the edge."""
    first = {}
    graph = {}
    for file, number, name, target in edges:
        source = pathlib.PurePosixPath(file).parent.as_posix()
        if source == target:
            continue
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
        first.setdefault((source, target), (file, number, name))

    faults = []
    for group in strongly_connected(graph):
        if len(group) < 2:
            continue
        loop = shortest_loop(graph, min(group), group)
        path = " -> ".join(loop)
        for source, target in zip(loop, loop[1:]):
            file, number, name = first[(source, target)]
            faults.append(f'src/{file}:{number}: "{name}": folders include each other '
                          f"({path})")
    return faults


def strongly_connected(graph):
    """Tarjan's algorithm, without recursion: the groups of nodes that reach each other."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    groups = []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[node])
                if low[node] == index[node]:
                    group = set()
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.add(member)
                        if member == node:
                            break
                    groups.append(group)
            elif child not in index:
                index[child] = low[child] = counter
                counter += 1
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(graph[child]))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
    return groups


def shortest_loop(graph, start, group):
    """The shortest path from start back to start inside the group, as a list of folders."""
    came_from = {}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for child in sorted(graph[node]):
                if child not in group:
                    continue
                if child == start:
                    path = [node]
                    while path[-1] != start:
                        path.append(came_from[path[-1]])
                    return path[::-1] + [start]
                if child not in came_from:
                    came_from[child] = node
                    following.append(child)
        frontier = following
    raise AssertionError("a strongly connected group always holds a loop")


def check(src, orders=None):
    """orders: the declared order of each layer, lowest layer first; by default the order of
    src/CMakeLists.txt."""
    declared = []
    if orders is None:
        cmake = src / "CMakeLists.txt"
        if not cmake.is_file():
            return [f"{cmake}: missing, so no layer declares the order of its folders"]
        orders, declared = declared_orders(cmake.read_text())
    edges, faults = read_includes(src)
    return declared + faults + order_faults(edges, orders) + cycle_faults(edges)


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).parent.parent / "src"
    if not src.is_dir():
        print(f"{src}: no such folder", file=sys.stderr)
        return 2
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include fault(s) in {src}", file=sys.stderr)
        return 1
    print(f"includes of {src} keep their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
