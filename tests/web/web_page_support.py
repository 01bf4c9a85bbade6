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

