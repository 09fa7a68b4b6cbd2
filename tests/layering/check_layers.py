#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Holds the #include lines of src/ against the table of the README's Layout section.

usage: check_layers.py README SRC_DIR BUILD_DIR

A library's files may include its own headers, the headers of the libraries its row of
the table names, and the Qt modules its row names (with the modules those build on).
The build says which library owns which file (BUILD_DIR/layers.txt, written when the
build is configured) and which headers each one shows (its include root under
BUILD_DIR/include); the table must name the same libraries and links as the build's
target_link_libraries. Every line that breaks a rule is named; the exit status is 1
when there is one.
"""
import pathlib
import re
import sys

QT_INCLUDE = pathlib.Path('/usr/include/x86_64-linux-gnu/qt6')
# A Qt module's headers may be included wherever a module built on it may.
QT_BUILDS_ON = {'Core': set(), 'Gui': {'Core'}, 'Widgets': {'Gui', 'Core'},
                'PrintSupport': {'Widgets', 'Gui', 'Core'}}


def read_table(readme):
    """{library: (set of libraries, set of Qt modules)} from the Layout section's table."""
    text = readme.read_text()
    section = text.split('\n## Layout\n', 1)[1].split('\n## ', 1)[0]
    table = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) != 4 or not cells[0].startswith('`'):
            continue
        name = cells[0].split('`')[1]
        words = lambda cell: set(re.findall(r'[a-z_A-Z]+', cell)) - {'none'}
        table[name] = (words(cells[3]), words(cells[2]))
    return table


def read_build(layers):
    """{target: (source paths, scribix libraries linked, Qt modules linked)}."""
    build = {}
    for line in layers.read_text().splitlines():
        target, sources, links = line.split('|')
        links = links.split(';')
        name = target.removeprefix('scribix_')
        build[name] = ({pathlib.Path(s).resolve() for s in sources.split(';')},
                       {l.removeprefix('scribix::') for l in links if l.startswith('scribix::')} - {'warnings'},
                       {l.removeprefix('Qt6::') for l in links if l.startswith('Qt6::')})
    return build


def qt_module(header):
    for module in QT_BUILDS_ON:
        if (QT_INCLUDE / ('Qt' + module) / header).exists():
            return module
    return None


def main():
    readme, src, build_dir = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    table = read_table(readme)
    build = read_build(build_dir / 'layers.txt')
    problems = []

    for name in sorted(table.keys() | build.keys()):
        if name not in build:
            problems.append(f'README: the table names {name}, which the build does not make')
        elif name not in table:
            problems.append(f'README: the table has no row for {name}')
        elif table[name] != build[name][1:]:
            problems.append(f'README: {name} may include {sorted(table[name][0])} and Qt {sorted(table[name][1])} '
                            f'by the table, but links {sorted(build[name][1])} and Qt {sorted(build[name][2])}')

    owner = {}
    for name, (sources, _, _) in build.items():
        for source in sources:
            owner[source] = name
    # A header belongs to the library whose include root shows it.
    for root in (build_dir / 'include').iterdir():
        for header in root.rglob('*.h'):
            owner[header.resolve()] = root.name
            owner[(build_dir / 'include' / root.name).joinpath(header.relative_to(root))] = root.name

    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        where = path.relative_to(src.parent)
        library = owner.get(path.resolve())
        if library is None:
            problems.append(f'{where}: no library of the build holds this file')
            continue
        allowed, qt = table.get(library, (set(), set()))
        qt = qt.union(*(QT_BUILDS_ON[m] for m in qt if m in QT_BUILDS_ON))
        for number, line in enumerate(path.read_text().splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            # A project header named in angle brackets still goes through the include roots.
            m = m or re.match(r'\s*#\s*include\s+<((?:%s)/[^>]+)>' % '|'.join(folders), line)
            if m:
                header = m.group(1)
                if header.endswith('.moc'):
                    continue
                if '/' not in header:
                    found = owner.get((path.parent / header).resolve())
                else:
                    found = next((owner[r / header] for r in (build_dir / 'include').iterdir()
                                  if (r / header) in owner), None)
                if found is None:
                    problems.append(f'{where}:{number}: {line.strip()}: no library shows this header')
                elif found != library and found not in allowed:
                    problems.append(f'{where}:{number}: {line.strip()}: {library} may not include {found} '
                                    f'(it may include: {", ".join(sorted(allowed)) or "no other library"})')
            elif m := re.match(r'\s*#\s*include\s+<(Q\w+)>', line):
                module = qt_module(m.group(1))
                if module is not None and module not in qt:
                    problems.append(f'{where}:{number}: {line.strip()}: {library} may not use Qt {module} '
                                    f'(it may use: {", ".join(sorted(qt)) or "no Qt module"})')

    for problem in problems:
        print(problem)
    print(f'{len(problems)} problem(s)' if problems else 'every include follows the table')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
