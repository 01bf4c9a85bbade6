"""A small driver of headless Chromium (Debian's) over its DevTools protocol.

Starts the browser with a new empty profile of its own, opens pages and
evaluates JavaScript in them. Nothing here waits for a time: every wait is
for a condition in the page, and the caller's hang guard (the test runner's
timeout) ends a run that never gets there.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get('VORNA_CHROMIUM', '/usr/bin/chromium')


class PageError(Exception):
    pass


class Browser:
    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix='vorna-chromium-')
        flags = [
            '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--user-data-dir=' + self.profile,
            '--remote-debugging-port=0', '--autoplay-policy=no-user-gesture-required',
            '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
            '--window-size=1280,1024',
        ]
        if os.geteuid() == 0:
            flags.append('--no-sandbox')  # Chromium's sandbox refuses to run as root
        flags += list(extra_flags)
        self.process = subprocess.Popen([CHROMIUM] + flags + ['about:blank'], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.port = self._debugging_port()
        self.socket = None
        self.next_id = 0
        self.console = []
        self.dialogs = []
        self.attach()

    def _debugging_port(self):
        # The browser writes its port into the profile once it listens.
        path = os.path.join(self.profile, 'DevToolsActivePort')
        while not os.path.exists(path) or os.path.getsize(path) == 0:
            if self.process.poll() is not None:
                raise PageError('chromium ended before it listened (exit %s)' % self.process.returncode)
            time.sleep(0.05)  # polling for the file, not standing in for it
        with open(path) as f:
            return int(f.read().split()[0])

    def attach(self):
        with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % self.port) as response:
            targets = json.load(response)
        page = next(t for t in targets if t['type'] == 'page')
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=None,
                                                  suppress_origin=True)
        self.call('Page.enable')
        self.call('Runtime.enable')

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.socket.send(json.dumps({'id': mine, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == mine:
                if 'error' in message:
                    raise PageError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self._event(message)

    def _event(self, message):
        if message.get('method') == 'Runtime.consoleAPICalled':
            args = message['params']['args']
            self.console.append(' '.join(str(a.get('value', a.get('description', ''))) for a in args))
        elif message.get('method') == 'Page.javascriptDialogOpening':
            # An alert() holds the page until answered; the answer's reply is
            # not waited for.
            self.dialogs.append(message['params']['message'])
            self.next_id += 1
            self.socket.send(json.dumps({'id': self.next_id, 'method': 'Page.handleJavaScriptDialog',
                                         'params': {'accept': True}}))

    def press_key(self, key, code, key_code):
        """A key pressed and released by the player (a trusted event, as from
        the keyboard): `key` and `code` as in a KeyboardEvent, `key_code` its
        Windows virtual key code."""
        for kind in ('rawKeyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code)

    def click(self, x, y):
        """A click of the player's mouse at (x, y) of the page."""
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)

    def before_each_load(self, source):
        """JavaScript run in every page before its own scripts."""
        self.call('Page.addScriptToEvaluateOnNewDocument', source=source)

    def open(self, url):
        self.call('Page.navigate', url=url)

    def evaluate(self, expression):
        """The value of `expression` (awaited when it is a promise)."""
        result = self.call('Runtime.evaluate', expression=expression, awaitPromise=True, returnByValue=True)
        if 'exceptionDetails' in result:
            raise PageError(json.dumps(result['exceptionDetails'])[:2000])
        return result['result'].get('value')

    def wait_for(self, condition):
        """Waits until `condition` (JavaScript) is truthy in the page; returns its value."""
        return self.evaluate('''new Promise(function (resolve) {
            (function check() {
                let value;
                try { value = (%s); } catch (e) { value = undefined; }
                if (value) resolve(value); else setTimeout(check, 20);
            })();
        })''' % condition)

    def read_file(self, path):
        """The bytes of a file of the program's file system."""
        encoded = self.evaluate('''(function () {
            const bytes = FS.readFile(%s);
            let text = '';
            for (let i = 0; i < bytes.length; i += 32768)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
            return btoa(text);
        })()''' % json.dumps(path))
        return base64.b64decode(encoded)

    def close(self):
        try:
            if self.socket:
                self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
