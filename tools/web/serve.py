#!/usr/bin/env python3
"""Serves the web page on localhost with the headers it needs.

Usage: serve.py [--port N] [--no-isolation] [FOLDER]

The page is served cross-origin isolated (Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy), which lets the game draw with threads;
--no-isolation leaves the headers out. Prints the address once listening.
"""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    isolated = True

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.data': 'application/octet-stream',
    }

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
