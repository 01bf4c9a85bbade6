#!/usr/bin/env python3
"""Sums a callgrind profile's own instruction counts (Ir) by stage of the
Glide layer's pixel pipeline.

    stage_costs.py CALLGRIND_OUT STAGES_FILE

STAGES_FILE has one rule a line, "STAGE FILE_SUFFIX FUNCTION_REGEX [FIRST-LAST]":
a cost line belongs to the first rule whose file (the source file of the
line, inlined code included) ends in FILE_SUFFIX, whose function matches
FUNCTION_REGEX (Python regex, searched) and whose line range holds the
line. '*' matches any file or function. Unmatched costs are "other".
"""
import re
import sys
from collections import defaultdict


def read_rules(path):
    rules = []
    for line in open(path):
        line = line.split('#', 1)[0].split()
        if not line:
            continue
        stage, suffix, function = line[:3]
        first, last = 0, 1 << 30
        if len(line) > 3:
            first, last = (int(v) for v in line[3].split('-'))
        rules.append((stage, suffix, None if function == '*' else re.compile(function), first, last))
    return rules


def stage_of(rules, file, function, line):
    for stage, suffix, pattern, first, last in rules:
        if suffix != '*' and not file.endswith(suffix):
            continue
        if pattern and not pattern.search(function):
            continue
        if first <= line <= last:
            return stage
    return 'other'


def own_costs(path):
    """Yields (file, function, line, Ir) for every self-cost line."""
    names = {'fl': {}, 'fn': {}}
    file = function = inlined = ''
    line = 0
    skip_next = False
    position_pattern = re.compile(r'^([+-]?\d+|\*)\s+(\d+)')

    def name(kind, text):
        m = re.match(r'\((\d+)\)\s*(.*)', text)
        if not m:
            return text
        table = names[kind]
        if m.group(2):
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1), '?')

    for raw in open(path, errors='replace'):
        raw = raw.rstrip('\n')
        key, _, value = raw.partition('=')
        if key == 'fl':
            file = inlined = name('fl', value)
        elif key in ('fi', 'fe'):
            inlined = name('fl', value)
        elif key == 'fn':
            function = name('fn', value)
            inlined = file
        elif key in ('cfl', 'cfi'):
            name('fl', value)
        elif key == 'cfn':
            name('fn', value)
        elif key == 'calls':
            skip_next = True
        else:
            m = position_pattern.match(raw)
            if not m:
                continue
            p = m.group(1)
            line = line if p == '*' else line + int(p) if p[0] in '+-' else int(p)
            if skip_next:
                skip_next = False
                continue
            yield inlined, function, line, int(m.group(2))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rules = read_rules(sys.argv[2])
    totals = defaultdict(int)
    for file, function, line, cost in own_costs(sys.argv[1]):
        totals[stage_of(rules, file, function, line)] += cost
    everything = sum(totals.values())
    glide = sum(v for k, v in totals.items() if k != 'other')
    print(f"{'stage':<22} {'Ir (millions)':>14} {'of Glide':>9}")
    for stage, cost in sorted(totals.items(), key=lambda kv: -kv[1]):
        if stage != 'other':
            print(f"{stage:<22} {cost / 1e6:14.1f} {100.0 * cost / glide:8.1f}%")
    print(f"{'(everything else)':<22} {totals['other'] / 1e6:14.1f}   of {everything / 1e6:.1f} in all")


if __name__ == '__main__':
    main()
