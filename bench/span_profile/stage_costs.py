#!/usr/bin/env python3
"""Shares of the Glide layer's time by stage of its pixel pipeline, from the
samples of a perf profile.

    stage_costs.py PERF_DATA LIBRARY STAGES_FILE

Each sample in LIBRARY (libglide3x.so, built with -g) is traced through its
inline chain with addr2line, innermost frame first; the first frame that
matches a rule names the stage, so the SSE2 intrinsics of a texel fetch count
as texture sampling and those of the colour combine as combine.

STAGES_FILE has one rule a line, "STAGE FILE_SUFFIX FUNCTION_REGEX [FIRST-LAST]":
a frame matches when its source file ends in FILE_SUFFIX, its function
matches FUNCTION_REGEX (searched) and the line range holds its line; '*'
matches any file or function. Samples that match no rule are "other".
"""
import collections
import re
import subprocess
import sys


def read_rules(path):
    rules = []
    for line in open(path):
        fields = line.split('#', 1)[0].split()
        if not fields:
            continue
        stage, suffix, function = fields[:3]
        first, last = 0, 1 << 30
        if len(fields) > 3:
            first, last = (int(v) for v in fields[3].split('-'))
        rules.append((stage, suffix, None if function == '*' else re.compile(function), first, last))
    return rules


def stage_of(rules, chain):
    for file, function, line in chain:
        for stage, suffix, pattern, first, last in rules:
            if suffix != '*' and not file.endswith(suffix):
                continue
            if pattern and not pattern.search(function):
                continue
            if first <= line <= last:
                return stage
    return 'other'


def sample_offsets(perf_data, library):
    """Counts of samples by offset in the library's file."""
    symbols = {}
    nm = subprocess.run(['nm', '--defined-only', library], capture_output=True, text=True, check=True)
    for line in nm.stdout.splitlines():
        parts = line.split()
        if len(parts) == 3:
            symbols[parts[2]] = int(parts[0], 16)
    script = subprocess.run(['perf', 'script', '-i', perf_data, '-F', 'ip,sym,symoff,dso', '--no-demangle'],
                            capture_output=True, text=True, check=True)
    counts = collections.Counter()
    total = 0
    pattern = re.compile(r'^\s*[0-9a-f]+\s+(\S+)\+0x([0-9a-f]+)\s+\((.*)\)\s*$')
    for line in script.stdout.splitlines():
        total += 1
        m = pattern.match(line)
        if m and m.group(3).endswith(library.split('/')[-1]) and m.group(1) in symbols:
            counts[symbols[m.group(1)] + int(m.group(2), 16)] += 1
    return counts, total


def inline_chains(library, offsets):
    """addr2line's inline chain (file, function, line) of every offset."""
    out = subprocess.run(['addr2line', '-i', '-f', '-C', '-a', '-e', library] + [hex(o) for o in offsets],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    chains = {}
    current = None
    i = 0
    while i < len(out):
        if out[i].startswith('0x'):
            current = int(out[i], 16)
            chains[current] = []
            i += 1
            continue
        function, place = out[i], out[i + 1] if i + 1 < len(out) else '??:0'
        file, _, line = place.rpartition(':')
        line = re.match(r'\d*', line).group(0)
        chains[current].append((file, function, int(line) if line else 0))
        i += 2
    return chains


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    perf_data, library, stages = sys.argv[1:]
    rules = read_rules(stages)
    counts, total = sample_offsets(perf_data, library)
    chains = inline_chains(library, sorted(counts))
    totals = collections.Counter()
    for offset, n in counts.items():
        totals[stage_of(rules, chains.get(offset, []))] += n
    glide = sum(counts.values())
    if not glide:
        sys.exit('no sample fell in ' + library)
    print(f"{'stage':<20} {'of the layer':>12} {'of all':>8}")
    for stage, n in totals.most_common():
        print(f"{stage:<20} {100.0 * n / glide:11.1f}% {100.0 * n / total:7.1f}%")
    print(f"the layer: {glide} of {total} samples")


if __name__ == '__main__':
    main()
