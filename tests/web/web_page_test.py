#!/usr/bin/python3
"""The web page in headless Chromium against the desktop build.

Usage: web_page_test.py SITE DESKTOP_BUILD SOURCE_DIR [unittest options]

Each test serves SITE on a free port of localhost (tools/web/serve.py),
opens it in a browser with a new empty profile, and compares with the
desktop program of DESKTOP_BUILD run with its own HOME and XDG folders.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SITE, DESKTOP, SOURCE = sys.argv[1:4]
del sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'web'))

from browser import Browser  # noqa: E402
import png_compare  # noqa: E402
from web_page_support import (ENDED, FULL_SCREEN_REQUESTS_RECORDED, PAD_A, PAD_DOWN, PAD_PRESS_SAMPLES,  # noqa: E402
                              SOUND_WAITS_AND_IS_TAPPED, STORAGE_REFUSED, Server, files_into_page,
                              game_controller)

LEVEL1_SCRIPT = os.path.join(SOURCE, 'tests', 'game', 'fixtures', 'level1.script')
# Level 1's key script at a fixed step, with pictures of the title, of play
# and of the bonus screen.
PLAY = ['--no-setup', '--windowed', '--fixed-step', '0.02', '--seed', '7', '--frames', '560']
SHOT_FRAMES = [10, 150, 400, 555]


class DesktopRun:
    def __init__(self):
        self.home = tempfile.mkdtemp(prefix='vorna-web-test-')

    def play(self, args, renderer_args, extra_env=None):
        """Runs the desktop program with `args` and the renderer's arguments."""
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.home + '/config',
                   XDG_DATA_HOME=self.home + '/data', XDG_STATE_HOME=self.home + '/state',
                   SDL_AUDIODRIVER='dummy', VORNA_NO_MESSAGE_BOX='1')
        # Either renderer without a display (OpenGL on Mesa's software
        # rasterizer through EGL).
        env['SDL_VIDEODRIVER'] = 'offscreen'
        env['LIBGL_ALWAYS_SOFTWARE'] = '1'
        env.update(extra_env or {})
        result = subprocess.run([os.path.join(DESKTOP, 'vorna')] + args + renderer_args, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return result

    def close(self):
        shutil.rmtree(self.home, ignore_errors=True)


def shot_args(folder):
    args = []
    for frame in SHOT_FRAMES:
        args += ['--screenshot', '%d:%s/frame%d.png' % (frame, folder, frame)]
    return args


def desktop_pictures(desktop, renderer):
    """The desktop program's pictures of level 1's script with `renderer`."""
    folder = '%s/shots-%s' % (desktop.home, renderer)
    os.makedirs(folder)
    result = desktop.play(PLAY + ['--script', LEVEL1_SCRIPT] + shot_args(folder), ['--renderer', renderer])
    assert result.returncode == 0, result.stdout
    pictures = {}
    for frame in SHOT_FRAMES:
        with open('%s/frame%d.png' % (folder, frame), 'rb') as f:
            pictures[frame] = f.read()
    return pictures


class LevelOnePictures(unittest.TestCase):
    """The page plays level 1's key script and draws what the desktop draws."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = DesktopRun()
        cls.references = {}

    def reference(self, renderer):
        if renderer not in self.references:
            self.references[renderer] = desktop_pictures(self.desktop, renderer)
        return self.references[renderer]

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def play_in_page(self, isolated, renderer='glide'):
        server = Server(SITE, isolated)
        try:
            with Browser() as browser:
                with open(LEVEL1_SCRIPT) as f:
                    browser.before_each_load(files_into_page({'/test/level1.script': f.read()}))
                browser.open(server.url(PLAY + ['--renderer', renderer, '--script', '/test/level1.script'] +
                                        shot_args('/shots')))
                browser.wait_for(ENDED)
                failure = browser.evaluate('window.vornaFailure || null')
                self.assertIsNone(failure, '\n'.join(browser.console))
                self.assertEqual(browser.evaluate('window.vornaExitCode'), 0, '\n'.join(browser.console))
                pictures = {f: browser.read_file('/shots/frame%d.png' % f) for f in SHOT_FRAMES}
                return pictures, browser.evaluate('window.crossOriginIsolated'), list(browser.console)
        finally:
            server.close()

    def check_pictures(self, pictures):
        reference = self.reference('glide')
        for frame in SHOT_FRAMES:
            with self.subTest(frame=frame):
                difference = png_compare.compare(reference[frame], pictures[frame])
                self.assertTrue(difference.within(png_compare.GLIDE_TOLERANCE), 'frame %d: %s' % (frame, difference))

    def test_opengl_on_webgl(self):
        pictures, _, _ = self.play_in_page(isolated=True, renderer='opengl')
        reference = self.reference('opengl')
        for frame in SHOT_FRAMES:
            with self.subTest(frame=frame):
                closeness = png_compare.closeness(reference[frame], pictures[frame],
                                                  png_compare.OPENGL_TOLERANCE['far'])
                self.assertTrue(closeness.within(png_compare.OPENGL_TOLERANCE), 'frame %d: %s' % (frame, closeness))

    def test_glide_with_threads_in_an_isolated_page(self):
        pictures, isolated, console = self.play_in_page(isolated=True)
        self.assertTrue(isolated, '\n'.join(console))
        self.check_pictures(pictures)

    def test_glide_with_one_thread_in_a_page_without_isolation(self):
        pictures, isolated, console = self.play_in_page(isolated=False)
        self.assertFalse(isolated)
        self.assertTrue(any('not cross-origin isolated' in line and 'one thread' in line for line in console),
                        '\n'.join(console))
        self.check_pictures(pictures)


# Two levels of one tag beside the start, as the desktop's best-score tests
# use: a whole game in a few hundred frames at 0.2 s.
def two_short_levels():
    level = '60\nShort*3 0Easy*\n'
    for y in range(15):
        row = list('.' * 15)
        if y == 7:
            row[7:9] = 'X1'
        if y == 14:
            row[14] = '5'
        level += ''.join(row) + '\n'
    return '2\n' + level + level


def one_game_script():
    lines = []
    frame = 3

    def press(at, key):
        lines.append('%d %s down' % (at, key))
        lines.append('%d %s up' % (at + 1, key))
    press(frame, 'Enter')
    press(frame := frame + 3, 'Space')
    press(frame := frame + 20, 'Right')
    press(frame := frame + 24, 'Space')
    press(frame := frame + 4, 'Space')
    press(frame := frame + 20, 'Right')
    press(frame := frame + 24, 'Space')
    return '\n'.join(lines) + '\n', frame + 5


def play_one_game(test, browser, server, before=''):
    """Resolution 800 x 600 chosen in the setup form, then one whole game
    of two short levels; `before` runs in the page before its own scripts."""
    script, frames = one_game_script()
    browser.before_each_load(before + files_into_page({'/test/levels.txt': two_short_levels(),
                                                       '/test/game.script': script}))
    browser.open(server.url(['--levels', '/test/levels.txt', '--fixed-step', '0.2', '--frames', str(frames),
                             '--script', '/test/game.script']))
    browser.wait_for('!document.getElementById("setup").hidden')
    browser.evaluate('document.getElementById("setup-resolution").value = "1";'
                     'document.getElementById("setup-start").click()')
    browser.wait_for(ENDED)
    test.assertEqual(browser.evaluate('window.vornaExitCode'), 0, '\n'.join(browser.console))


class KeptFiles(unittest.TestCase):
    """Settings and best scores live in the browser's storage."""

    def test_settings_and_a_best_score_survive_a_reload(self):
        server = Server(SITE)
        try:
            with Browser() as browser:
                play_one_game(self, browser, server)
                browser.wait_for('window.vornaFilesKept > 0 && window.vornaStorageIdle()')

                # The same profile after a reload: the form has the choice...
                browser.open(server.url())
                browser.wait_for('!document.getElementById("setup").hidden')
                self.assertEqual(browser.evaluate('document.getElementById("setup-resolution").value'), '1')
                # ...and the table has the game, in the desktop's format.
                browser.open(server.url(['--scores']))
                browser.wait_for(ENDED)
                log = browser.evaluate('Module.vornaLog.join("\\n")')
                self.assertRegex(log, r'Best scores:\n +1\. +[1-9][0-9]* +level 2 ', log)
                names = browser.evaluate('FS.readdir("/home/web_user/.config/vorna")')
                self.assertIn('settings.ini', names)
        finally:
            server.close()


class Screenshot(unittest.TestCase):
    def test_f12_offers_the_screenshot_as_a_download(self):
        server = Server(SITE)
        try:
            with Browser() as browser:
                browser.before_each_load(files_into_page({'/test/f12.script': '3 F12 down\n4 F12 up\n'}))
                browser.open(server.url(['--no-setup', '--fixed-step', '0.02', '--frames', '10', '--script',
                                         '/test/f12.script']))
                browser.wait_for(ENDED)
                self.assertEqual(browser.evaluate('window.vornaExitCode'), 0, '\n'.join(browser.console))
                downloads = browser.evaluate('window.vornaDownloads || []')
                self.assertEqual(len(downloads), 1, '\n'.join(browser.console))
                self.assertRegex(downloads[0], r'^vorna-[0-9]{8}-[0-9]{6}\.png$')
        finally:
            server.close()


# The program has started and drawn (its canvas has the picture's size).
STARTED = 'window.Module && Module.calledRun && document.getElementById("canvas").width > 0'


class PlayersDevices(unittest.TestCase):
    """Sound, full screen and a game controller, as a player's browser has them."""

    def test_sound_plays_from_the_first_key_and_f11_and_the_button_ask_for_full_screen(self):
        server = Server(SITE)
        try:
            with Browser() as browser:
                browser.before_each_load(SOUND_WAITS_AND_IS_TAPPED + FULL_SCREEN_REQUESTS_RECORDED)
                browser.open(server.url(['--no-setup', '--renderer', 'glide']))
                browser.wait_for(STARTED + ' && Module.SDL2 && Module.SDL2.audioContext && window.vornaSoundTap'
                                 ' && Module.SDL2.audioContext.state === "suspended"')
                self.assertFalse(browser.evaluate('vornaSoundHeard()'))
                # F11 is the first key: sound starts, and the game asks for full screen.
                browser.press_key('F11', 'F11', 122)
                browser.wait_for('Module.SDL2.audioContext.state === "running" && vornaSoundHeard()')
                browser.wait_for('document.fullscreenElement')
                self.assertEqual(browser.evaluate('vornaFullScreenRequests'), ['canvas'])
                # Back in the page, the page's button asks again.
                browser.evaluate('document.exitFullscreen()')
                browser.wait_for('!document.fullscreenElement')
                x, y = browser.evaluate('(function () { const r = document.getElementById("fullscreen")'
                                        '.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()')
                browser.click(x, y)
                browser.wait_for('document.fullscreenElement')
                self.assertEqual(browser.evaluate('vornaFullScreenRequests'), ['canvas', 'canvas'])
                self.assertIsNone(browser.evaluate('window.vornaFailure || null'), '\n'.join(browser.console))
        finally:
            server.close()

    def test_a_game_controller_moves_the_menu(self):
        # Down four times to Quit, then A: the program ends while A is held.
        quit_pressed = 80
        presses = [(20 + 10 * i, PAD_DOWN) for i in range(4)] + [(quit_pressed, PAD_A)]
        server = Server(SITE)
        try:
            with Browser() as browser:
                browser.before_each_load(game_controller(presses))
                # The frame limit only ends a run whose controller went unseen.
                browser.open(server.url(['--no-setup', '--renderer', 'glide', '--frames', '2000']))
                browser.wait_for(STARTED)
                browser.evaluate('vornaConnectPad()')
                browser.wait_for(ENDED)
                self.assertEqual(browser.evaluate('window.vornaExitCode'), 0, '\n'.join(browser.console))
                self.assertIn(browser.evaluate('vornaPadSamples'),
                              range(quit_pressed, quit_pressed + PAD_PRESS_SAMPLES + 1))
        finally:
            server.close()


def recordings():
    """The runs of the game whose Glide calls are recorded (tests/glide_stream/recordings.txt):
    (name, frames kept, frames in the stream, the game's arguments)."""
    tests = os.path.join(SOURCE, 'tests')
    with open(os.path.join(tests, 'glide_stream', 'recordings.txt')) as f:
        for line in f:
            words = line.split()
            if words and not words[0].startswith('#'):
                yield words[0], words[1], int(words[2]), [tests + w[1:] if w.startswith('@') else w
                                                          for w in words[3:]]


class GlideStreams(unittest.TestCase):
    """The Glide board in WebAssembly draws the desktop's pixels from the same
    polygons: the desktop game's calls, recorded (GLIDE3X_RECORD) and replayed
    by the web build's replayer under node."""

    def replay(self, command, stream, env=None):
        result = subprocess.run(command + [stream], env=dict(os.environ, **(env or {})), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        return result.returncode, result.stdout

    def test_recorded_calls_draw_the_desktops_pixels_in_webassembly(self):
        web_builds = os.path.dirname(os.path.abspath(SITE))
        variants = [('single', {}), ('single', {'GLIDE3X_SIMD': 'scalar'}), ('threads', {'GLIDE3X_THREADS': '4'})]
        desktop = DesktopRun()
        try:
            for name, frames, count, args in recordings():
                stream = '%s/%s.vgls' % (desktop.home, name)
                recorded = desktop.play(args, [], {'GLIDE3X_RECORD': stream, 'GLIDE3X_RECORD_FRAMES': frames})
                self.assertEqual(recorded.returncode, 0, recorded.stdout)
                status, drawn = self.replay([os.path.join(DESKTOP, 'glide_stream_play')], stream)
                self.assertEqual((status, drawn.splitlines()[-1]), (0, '%d frames, all as recorded' % count), drawn)
                for variant, env in variants:
                    with self.subTest(stream=name, build=variant, env=env):
                        player = os.path.join(web_builds, variant, 'glide_stream_play.js')
                        self.assertTrue(os.path.exists(player), player + ' is not built (tools/web/build.sh)')
                        status, output = self.replay(['node', '--no-experimental-fetch', player], stream, env)
                        self.assertEqual((status, output), (0, drawn))
        finally:
            desktop.close()


def copy_of_site():
    site = tempfile.mkdtemp(prefix='vorna-web-site-')
    shutil.copytree(SITE, site, dirs_exist_ok=True)
    return site


class Failures(unittest.TestCase):
    def test_a_damaged_data_file_is_said_in_the_page(self):
        site = copy_of_site()
        try:
            # The pack cut short: the files at its end come out empty.
            with open(os.path.join(site, 'vorna.data'), 'r+b') as f:
                f.truncate(os.path.getsize(os.path.join(site, 'vorna.data')) // 2)
            server = Server(site)
            try:
                with Browser() as browser:
                    browser.open(server.url(['--no-setup', '--renderer', 'glide']))
                    browser.wait_for(ENDED)
                    self.assertEqual(browser.evaluate('window.vornaExitCode'), 1)
                    status = browser.evaluate('document.getElementById("status").textContent')
                    self.assertIn('Vorna has stopped (code 1): Cannot Initalize Game Engine!', status)
                    messages = browser.evaluate('document.getElementById("messages").hidden ? "" : '
                                                'document.getElementById("messages").textContent')
                    self.assertRegex(messages, r'cannot load texture textures/[a-z_]+\.mip: it is cut short')
            finally:
                server.close()
        finally:
            shutil.rmtree(site, ignore_errors=True)

    def test_without_webgl_glide_is_offered_and_plays(self):
        server = Server(SITE)
        try:
            with Browser(extra_flags=['--disable-3d-apis']) as browser:
                # The player chose OpenGL last time.
                browser.before_each_load(files_into_page({'/home/web_user/.config/vorna/settings.ini':
                                                          'renderer = opengl\n'}))
                browser.open(server.url(['--fixed-step', '0.02', '--frames', '30']))
                browser.wait_for('!document.getElementById("setup").hidden')
                self.assertEqual(browser.evaluate('(function () { const list = document.getElementById('
                                                  '"setup-renderer"); return [list.value, list.options[1].disabled];'
                                                  ' })()'), ['0', True])
                browser.evaluate('document.getElementById("setup-start").click()')
                browser.wait_for(ENDED)
                self.assertIsNone(browser.evaluate('window.vornaFailure || null'), '\n'.join(browser.console))
                self.assertEqual(browser.evaluate('window.vornaExitCode'), 0, '\n'.join(browser.console))
        finally:
            server.close()

    def test_a_storage_refusal_is_said_once_and_the_game_runs_on(self):
        server = Server(SITE)
        try:
            with Browser() as browser:
                # A choice in the form and a whole game: each would be saved.
                play_one_game(self, browser, server, STORAGE_REFUSED)
                said = [line for line in browser.console if 'refused to store' in line]
                self.assertEqual(len(said), 1, '\n'.join(browser.console))
                self.assertIn('nothing is saved', said[0])
                self.assertIn('settings and best scores are not saved',
                              browser.evaluate('document.getElementById("status").textContent'))
                # Nothing was kept: after a reload the form has the defaults.
                browser.open(server.url())
                browser.wait_for('!document.getElementById("setup").hidden')
                self.assertEqual(browser.evaluate('document.getElementById("setup-resolution").value'), '0')
        finally:
            server.close()

    def test_a_missing_data_file_is_said_in_the_page(self):
        site = copy_of_site()
        try:
            os.remove(os.path.join(site, 'vorna.data'))
            server = Server(site)
            try:
                with Browser() as browser:
                    browser.open(server.url())
                    message = browser.wait_for('window.vornaFailure')
                    self.assertIn('vorna.data', message)
                    self.assertEqual(browser.evaluate('document.getElementById("status").textContent'), message)
            finally:
                server.close()
        finally:
            shutil.rmtree(site, ignore_errors=True)


if __name__ == '__main__':
    unittest.main()
