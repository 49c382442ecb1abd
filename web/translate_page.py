"""Writes the page's index.html: the window before Start that pre_start.cpp drew in every
language of the catalogs, its style sheet in the head, its templates and script before start.js,
each language's window marked with its words for "How to play", the one line of the rules the
page shows before the catalog comes; and the list of those languages that its manifest link picks
from. The rest of the rules and the sentences shown when the game cannot run stay English here:
start.js puts them in the words of the catalog that the page loads for the player. A text that a
catalog does not translate fails the build, so the page and the catalogs cannot drift apart.
Last, the page is written without the comments of its HTML and of its own style sheet, and with
its scripts shortened by terser, as start.js is.

  translate_page.py INDEX_HTML OUTPUT PRE_START_HTML TERSER LANGUAGE=CATALOG.mo ...
"""

import gettext
import html
import re
import subprocess
import sys


def shortened(page, terser):
    page = re.sub(r'<!--.*?-->\n?', '', page, flags=re.S)

    def style(found):
        rules = re.sub(r'/\*.*?\*/', '', found.group(2), flags=re.S)
        rules = re.sub(r'\s*([{};,])\s*', r'\1', re.sub(r'\s+', ' ', rules)).strip()
        return f'{found.group(1)}{rules}</style>'

    # The page's own style sheet; the runtime's (forms-web-style) stays as the runtime wrote it.
    page = re.sub(r'(<style>)(.*?)</style>', style, page, flags=re.S)

    def script(found):
        code = subprocess.run([terser, '--compress', '--mangle'], input=found.group(1), text=True,
                              capture_output=True, check=True).stdout.strip()
        return f'<script>{code}</script>'

    return re.sub(r'<script>(.*?)</script>', script, page, flags=re.S)


def main(template, output, pre_start, terser, catalogs):
    page = open(template, encoding='utf-8').read()
    found = re.search(r'<template id="korvo-failures">\n(.*?)</template>\n', page, re.S)
    if not found:
        sys.exit(f'{template} holds no template of the failure sentences')
    rules = re.search(r'<details id="korvo-how-to-play">\n<summary>([^<]+)</summary>\n(.*?)</details>\n', page, re.S)
    if not rules:
        sys.exit(f'{template} holds no rules of how to play')
    texts = [rules.group(1)] + re.findall(r'<p>([^<]+)</p>', rules.group(2)) + \
        re.findall(r'<p data-failure="[\w-]+">([^<]+)</p>', found.group(1))
    style, drawn = open(pre_start, encoding='utf-8').read().split('</style>\n', 1)
    for language, path in catalogs:
        with open(path, 'rb') as file:
            catalog = gettext.GNUTranslations(file)
        for text in texts:
            english = html.unescape(text)
            if catalog.gettext(english) == english:
                sys.exit(f'{path} has no translation of "{english}"')
        marker = f'<template id="korvo-window-{language}" '
        if drawn.count(marker) != 1:
            sys.exit(f'{pre_start} holds no single window in {language}')
        summary = html.escape(catalog.gettext(html.unescape(rules.group(1))))
        drawn = drawn.replace(marker, f'{marker}data-how-to-play="{summary}" ')
    # The languages that have a manifest of their own (translate_manifest.py).
    page = page.replace('<link rel="manifest" href="manifest.webmanifest" data-languages="">',
                        f'<link rel="manifest" href="manifest.webmanifest" data-languages="{" ".join(l for l, _ in catalogs)}">')
    for marker, fragment in (('</head>', style + '</style>\n'), ('<script src="start.js">', drawn)):
        if page.count(marker) != 1:
            sys.exit(f'{template} holds no single {marker}')
        page = page.replace(marker, fragment + marker)
    open(output, 'w', encoding='utf-8').write(shortened(page, terser))


if __name__ == '__main__':
    if len(sys.argv) < 5 or not all('=' in a for a in sys.argv[5:]):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], [a.split('=', 1) for a in sys.argv[5:]])
