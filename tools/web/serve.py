#!/usr/bin/env python3
"""Serves the web page on localhost with the headers it needs.

Usage: serve.py [--port N] [--no-isolation] [FOLDER]

The page is served cross-origin isolated (Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy), which lets the game draw with threads;
--no-isolation leaves the headers out. Files go gzip-compressed to a browser
that takes it. Prints the address once listening.
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    isolated = True

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.data': 'application/octet-stream',
    }

    compressed = {}  # path: (modification time, gzip bytes), shared by all requests

    def send_head(self):
        """A compressed file when the browser takes gzip; else as the base class."""
        path = self.translate_path(self.path)
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not os.path.isfile(path):
            return super().send_head()
        mtime = os.path.getmtime(path)
        kept = self.compressed.get(path)
        if not kept or kept[0] != mtime:
            with open(path, 'rb') as f:
                kept = (mtime, gzip.compress(f.read(), 6))
            self.compressed[path] = kept
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(kept[1])))
        self.end_headers()
        return io.BytesIO(kept[1])

    def end_headers(self):
        if self.isolated:
            self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
            self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description='Serves the web page on localhost.')
    parser.add_argument('--port', type=int, default=8019, help='0 takes any free port')
    parser.add_argument('--no-isolation', action='store_true', help='serve without cross-origin isolation')
    parser.add_argument('folder', nargs='?', default='build-web/site')
    options = parser.parse_args()

    handler = type('Handler', (PageHandler,), {'isolated': not options.no_isolation})
    server = http.server.ThreadingHTTPServer(('127.0.0.1', options.port),
                                             functools.partial(handler, directory=options.folder))
    print(f'Vorna is served at http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
