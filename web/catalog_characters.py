"""Writes the characters that the catalogs' translations use and the Latin font's subset does not
hold, for the faces of the other scripts to be cut down to: the page then carries only the glyphs
that its words can show.

  catalog_characters.py OUTPUT LATIN_RANGES CATALOG.mo ...
  (LATIN_RANGES as pyftsubset takes them: U+0020-007E,U+00A0-017F)
"""

import gettext
import sys


def ranges(text):
    for part in text.split(','):
        first, _, last = part.removeprefix('U+').partition('-')
        yield int(first, 16), int(last.removeprefix('U+') or first, 16)


def main(output, latin, catalogs):
    held = list(ranges(latin))
    characters = set()
    for path in catalogs:
        with open(path, 'rb') as file:
            catalog = gettext.GNUTranslations(file)
        for translation in catalog._catalog.values():
            characters.update(translation)
    # The access key's mark is no glyph, nor is a line's end.
    characters -= {'&', '\n'}
    wanted = sorted(c for c in characters if not any(a <= ord(c) <= b for a, b in held))
    with open(output, 'w', encoding='utf-8') as file:
        file.write(''.join(wanted) + '\n')


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
