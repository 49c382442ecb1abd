"""Writes the web app manifest as it is, and one a language of the catalogs with its language and
its description in that language's words: the launcher entry's comment, which the catalogs
translate. The manifest has no member for texts in several languages that browsers read, so the
page links the one of the player's language (start.js). A description that no catalog translates
fails the build.

  translate_manifest.py MANIFEST OUTPUT_DIR LANGUAGE=CATALOG.mo ...
"""

import gettext
import json
import os
import sys


def main(source, output_dir, catalogs):
    text = open(source, encoding='utf-8').read()
    manifest = json.loads(text)
    open(os.path.join(output_dir, 'manifest.webmanifest'), 'w', encoding='utf-8').write(text)
    for language, path in catalogs:
        with open(path, 'rb') as file:
            catalog = gettext.GNUTranslations(file)
        description = catalog.gettext(manifest['description'])
        if description == manifest['description']:
            sys.exit(f'{path} has no translation of "{description}"')
        translated = dict(manifest, lang=language.replace('_', '-'), description=description)
        with open(os.path.join(output_dir, f'manifest-{language}.webmanifest'), 'w', encoding='utf-8') as out:
            json.dump(translated, out, ensure_ascii=False, indent=2)
            out.write('\n')


if __name__ == '__main__':
    if len(sys.argv) < 3 or not all('=' in a for a in sys.argv[3:]):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], [a.split('=', 1) for a in sys.argv[3:]])
