#!/usr/bin/env python3
"""The test files of a folder are compiled in batches (one translation unit for several files), so
their file-local helpers meet. Two types, constants or same-signature functions of one name are
redefinitions the compiler reports; two functions of one name and different parameters are not:
a call meant for one file's helper may quietly take the other's. This names each free function
that more than one file of a test folder defines. A clash is settled by renaming one of them (or,
for a file whose neighbours it cannot share with, listing it in ONDELLE_UNBATCHED_TESTS)."""
import collections
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
# A definition or declaration at the start of a line: the style indents neither namespaces' nor
# anonymous namespaces' contents, and a class's members are indented.
FUNCTION = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|\[\[\w+\]\]\s+)*[A-Za-z_][\w:<>,*& ]*?[ *&](~?[A-Za-z_]\w*)\s*\(')
NOT_FUNCTIONS = ('TEST', 'INSTANTIATE', 'TYPED', 'REGISTER', 'return ', 'using ', 'namespace ', 'else ', 'class ',
                 'struct ', 'enum ', 'typedef ', 'template ', 'friend ', 'operator')
# gtest's printers for a file's own types: one overload per type, never a conversion apart.
ALLOWED = {'PrintTo', 'operator'}

unbatched = set()
cmake = open(os.path.join(ROOT, 'cmake', 'Ondelle.cmake'), encoding='utf-8').read()
m = re.search(r'set\(ONDELLE_UNBATCHED_TESTS([^)]*)\)', cmake)
if m:
    unbatched = set(m.group(1).split())

clashes = 0
for folder, _, files in sorted(os.walk(os.path.join(ROOT, 'tests'))):
    rel_folder = os.path.relpath(folder, ROOT)
    if rel_folder.split(os.sep)[:2] == ['tests', 'support']:
        continue
    owners = collections.defaultdict(set)
    for name in sorted(files):
        if not name.endswith('.cpp'):
            continue
        rel = os.path.join(rel_folder, name)
        if rel in unbatched:
            continue
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            for line in f:
                if line.startswith(NOT_FUNCTIONS):
                    continue
                found = FUNCTION.match(line)
                if found and found.group(1) not in ALLOWED:
                    owners[found.group(1)].add(rel)
    for function, where in sorted(owners.items()):
        if len(where) > 1:
            clashes += 1
            print(f'{function}: defined in {", ".join(sorted(where))}', file=sys.stderr)
if clashes:
    print(f'{clashes} file-local function name(s) shared by test files compiled together: rename one of each',
          file=sys.stderr)
    sys.exit(1)
