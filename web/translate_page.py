"""Writes the page's index.html with the sentences it shows when the game cannot run, and its
rules of how to play, in every language of the catalogs, and the list of those languages that its
manifest link picks from: after the English, one template a
language, each text its catalog's translation. A text that is no message of a catalog fails the
build, so the page and the catalogs cannot drift apart. Then the window before Start that
pre_start.cpp drew: its style sheet in the head, its templates and script before start.js.

  translate_page.py INDEX_HTML OUTPUT PRE_START_HTML LANGUAGE=CATALOG.mo ...
"""

import gettext
import html
import re
import sys


def main(template, output, pre_start, catalogs):
    page = open(template, encoding='utf-8').read()
    found = re.search(r'<template id="korvo-failures">\n(.*?)</template>\n', page, re.S)
    if not found:
        sys.exit(f'{template} holds no template of the failure sentences')
    sentences = re.findall(r'<p data-failure="([\w-]+)">([^<]+)</p>', found.group(1))
    rules = re.search(r'<details id="korvo-how-to-play">\n(.*?)</details>\n', page, re.S)
    if not rules:
        sys.exit(f'{template} holds no rules of how to play')
    translated = []
    for language, path in catalogs:
        with open(path, 'rb') as file:
            catalog = gettext.GNUTranslations(file)
        tag = language.replace('_', '-')

        def translate(text):
            english = html.unescape(text.group(2))
            translation = catalog.gettext(english)
            if translation == english:
                sys.exit(f'{path} has no translation of "{english}"')
            return f'<{text.group(1)}>{html.escape(translation, quote=False)}</{text.group(1)}>'

        rules_in_language = re.sub(r'<(summary|p)>([^<]+)</\1>', translate, rules.group(1))
        translated.append(f'<template id="korvo-how-to-play-{language}" lang="{tag}">\n{rules_in_language}</template>\n')
        lines = []
        for failure, sentence in sentences:
            english = html.unescape(sentence)
            translation = catalog.gettext(english)
            if translation == english:
                sys.exit(f'{path} has no translation of "{english}"')
            # The browser reads the sentence's direction off its first letter (Arabic: right to left).
            lines.append(f'<p data-failure="{failure}" lang="{tag}" dir="auto">'
                         f'{html.escape(translation, quote=False)}</p>\n')
        translated.append(f'<template id="korvo-failures-{language}" lang="{tag}">\n{"".join(lines)}</template>\n')
    page = page[:found.end()] + ''.join(translated) + page[found.end():]
    # The languages that have a manifest of their own (translate_manifest.py).
    page = page.replace('<link rel="manifest" href="manifest.webmanifest" data-languages="">',
                        f'<link rel="manifest" href="manifest.webmanifest" data-languages="{" ".join(l for l, _ in catalogs)}">')
    style, drawn = open(pre_start, encoding='utf-8').read().split('</style>\n', 1)
    for marker, fragment in (('</head>', style + '</style>\n'), ('<script src="start.js">', drawn)):
        if page.count(marker) != 1:
            sys.exit(f'{template} holds no single {marker}')
        page = page.replace(marker, fragment + marker)
    open(output, 'w', encoding='utf-8').write(page)


if __name__ == '__main__':
    if len(sys.argv) < 4 or not all('=' in a for a in sys.argv[4:]):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], [a.split('=', 1) for a in sys.argv[4:]])
