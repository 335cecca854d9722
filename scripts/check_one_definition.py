#!/usr/bin/env python3
"""Fails when two files define a class or struct of the same name in the same namespace.

Two such types are one type to the linker: each file's inline members (constructors, the
copies and moves the compiler writes) are merged into one, so code built for one layout runs
on the other's objects as soon as the two differ. Types in an anonymous namespace, nested
types ("struct Outer::Inner {") and declarations without a body are not definitions of this
kind and are skipped. The scan reads our layout: namespaces open at column 0 and close with
clang-format's "}  // namespace" comment, and namespace-scope types start at column 0.

Usage: scripts/check_one_definition.py [root]   (default: the checkout this script is in)
Prints each name defined twice with every place, and exits 1.
"""
import collections
import os
import re
import sys

FOLDERS = ("app", "bench", "engine", "game", "tests", "tools")
OPEN = re.compile(r"^(?:inline\s+)?namespace\s*([\w:]*)\s*\{")
CLOSE = re.compile(r"^\}\s*//\s*namespace")
TYPE = re.compile(r"^(?:struct|class)\s+(\w+)\s*(?:final\s*)?(?::(?!:)[^;{]*)?\{")


def definitions(root):
    found = collections.defaultdict(list)
    for folder in FOLDERS:
        for where, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d != "fixtures")
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(where, name)
                stack = []
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if m := OPEN.match(line):
                            stack.append(m.group(1) or None)
                        elif CLOSE.match(line):
                            if stack:
                                stack.pop()
                        elif (m := TYPE.match(line)) and None not in stack:
                            key = "::".join(stack + [m.group(1)])
                            found[key].append(f"{os.path.relpath(path, root)}:{number}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    twice = {name: places for name, places in definitions(root).items() if len(places) > 1}
    for name, places in sorted(twice.items()):
        print(f"{name} is defined in {len(places)} places: {', '.join(places)}")
    if twice:
        print(f"{len(twice)} type name(s) defined twice in one namespace (rename one, or put it in an anonymous namespace)")
        return 1
    print("every namespace-scope class and struct has one definition")
    return 0


if __name__ == "__main__":
    sys.exit(main())
