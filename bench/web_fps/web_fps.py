#!/usr/bin/python3
"""Frame rate of the Glide renderer in the web page against the desktop.

The real desktop `vorna` (SDL's offscreen driver) and the page in headless
Chromium (tools/web/serve.py, cross-origin isolated) play the same session,
level 1 by the level solver's key script at a fixed step, side by side in one
run, with the Glide board on 1 and on 4 threads (GLIDE3X_THREADS), and the
ratio web / desktop is printed with min / median / max over the repeats:
against the desktop's best kernels for its processor and against its SSE2
kernels (GLIDE3X_SIMD=sse2), the ones the page's 128-bit SIMD runs too.

With --compare OTHER_SITE another build of the page (the one before a
change) plays the same sessions in the same rounds, and its frame rate and
this page's gain over it are printed too; --compare-env VAR=VALUE (repeated)
adds to that page's environment (the same site with GLIDE3X_SIMD=sse2
measures one kernel set against another).

Each side's frame rate is (N - 1) / (time of an N-frame run - time of a
one-frame run), so that start-up and shutdown cancel out. The page runs its
frames unpaced (VORNA_PAGE_PACING=unpaced), not at the display's rate. Also
printed: the compressed size of everything the page loads and the time from
opening the page to its first frame.

  web_fps.py [--repeat K] [--frames N] [--resolution WxH] [--compare OTHER_SITE [--compare-env VAR=VALUE]]
             [SITE DESKTOP_BUILD]
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'web'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'web'))

from browser import Browser  # noqa: E402
from web_page_support import Server, files_into_page, ENDED  # noqa: E402

SCRIPT = os.path.join(SOURCE, 'tests', 'game', 'fixtures', 'level1.script')


def session(frames, resolution):
    return ['--no-setup', '--windowed', '--fixed-step', '0.02', '--seed', '7', '--resolution', resolution,
            '--frames', str(frames), '--renderer', 'glide']


def desktop_seconds(build, frames, threads, resolution, kernels):
    home = tempfile.mkdtemp(prefix='vorna-web-fps-')
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + '/c', XDG_DATA_HOME=home + '/d',
               SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy', VORNA_NO_MESSAGE_BOX='1',
               GLIDE3X_THREADS=str(threads))
    if kernels:
        env['GLIDE3X_SIMD'] = kernels
    start = time.perf_counter()
    subprocess.run([os.path.join(build, 'vorna')] + session(frames, resolution) + ['--script', SCRIPT],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    subprocess.run(['rm', '-rf', home])
    return seconds


def page_seconds(server, frames, threads, resolution, env=()):
    """Seconds from opening the page to the program's end, as the page counts them."""
    with Browser() as browser:
        with open(SCRIPT) as f:
            browser.before_each_load(files_into_page({'/test/level1.script': f.read()}))
        browser.open(server.url(session(frames, resolution) + ['--script', '/test/level1.script'],
                                ['GLIDE3X_THREADS=%d' % threads, 'VORNA_PAGE_PACING=unpaced'] + list(env)))
        browser.wait_for(ENDED)
        if browser.evaluate('window.vornaFailure || null'):
            raise RuntimeError('\n'.join(browser.console))
        return browser.evaluate('window.vornaEndedAt') / 1000.0


def frame_rate(measure, frames):
    return (frames - 1) / (measure(frames) - measure(1))


def transfer(site):
    """Compressed bytes of what the isolated page loads."""
    files = ['index.html', 'vorna-page.css', 'vorna-page.js', 'vorna-data.js', 'vorna.data',
             'threads/vorna.js', 'threads/vorna.wasm', 'threads/vorna.worker.js']
    sizes = {}
    for name in files:
        with open(os.path.join(site, name), 'rb') as f:
            sizes[name] = len(gzip.compress(f.read(), 6))
    return sizes


def spread(values):
    return 'min %.2f  median %.2f  max %.2f' % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--repeat', type=int, default=3)
    parser.add_argument('--frames', type=int, default=400)
    parser.add_argument('--resolution', default='1024x768')
    parser.add_argument('--compare', metavar='OTHER_SITE', help='another build of the page, measured alongside')
    parser.add_argument('--compare-env', metavar='VAR=VALUE', action='append', default=[],
                        help="more of the other page's environment")
    parser.add_argument('site', nargs='?', default=os.path.join(SOURCE, 'build-web', 'site'))
    parser.add_argument('desktop', nargs='?', default=os.path.join(SOURCE, 'build'))
    options = parser.parse_args()

    sizes = transfer(options.site)
    print('transfer (gzip): %.2f MB in all; wasm %.2f MB, JavaScript %.2f MB, data %.2f MB' % (
        sum(sizes.values()) / 1e6, sizes['threads/vorna.wasm'] / 1e6,
        sum(v for k, v in sizes.items() if k.endswith('.js')) / 1e6, sizes['vorna.data'] / 1e6))

    server = Server(options.site)
    other = Server(options.compare) if options.compare else None
    try:
        first = [page_seconds(server, 1, 4, '640x480') for _ in range(options.repeat)]
        print('opening the page to its first menu frame (and exit), 640 x 480: %s s' % spread(first))
        for threads in (1, 4):
            rates = {'best': [], 'sse2': [], 'web': [], 'other': []}
            for _ in range(options.repeat):
                for kernels in ('best', 'sse2'):
                    rates[kernels].append(frame_rate(lambda n: desktop_seconds(
                        options.desktop, n, threads, options.resolution, '' if kernels == 'best' else kernels),
                        options.frames))
                rates['web'].append(frame_rate(lambda n: page_seconds(server, n, threads, options.resolution),
                                               options.frames))
                if other:
                    rates['other'].append(frame_rate(
                        lambda n: page_seconds(other, n, threads, options.resolution, options.compare_env),
                        options.frames))
            label = 'Glide %s, %d thread%s' % (options.resolution, threads, '' if threads == 1 else 's')
            print('%s: desktop (best kernels) %s fps; desktop (SSE2) %s fps; web %s fps' % (
                label, spread(rates['best']), spread(rates['sse2']), spread(rates['web'])))
            for kernels in ('best', 'sse2'):
                ratios = [w / d for w, d in zip(rates['web'], rates[kernels])]
                print('%s: web / desktop (%s) %s' % (label, 'best kernels' if kernels == 'best' else 'SSE2',
                                                     spread(ratios)))
            if other:
                print('%s: the other page %s fps; web / other page %s; other page / desktop (SSE2) %s' % (
                    label, spread(rates['other']), spread([w / o for w, o in zip(rates['web'], rates['other'])]),
                    spread([o / d for o, d in zip(rates['other'], rates['sse2'])])))
    finally:
        server.close()
        if other:
            other.close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
