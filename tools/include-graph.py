#!/usr/bin/env python3
"""Which folder of the source tree includes which: every quoted #include resolved as the
compiler finds it (beside the including file first, then from the top of the tree), printed
as folder -> folder edges with the number of includes behind each; then the folders in
layers, each above every folder it includes. A loop between folders (an arrow that runs
back up) is printed instead, and the exit code is 1.

Usage: tools/include-graph.py [SOURCE_DIRECTORY]   (the tree this script is in by default)
"""
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".c", ".inc")
DIRECTIVE = re.compile(r'^\s*#\s*include\s*"([^"]*)"')


def skipped(name):
    # Build trees, the version control's files and installed packages are not the source.
    return name.startswith("build") or name.startswith(".") or name == "node_modules"


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(name for name in subfolders if not skipped(name))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, file, target):
    for candidate in (os.path.join(os.path.dirname(file), target), target):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def folder_edges(root):
    edges = {}
    for file in source_files(root):
        with open(os.path.join(root, file), encoding="utf-8", errors="replace") as text:
            for line in text:
                match = DIRECTIVE.match(line)
                if not match:
                    continue
                path = resolve(root, file, match.group(1))
                if path is None:
                    continue
                edge = (os.path.dirname(file) or ".", os.path.dirname(path) or ".")
                if edge[0] != edge[1]:
                    edges[edge] = edges.get(edge, 0) + 1
    return edges


def find_loop(graph):
    """A list of folders that include each other round, or None."""
    state = {}
    for start in sorted(graph):
        if start in state:
            continue
        path = [start]
        state[start] = "open"
        stack = [iter(sorted(graph.get(start, ())))]
        while stack:
            below = next(stack[-1], None)
            if below is None:
                state[path.pop()] = "done"
                stack.pop()
            elif state.get(below) == "open":
                return path[path.index(below):] + [below]
            elif below not in state:
                state[below] = "open"
                path.append(below)
                stack.append(iter(sorted(graph.get(below, ()))))
    return None


def layers(graph, folders):
    height = {}

    def height_of(folder):
        if folder not in height:
            height[folder] = 1 + max((height_of(below) for below in graph.get(folder, ())), default=-1)
        return height[folder]

    for folder in folders:
        height_of(folder)
    return height


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    edges = folder_edges(os.path.abspath(root))
    graph = {}
    for (above, below), count in sorted(edges.items()):
        print(f"{above} -> {below} ({count})")
        graph.setdefault(above, set()).add(below)
    loop = find_loop(graph)
    if loop:
        print("\nA loop, an arrow that runs back up: " + " -> ".join(loop))
        return 1
    folders = sorted({folder for edge in edges for folder in edge})
    height = layers(graph, folders)
    print("\nNo arrow runs back up; the folders from the top, each above every folder it includes:")
    for level in range(max(height.values(), default=-1), -1, -1):
        print(f"  {level}: " + " ".join(folder for folder in folders if height[folder] == level))
    return 0


if __name__ == "__main__":
    sys.exit(main())
