#!/usr/bin/env python3
"""Splits the content into the packs the page fetches (web/page/page.js) and
writes their index, packs.json:

    make-packs.py ASSETS FONT WASM SITE

The first pack holds what the main menu draws and plays; the others follow in
the order a player needs them. Each pack is its files' bytes one after another
(packs/NAME.bin); the index names each file's path in the game's file system
(/assets/...), its offset and length, each pack's and the code's SHA-256 (the
page checks every download against it before use, the service worker before it
keeps a copy), and which packs each part of the game (engine/ContentParts.h)
needs. Every content file is in exactly one pack."""
import hashlib
import json
import os
import re
import sys

# The main menu: what HelloWorld draws (game/scenes/MainMenuLayout.h) and the tap sound.
MENU = ['bg.png', 'name.png', 'fb.png', 'tw.png', 'play_button.png', 'more_button.png',
        'sound.png', 'mute_sound.png', 'Button Tap.wav']


def level_of(name):
    """The level whose own picture this is (its background, objects, thumbnails), or 0."""
    m = re.match(r'level_(\d+)_', name)
    return int(m.group(1)) if m else 0


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: make-packs.py ASSETS FONT WASM SITE')
    assets, font, wasm, site = sys.argv[1:]
    files = sorted(f for f in os.listdir(assets)
                   if not f.startswith('.') and os.path.isfile(os.path.join(assets, f)))
    missing = [f for f in MENU if f not in files]
    if missing:
        sys.exit(f'make-packs: the content has no {", ".join(missing)}')
    # The levels are those the content tool painted from the game's catalogue.
    levels = max((level_of(f) for f in files), default=0)
    gaps = [n for n in range(1, levels + 1) if f'level_{n}_bg.png' not in files]
    if not levels or gaps:
        sys.exit(f'make-packs: the content has no picture of level {gaps[0] if gaps else 1}')

    # name -> [(path in the game's file system, file on disk)]
    def entry(f):
        return (f'/assets/{f}', os.path.join(assets, f))
    shared = [f for f in files if f not in MENU and not level_of(f)
              and f not in ('BGM.mp3', 'BGM_Level.mp3')]
    # Pack       contents                                    (fetched in this order: what the
    #                                                        next screen shows before any music)
    order = [
        ('menu',   [entry(f) for f in MENU]),
        ('common', [entry(f) for f in shared]),              # level select, popups, sounds
        ('font',   [('/assets/fonts/LiberationSans-Regular.ttf', font)]),  # the levels' labels
        ('level1', [entry(f) for f in files if level_of(f) == 1]),
        ('music',  [entry('BGM.mp3')]),                      # joins when it comes
        ('levelmusic', [entry('BGM_Level.mp3')]),
    ] + [(f'level{n}', [entry(f) for f in files if level_of(f) == n]) for n in range(2, levels + 1)]
    parts = {'levelselect': ['common']}
    parts.update({f'level{n}': ['common', 'font', f'level{n}'] for n in range(1, levels + 1)})

    packed = [path for _, entries in order for path, _ in entries]
    every = [f'/assets/{f}' for f in files] + ['/assets/fonts/LiberationSans-Regular.ttf']
    if sorted(packed) != sorted(every):
        sys.exit('make-packs: a content file is in no pack or in two')

    os.makedirs(os.path.join(site, 'packs'), exist_ok=True)
    with open(wasm, 'rb') as f:
        code = f.read()
    index = {'wasmSize': len(code), 'wasmHash': hashlib.sha256(code).hexdigest(), 'packs': [], 'parts': parts}
    for name, entries in order:
        blob = bytearray()
        listed = []
        for path, source in entries:
            with open(source, 'rb') as f:
                data = f.read()
            listed.append([path, len(blob), len(data)])
            blob += data
        out = os.path.join(site, 'packs', f'{name}.bin')
        old = open(out, 'rb').read() if os.path.exists(out) else None
        if old != blob:  # unchanged packs keep their time: the compressed copies stay
            with open(out, 'wb') as f:
                f.write(blob)
        index['packs'].append({'name': name, 'url': f'packs/{name}.bin', 'size': len(blob),
                               'hash': hashlib.sha256(blob).hexdigest(), 'files': listed})
    text = json.dumps(index, separators=(',', ':'))
    out = os.path.join(site, 'packs.json')
    if not os.path.exists(out) or open(out).read() != text:
        with open(out, 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
