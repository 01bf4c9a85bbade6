#!/usr/bin/python3
"""What the page's canvas shows of the Glide board's picture.

Usage: web_canvas_test.py SITE SOURCE_DIR [unittest options]

The page hands the board's widened rows (red, green, blue, alpha bytes) to
the canvas itself; a screenshot reads the board, not the canvas, so only
the canvas shows whether the channels, the rows and the scaling arrive as
drawn. Every frame is shown at its own swap (GLIDE3X_PRESENT_LAG=0), and the
last pictures the canvas showed are read back and compared with the board's
screenshot of a frame among them, pixel by pixel (the picture nearest a
canvas pixel's centre, black bars where the aspect ratios differ).
"""
import base64
import os
import sys
import unittest

SITE, SOURCE = sys.argv[1:3]
del sys.argv[1:3]
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'web'))

from browser import Browser  # noqa: E402
import png_compare  # noqa: E402
from web_page_support import ENDED, Server  # noqa: E402

FRAMES = 30
SHOT_FRAME = FRAMES - 1
PICTURE = (640, 480)
KEPT = 3  # pictures the canvas showed last, read back

# Before the program starts: keeps what the canvas holds after each of the
# last pictures the page puts on it.
KEEP_SHOWN = '''window.vornaBeforeRun = function (FS) {
  FS.mkdirTree('/shots');
  const page = Module.vornaPage, show = page.showPicture;
  window.vornaShown = [];
  page.showPicture = function (bytes, width, height) {
    const shown = show(bytes, width, height);
    const canvas = Module.canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    window.vornaShown = window.vornaShown.slice(1 - %d).concat([{width: canvas.width, height: canvas.height, pixels: pixels}]);
    return shown;
  };
};''' % KEPT

SHOWN_AS_BASE64 = '''(function (index) {
  const pixels = window.vornaShown[index].pixels;
  let text = '';
  for (let at = 0; at < pixels.length; at += 32768)
    text += String.fromCharCode.apply(null, pixels.subarray(at, at + 32768));
  return btoa(text);
})(%d)'''


def nearest(i, target, source):
    return (2 * i + 1) * source // (2 * target)


def differing_pixels(canvas, width, height, shot):
    """Canvas pixels (RGBA bytes) that are not the screenshot's picture scaled
    into the canvas, in every third row and column."""
    picture_width, picture_height, channels, rows = png_compare.decode(shot)
    shown_width, shown_height = width, height
    if width * picture_height > height * picture_width:
        shown_width = height * picture_width // picture_height
    else:
        shown_height = width * picture_height // picture_width
    left, top = (width - shown_width) // 2, (height - shown_height) // 2
    differing = 0
    for y in range(0, height, 3):
        for x in range(0, width, 3):
            at = (y * width + x) * 4
            if left <= x < left + shown_width and top <= y < top + shown_height:
                row = rows[nearest(y - top, shown_height, picture_height)]
                column = nearest(x - left, shown_width, picture_width) * channels
                expected = tuple(row[column:column + 3]) + (255,)
            else:
                expected = (0, 0, 0, 255)
            if tuple(canvas[at:at + 4]) != expected:
                differing += 1
    return differing


class Canvas(unittest.TestCase):
    def test_the_canvas_shows_the_boards_picture(self):
        server = Server(SITE)
        try:
            with Browser() as browser:
                browser.before_each_load(KEEP_SHOWN)
                browser.open(server.url(['--no-setup', '--windowed', '--fixed-step', '0.02', '--seed', '7',
                                         '--renderer', 'glide', '--resolution', '%dx%d' % PICTURE,
                                         '--frames', str(FRAMES),
                                         '--screenshot', '%d:/shots/frame.png' % SHOT_FRAME],
                                        ['GLIDE3X_PRESENT_LAG=0']))
                browser.wait_for(ENDED)
                self.assertEqual(browser.evaluate('window.vornaExitCode'), 0, '\n'.join(browser.console))
                shot = browser.read_file('/shots/frame.png')
                shown = browser.evaluate('window.vornaShown.length')
                self.assertEqual(shown, KEPT, 'the page put no pictures on the canvas')
                differences = []
                for index in range(shown):
                    size = browser.evaluate('[window.vornaShown[%d].width, window.vornaShown[%d].height]' %
                                            (index, index))
                    canvas = base64.b64decode(browser.evaluate(SHOWN_AS_BASE64 % index))
                    differences.append(differing_pixels(canvas, size[0], size[1], shot))
                self.assertIn(0, differences,
                              'no picture the canvas showed is frame %d (differing pixels of each: %s)' %
                              (SHOT_FRAME, differences))
        finally:
            server.close()


if __name__ == '__main__':
    unittest.main()
