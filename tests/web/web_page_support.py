"""What the web page's tests and benchmark share: a server of the page and
the program's files put in place before it starts."""
import json
import os
import subprocess
import sys
import urllib.parse

SERVE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     'tools', 'web', 'serve.py')

# The page's program has ended, or the page has said why it cannot run.
ENDED = 'window.vornaExitCode !== undefined || window.vornaFailure'


class Server:
    """tools/web/serve.py on a free port, with or without isolation."""

    def __init__(self, site, isolated=True):
        command = [sys.executable, SERVE, '--port', '0', site]
        if not isolated:
            command.insert(-1, '--no-isolation')
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if 'http://' not in line:
            raise RuntimeError('the server did not start: ' + line)
        self.address = line.split()[-1]

    def url(self, args=(), env=()):
        query = []
        if args:
            query.append('args=' + urllib.parse.quote(' '.join(args)))
        query += ['env=' + urllib.parse.quote(e) for e in env]
        return self.address + ('?' + '&'.join(query) if query else '')

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


def files_into_page(files):
    """JavaScript for Browser.before_each_load that writes `files` (path: text)
    into the program's file system before it starts."""
    return ('window.vornaBeforeRun = function (FS) { const files = %s;'
            ' for (const path in files) { FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));'
            ' FS.writeFile(path, files[path]); } FS.mkdirTree("/shots"); };' % json.dumps(files))



# JavaScript for Browser.before_each_load that stands in for what a test
# cannot get from a headless browser, or records what the page asks of it.

# The browser's rule that sound waits for the player: every audio context
# starts suspended. An analyser taps what is played into the speakers;
# vornaSoundHeard() is true when its last samples are not silent.
SOUND_WAITS_AND_IS_TAPPED = '''(function () {
  const Context = window.AudioContext;
  window.AudioContext = function (options) {
    const context = new Context(options);
    context.suspend();
    return context;
  };
  window.AudioContext.prototype = Context.prototype;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target) {
    if (target instanceof AudioDestinationNode) {
      const tap = this.context.createAnalyser();
      tap.fftSize = 2048;
      connect.call(this, tap);
      window.vornaSoundTap = tap;
    }
    return connect.apply(this, arguments);
  };
  window.vornaSoundHeard = function () {
    const tap = window.vornaSoundTap;
    if (!tap)
      return false;
    const samples = new Float32Array(tap.fftSize);
    tap.getFloatTimeDomainData(samples);
    return samples.some(function (v) { return Math.abs(v) > 0.001; });
  };
})();'''

# Each full-screen request, by the id of the element asked for.
FULL_SCREEN_REQUESTS_RECORDED = '''(function () {
  const request = Element.prototype.requestFullscreen;
  window.vornaFullScreenRequests = [];
  Element.prototype.requestFullscreen = function () {
    window.vornaFullScreenRequests.push(this.id);
    return request.apply(this, arguments);
  };
})();'''

# Every write to IndexedDB refused, as when the quota is used up.
STORAGE_REFUSED = '''IDBObjectStore.prototype.put = function () {
  throw new DOMException('the quota is used up', 'QuotaExceededError');
};'''

# Buttons of the standard layout (the Gamepad API's).
PAD_A, PAD_DOWN = 0, 13
# How many of the browser's samples of the controller a press lasts.
PAD_PRESS_SAMPLES = 4


def game_controller(presses):
    """JavaScript for Browser.before_each_load: a controller of the standard
    layout, plugged in by vornaConnectPad(), whose buttons follow `presses`,
    (sample, button) pairs counted in the page's samples of it
    (navigator.getGamepads calls, in vornaPadSamples): never the clock."""
    return '''(function () {
  const presses = %s, held = %d;
  let samples = 0;
  const pad = { id: 'Test controller', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, function () { return { pressed: false, value: 0 }; }) };
  navigator.getGamepads = function () {
    samples += 1;
    pad.timestamp = samples;
    pad.buttons.forEach(function (button, index) {
      button.pressed = presses.some(function (p) { return p[1] === index && samples >= p[0] && samples < p[0] + held; });
      button.value = button.pressed ? 1 : 0;
    });
    window.vornaPadSamples = samples;
    return [pad];
  };
  window.vornaConnectPad = function () {
    const event = new Event('gamepadconnected');
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
})();''' % (json.dumps(presses), PAD_PRESS_SAMPLES)
